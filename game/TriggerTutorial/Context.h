#pragma once

#include "game/Storage/State.h"
#include "game/Text/Localization.h"
#include "game/TriggerTutorial/ITutorialContext.h"
#include "game/TriggerTutorial/Progress.h"

#include <memory>

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::Scene
{
class Stack;
} // namespace Velmora::Scene

namespace Velmora::FullVersion
{
class CharacterInfo;
} // namespace Velmora::FullVersion

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{

class State;

// The triggered tutorials of one play-through: their progress, the script manager that starts them and
// their texts. Built only while the saved state has an unfinished stage; copies the finished stages into
// the state before every save.
class Context : public Tutorial::StageQueries<ITutorialContext, Stage, kAllStages.size()>,
                public Storage::IStateHandler
{
public:
    Context(const std::shared_ptr<Scene::Stack>& stack, const std::shared_ptr<Game::Context>& game,
            const std::shared_ptr<FullVersion::CharacterInfo>& character,
            const std::shared_ptr<Text::Localization>& localization, const std::shared_ptr<State>& state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool HasUnfinishedStages() const override;
    bool IsNoStageRunning() const override;
    std::shared_ptr<Progress> GetProgress() const override { return progress_; }
    std::shared_ptr<ScriptManager> GetScriptManager() const override { return scriptManager_; }
    std::function<void(kiln::Node*, std::string)> GetItemInserter() const override;
    std::function<void(kiln::Node*, std::string)> GetGarageInserter() const override;

    void SaveState() override;

    void SetMainTutorial(std::weak_ptr<TutorialV3::ITutorialContext> mainTutorial);

    const std::shared_ptr<FullVersion::CharacterInfo>& GetCharacter() const { return character_; }
    // The members of "TriggerDetails"; empty when the localization has none.
    const std::shared_ptr<const Text::TextDictionary>& GetTexts() const { return texts_; }

private:
    class ProgressHandler;

    std::unique_ptr<ProgressHandler> progressHandler_;
    std::shared_ptr<FullVersion::CharacterInfo> character_;
    std::shared_ptr<const Text::TextDictionary> texts_;
    std::shared_ptr<Text::Localization> localization_;
    std::shared_ptr<Progress> progress_;
    std::shared_ptr<ScriptManager> scriptManager_;
    std::shared_ptr<State> state_;
};

} // namespace Velmora::TriggerTutorial
