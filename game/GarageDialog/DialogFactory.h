#pragma once

#include "game/GarageDialog/Context.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Scene
{
class PresentableNode;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::StoreScene
{
class Store;
} // namespace Velmora::StoreScene

namespace Velmora::GarageDialog
{

// Makes the garage dialog "GarageDialog" for a car and the notification dialog "GarageNotificationDialog"
// with a callback. The dialogs' layouts join with the garage dialog itself; until then both make no
// dialog and answer null.
class DialogFactory
{
public:
    DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<TextContext> text,
                  std::shared_ptr<StoreScene::Store> store, std::shared_ptr<Scene::Presenter> presenter,
                  std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
        : context_(std::move(context)), text_(std::move(text)), store_(std::move(store)),
          presenter_(std::move(presenter)), loader_(std::move(loader))
    {
    }

    // Borrowed: the presenter holds what it shows.
    Scene::PresentableNode* Create(const std::string& carId) const
    {
        (void)carId; // no dialog to open yet
        return nullptr;
    }
    Scene::PresentableNode* Create(const std::function<void()>& callback) const
    {
        (void)callback; // no dialog to open yet, so it never closes
        return nullptr;
    }

    const std::shared_ptr<Context>& GetContext() const { return context_; }

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<StoreScene::Store> store_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::GarageDialog
