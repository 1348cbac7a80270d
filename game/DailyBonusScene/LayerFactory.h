#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/Utils/Value.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{
class AnimationContext;
} // namespace Velmora

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::DailyBonusScene
{

class Context;
class DayList;

// Loads the daily-bonus dialog on a child of the given loader, which holds "DailyBonusCoinsLabel",
// "DailyBonusDayLabel", "DailyBonus" (the rung index) and "TimeFormatter". Main thread only.
class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/DailyBonusScene/Layer.ksb";
    static constexpr const char* kDialogName = "DailyBonusDialog";

    // The context is required (MissingService without it).
    LayerFactory(const std::shared_ptr<Context>& context, std::shared_ptr<Scene::Presenter> presenter,
                 std::shared_ptr<AnimationContext> animation,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    ~LayerFactory();
    LayerFactory(const LayerFactory&) = delete;
    LayerFactory& operator=(const LayerFactory&) = delete;

    // The registrations of the dialog on a loader.
    static void BindNodeLoader(const Context& context, const std::shared_ptr<DayList>& days,
                               QethGames::KilnStudio::NodeLoader& loader);

    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // The dialog, shown through the presenter; null (logged) when its layout does not load.
    kiln::Node* Create() const;
    // The money-gain layer over the dialogs.
    void ShowGainAnimation() const;

    const std::shared_ptr<DayList>& GetDayList() const { return days_; }
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<AnimationContext> animation_;
    std::shared_ptr<DayList> days_;
};

// What the main screen and the store hold to open the dialog.
class DailyBonusSceneLauncher
{
public:
    DailyBonusSceneLauncher(std::shared_ptr<Context> context, std::function<kiln::Node*()> factory)
        : context_(std::move(context)), factory_(std::move(factory))
    {
    }

    kiln::Node* Create() const { return factory_ ? factory_() : nullptr; }
    const std::shared_ptr<Context>& GetContext() const { return context_; }

private:
    std::shared_ptr<Context> context_;
    std::function<kiln::Node*()> factory_;
};

// The launcher's "next day still pays" value; false without a launcher or context.
QethGames::Utils::Value<bool> GetActiveValue(const std::shared_ptr<DailyBonusSceneLauncher>& launcher);

} // namespace Velmora::DailyBonusScene
