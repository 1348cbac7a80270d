#pragma once

#include "base/HandlerRegistration.h"
#include "game/Game/TutorialProgress.h"
#include "game/Storage/State.h"

#include "framework/Utils/Value.h"

#include <memory>

namespace Velmora
{
class IBalance;
} // namespace Velmora

namespace Velmora::TutorialV3
{
class Progress;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{
class Progress;
} // namespace Velmora::TriggerTutorial

namespace Velmora::Game
{

class ApplicationContext;
class IAdEffects;
class Settings;
class State;
class IWelfare;
class LifeTime;
class Calendar;
class Experience;
class IInventory;
class IEducation;
class IJob;
class PropertyManager;
class Refound;
class Loop;
class FireDetector;
class Expenses;
class Scheduler;
class ITurnPerformer;
class PropertyStatistics;
class GameOver;
class WelfareComponent;
class LifeTimeComponent;
class JobComponent;
class IActionFactory;
class Investition;
class InvestitionComponent;
class BusinessTimeComponent;
class BusinessIncomeComponent;
class Income;
class Garage;
class IFindings;
class Characters;
class IStorylineCompleted;
class IBusinessManager;
class ITransport;
class ILoopComponent;

// The game model of one play-through: every model object, built in a fixed order from the game's
// saved record and kept alive together. It pushes the model's values into the record before each
// write of the save document, and once more when destroyed.
//
// Destruction: the destructor makes the final save and releases the record's registration; then the
// members go in reverse declaration order, so the model objects (declared after the record and its
// registration) go first and the record last. A member added later needs no destructor line.
class Context : public Storage::IStateHandler
{
public:
    // The application context is required (std::invalid_argument when null); the ad policy is optional
    // (none: the ad purchases change nothing); a null record starts a new game.
    Context(std::shared_ptr<ApplicationContext> applicationContext, std::shared_ptr<IAdEffects> adsContext,
            std::shared_ptr<State> state);
    ~Context() override;

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Writes the model's values into the record, unless a tutorial stage runs (WritesModel).
    void OnSave();
    void SaveState() override { OnSave(); }
    // Whether a save now carries the model's values: not while a stage of either tutorial runs.
    bool WritesModel() const
    {
        return !mainTutorialProgress.IsRunning() && !triggerTutorialProgress.IsRunning();
    }

    void AddLoopComponent(std::shared_ptr<ILoopComponent> component);
    void AddIncomeBuff(const QethGames::Utils::Value<double>& buff);
    void AddHealthBuff(const QethGames::Utils::Value<double>& buff);
    void AddHappinessBuff(const QethGames::Utils::Value<double>& buff);
    void SetLifeForever(const QethGames::Utils::Value<bool>& lifeForever);

    std::shared_ptr<State> state;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> stateRegistration;
    std::shared_ptr<ApplicationContext> applicationContext;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<IBalance> balance;
    std::shared_ptr<IWelfare> welfare;
    std::shared_ptr<LifeTime> lifeTime;
    std::shared_ptr<Calendar> calendar;
    std::shared_ptr<Experience> experience;
    std::shared_ptr<IInventory> inventory;
    std::shared_ptr<IEducation> education;
    std::shared_ptr<IJob> job;
    std::shared_ptr<PropertyManager> propertyManager;
    std::shared_ptr<Refound> refund;
    std::shared_ptr<Loop> loop;
    std::shared_ptr<FireDetector> fireDetector;
    std::shared_ptr<Expenses> expenses;
    std::shared_ptr<Scheduler> scheduler;
    std::shared_ptr<ITurnPerformer> turnPerformer;
    std::shared_ptr<ITurnPerformer> iapTurnPerformer;
    std::shared_ptr<PropertyStatistics> propertyStatistics;
    std::shared_ptr<GameOver> gameOver;
    std::shared_ptr<WelfareComponent> welfareComponent;
    std::shared_ptr<LifeTimeComponent> lifeTimeComponent;
    std::shared_ptr<JobComponent> jobComponent;
    std::shared_ptr<IActionFactory> actionFactory;
    std::shared_ptr<Investition> investments;
    std::shared_ptr<InvestitionComponent> investitionComponent;
    std::shared_ptr<BusinessTimeComponent> businessTimeComponent;
    std::shared_ptr<BusinessIncomeComponent> businessIncomeComponent;
    std::shared_ptr<Income> income;
    std::shared_ptr<Garage> garage;
    std::shared_ptr<IFindings> findings;
    std::shared_ptr<Characters> characters;
    std::shared_ptr<IStorylineCompleted> storylineCompleted;
    std::shared_ptr<IBusinessManager> businessManager;
    std::shared_ptr<ITransport> transport;
    std::shared_ptr<IAdEffects> adsContext;
    // Assigned by the composition; the model reads only their running flags.
    TutorialProgressPtr<TutorialV3::Progress> mainTutorialProgress;
    TutorialProgressPtr<TriggerTutorial::Progress> triggerTutorialProgress;
};

} // namespace Velmora::Game
