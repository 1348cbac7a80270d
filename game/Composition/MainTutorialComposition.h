#pragma once

// The play-through's main tutorial: its context (only for a game whose tutorial is pending), its
// progress on the game model, the daily bonus opened when its stage starts, and the tutorial layer over
// the screens it guides.

#include "game/Composition/GameContext.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::TutorialV3
{
class Context;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{

class GameLoopExecutor;
class GameState;
struct NotificationOrder;
class PortraitValue;

class MainTutorialComposition
{
public:
    struct Inputs
    {
        // Each by type, none required: the daily bonus through its launcher, the save through the saver,
        // deferred to the end of the frame while the engine runs.
        static Inputs From(ServiceLookup& from);

        std::shared_ptr<SceneContext> scenes;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<TextContext> text;
        std::shared_ptr<PortraitValue> portrait;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        std::shared_ptr<GameLoopExecutor> executor;
        // Writes the save document; may be empty.
        std::function<void()> save;
        // Opens the daily bonus; may be empty.
        std::function<void()> openDailyBonus;
        // Runs a function at the end of the frame; empty to save at once.
        std::function<void(std::function<void()>)> deferSave;
    };

    // The screens the tutorial guides; the items screens are registered per category.
    static constexpr Scene::Location kHosts[] = {
        Scene::Location::MainScene,      Scene::Location::FoodScene,      Scene::Location::AccommodationScene,
        Scene::Location::ClothesScene,   Scene::Location::EducationScene, Scene::Location::JobScene,
        Scene::Location::HappinessScene, Scene::Location::SlotsScene,     Scene::Location::FindGirlScene,
        Scene::Location::RurirodeScene,  Scene::Location::WaitingScene,   Scene::Location::StoreScene,
        Scene::Location::GarageScene};

    MainTutorialComposition(const GameState& gameState, Inputs inputs);
    ~MainTutorialComposition();
    MainTutorialComposition(const MainTutorialComposition&) = delete;
    MainTutorialComposition& operator=(const MainTutorialComposition&) = delete;

    // Puts the tutorial layer over the host screens registered so far; nothing without an active context.
    void DecorateScreens(GameContext::SceneFactory& screens, LayoutLoaders& layouts) const;

    // The tutorial's notification first in the queue: it holds the queue from its first showing until its
    // end.
    void JoinNotifications(NotificationOrder& order) const;

    // What the items screen hands each cell and dialog it builds; empty without an active tutorial.
    std::function<void(kiln::Node*, std::string)> GetItemInserter() const;

    // Null when the play-through's tutorial is not pending.
    const std::shared_ptr<TutorialV3::Context>& GetContext() const { return context_; }

private:
    Inputs inputs_;
    std::shared_ptr<TutorialV3::Context> context_;
};

} // namespace Velmora::FullVersion
