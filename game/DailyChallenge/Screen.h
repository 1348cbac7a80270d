#pragma once

// The timed job challenge on screen: the main screen's challenge buttons with their live countdown, and
// the challenge dialog with the four levels, the challenged job and the start panel. Everything reads
// the challenge and its scheduler; nothing here keeps state of its own. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Text/Formatter.h"
#include "game/Quantities/Coins.h"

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
class TextContext;
} // namespace Velmora
namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::DailyChallenge
{

class TimedChallenge;

// What the components share: the challenge, its texts and where its dialog opens.
class ScreenContext
{
public:
    static constexpr std::string_view kLayout = "Scenes/DailyChallenge/Layer.ksb";
    static constexpr const char* kDialogName = "DailyChallengeDialog";

    ScreenContext(std::shared_ptr<TimedChallenge> challenge, std::shared_ptr<Scene::Presenter> presenter,
                  std::shared_ptr<AnimationContext> animation, const std::shared_ptr<TextContext>& text);

    // The main-screen buttons' press: opens the dialog, or takes a waiting reward with the money show.
    void Press() const;
    // The dialog at the presenter's layer size; null when it does not load or no factory is set.
    kiln::Node* OpenDialog() const;
    void SetDialogFactory(std::function<kiln::Node*()> factory) { dialogFactory_ = std::move(factory); }

    const std::shared_ptr<TimedChallenge>& GetChallenge() const { return challenge_; }
    const std::shared_ptr<Scene::Presenter>& GetPresenter() const { return presenter_; }
    // The challenged job's title; empty when the texts have none.
    std::string JobTitle() const;
    std::string Localized(std::string_view key, std::string_view fallback) const;

    // "DailyChallenge.TimeFormat": the minutes within the hour and the seconds.
    QethGames::Text::Formatter<double> time;
    // "DailyChallenge.CooldownFormat": the hours, minutes and seconds.
    QethGames::Text::Formatter<double> cooldown;
    QethGames::Text::Formatter<Coins> coins;
    // "DailyChallenge.Text3": the level's minutes.
    QethGames::Text::Formatter<int> minutes;
    // "DailyChallenge.Remaining": the challenges left.
    QethGames::Text::Formatter<int> remaining;
    // "DailyBonusDayFormat": the level number.
    QethGames::Text::Formatter<int> level;

private:
    std::shared_ptr<TimedChallenge> challenge_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<AnimationContext> animation_;
    std::shared_ptr<TextContext> text_;
    std::function<kiln::Node*()> dialogFactory_;
};

// The challenge dialog's layout on a child of the loader it is given.
class LayerFactory
{
public:
    LayerFactory(std::shared_ptr<ScreenContext> context,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The dialog's registrations.
    static void BindNodeLoader(const std::shared_ptr<ScreenContext>& context,
                               QethGames::KilnStudio::NodeLoader& loader);
    // The main screen's button handlers: "DailyChallengeMainBtnComponent" (a node with "Button" and
    // "ButtonLabel") and "DailyChallengeButton" (a button).
    static void BindMainScreen(const std::shared_ptr<ScreenContext>& context,
                               QethGames::KilnStudio::NodeLoader& loader);

    // The dialog, shown through the presenter; null (logged) when its layout does not load.
    kiln::Node* Create() const;
    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<ScreenContext> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// The level item's timeline: "CompletedLeft", "Completed" or "CompletedRigth" below the completed count,
// "Active" at it and "Idle" above it.
std::string_view LevelAnimation(int index, int completed);

} // namespace Velmora::DailyChallenge
