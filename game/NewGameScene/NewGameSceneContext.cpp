/*
 * Serves the new-game screen from the application state. The portrait starts from the base's one
 * and takes the model kept in the defaults, and a model picked on the screen is written back there
 * for the next portrait. Starting a game turns the request into settings, has the factory build
 * the game, appends it to the saved games and hands it to the open callback, in that order.
 * Without an application state the portrait stays the base's and no game starts.
 */
#include "game/NewGameScene/NewGameSceneContext.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/FullVersion/ApplicationState.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr kiln::Logger logger{"NEWGAME"};
}

NewGameSceneContext::NewGameSceneContext(std::shared_ptr<Velmora::ApplicationContext> application,
                                         std::shared_ptr<ApplicationState> applicationState,
                                         std::shared_ptr<GameState> previousGame,
                                         std::shared_ptr<const bool> tutorialChoice, GameFactory gameFactory,
                                         OpenGame openGame,
                                         std::shared_ptr<QethGames::Utils::IRandomizer> randomizer)
    : NewGameScene::Context(std::move(application), std::move(randomizer)),
      applicationState_(std::move(applicationState)), previousGame_(std::move(previousGame)),
      tutorialChoice_(std::move(tutorialChoice)), gameFactory_(std::move(gameFactory)),
      openGame_(std::move(openGame))
{
}

Portrait NewGameSceneContext::GetPortrait()
{
    Portrait portrait = NewGameScene::Context::GetPortrait();
    if (applicationState_ == nullptr || applicationState_->defaults == nullptr)
        return portrait;
    // Unlike the operator[] that stores the model, find adds no empty entry when none was kept. A
    // text that names no model leaves the base's model in place.
    const auto found = applicationState_->defaults->find(kCharacterModelKey);
    if (found != applicationState_->defaults->end())
        if (std::optional<CharacterModel> model = ToCharacterModel(found->second.asStringView()))
            portrait.model = *model;
    return portrait;
}

bool NewGameSceneContext::IsTutorialForced()
{
    // Read at each call, so a change to the shared flag shows at once: null or false gives true, a
    // true flag gives false.
    return tutorialChoice_ == nullptr || !*tutorialChoice_;
}

void NewGameSceneContext::OnModelSelected(CharacterModel model)
{
    // A model without a name is not stored, so an earlier choice stays.
    const std::string_view name = ToString(model);
    if (name.empty() || applicationState_ == nullptr || applicationState_->defaults == nullptr)
        return;
    (*applicationState_->defaults)[kCharacterModelKey] = kiln::Value(name);
}

void NewGameSceneContext::StartGame(const NewGameScene::NewGameRequest& request)
{
    KILN_CHECK_RETURN(gameFactory_ && applicationState_ != nullptr, , logger,
                      "new game refused: no game factory or no saved games");
    GameSettings settings;
    settings.model = request.model;
    settings.name = request.name;
    settings.nameLanguage = request.language;
    settings.tutorial = request.tutorial;
    // From the start screen the new game replaces the saved one, which leaves it its bequest.
    settings.previousGame = previousGame_ != nullptr           ? previousGame_
                            : applicationState_->games.empty() ? nullptr
                                                               : applicationState_->games.front();
    std::shared_ptr<GameState> game = gameFactory_(settings);
    KILN_CHECK_RETURN(game != nullptr, , logger, "new game refused: the game factory made no game");
    // Appended before the callback runs, so the callback already finds the game among the saved
    // ones; with no callback the game is still kept.
    applicationState_->games.push_back(game);
    if (openGame_)
        openGame_(game, true);
}

} // namespace Velmora::FullVersion
