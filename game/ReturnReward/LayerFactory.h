#pragma once

#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::ReturnReward
{

class Context;

// The return-reward dialog: "CoinsLabel" and "TextDetails" show the amount, "ActivateButton" collects it
// once and closes the dialog, "CloseButton" closes it without a reward. Main thread only.
class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/ReturnRewardScene/Dialog.ksb";
    static constexpr std::string_view kDialogName = "ReturnRewardDialog";

    LayerFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader, std::shared_ptr<Context> context,
                 std::shared_ptr<Scene::Presenter> presenter);

    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // The dialog's root, shown; null (logged) when its layout cannot be loaded.
    kiln::Node* Create() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Context> context_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

class ReturnRewardComponent : public QethGames::Kiln::Component<ReturnRewardComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails or the context is empty.
    [[nodiscard]] static ReturnRewardComponent* Create(std::shared_ptr<Context> context);

    bool init() override { return context_ != nullptr; }
    void OnLoad() override;

private:
    explicit ReturnRewardComponent(std::shared_ptr<Context> context);

    std::shared_ptr<Context> context_;
};

} // namespace Velmora::ReturnReward
