/*
 * Assembles one play-through: the constructor builds the models from the saved record and wires
 * them together, and OnSave copies their current values back into that record. Construction order
 * matters, because later objects take the shared pointers that earlier ones left in the members,
 * and two of those members are replaced by wrappers along the way. Daily work goes to the loop's
 * components, while buffs given to the context are handed on to the components that apply them.
 * The destructor saves once more before the members go.
 */
#include "game/Game/Context.h"

#include "game/Game/ActionFactory.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Game/BusinessTimeComponent.h"
#include "game/Game/Calendar.h"
#include "game/Game/Characters.h"
#include "game/Game/Dependency.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/ExperienceComponent.h"
#include "game/Game/Findings.h"
#include "game/Game/FireDetector.h"
#include "game/Game/GameOver.h"
#include "game/Game/Garage.h"
#include "game/Game/Income.h"
#include "game/Game/Inventory.h"
#include "game/Game/Investition.h"
#include "game/Game/InvestitionComponent.h"
#include "game/Game/Job.h"
#include "game/Game/JobComponent.h"
#include "game/Game/LifeTime.h"
#include "game/Game/LifeTimeComponent.h"
#include "game/Game/Loop.h"
#include "game/Game/PaymentComponent.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/PropertyStatistics.h"
#include "game/Game/PropertyStatisticsComponent.h"
#include "game/Game/Refound.h"
#include "game/Game/RequireModel.h"
#include "game/Game/Scheduler.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/StorylineCompleted.h"
#include "game/Game/Transport.h"
#include "game/Game/TransportInventoryDecorator.h"
#include "game/Game/TransportRefund.h"
#include "game/Game/TurnPerformer.h"
#include "game/Game/Welfare.h"
#include "game/Game/WelfareComponent.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"

#include <algorithm>
#include <map>

namespace Velmora::Game
{

namespace
{

// The first entry of a repeated key wins.
std::vector<std::pair<std::string, int>>
FirstOfEachKey(const std::vector<std::pair<std::string, int>>& entries)
{
    // Existing keys are left alone, and the map returns the entries sorted by key: b 3, a 1, b 5
    // gives a 1, b 3.
    std::map<std::string, int> seen;
    for (const auto& [key, points] : entries)
        seen.try_emplace(key, points);
    return {seen.begin(), seen.end()};
}

} // namespace

Context::Context(std::shared_ptr<ApplicationContext> application, std::shared_ptr<IAdEffects> ads,
                 std::shared_ptr<State> record)
    : state(record), stateRegistration(std::static_pointer_cast<Storage::IState>(record),
                                       static_cast<Storage::IStateHandler*>(this)),
      applicationContext(RequireModel(std::move(application), "the game model", "application context")),
      adsContext(std::move(ads))
{
    // Without a record, a new-game one is created, so the code below can read state without
    // further checks.
    if (state == nullptr)
        state = std::make_shared<State>(Date{}, Settings::kNewGameAge, Settings::kNewGameBalance,
                                        Settings::kNewGameLife);
    settings = applicationContext->GetSettings();
    // GetTables must not give null here, since its result is dereferenced at once.
    const SettingsContext& tables = *applicationContext->GetTables();

    balance = std::make_shared<Balance>(Coins(state->balance));
    findings = std::make_shared<Findings>(state->findings);
    storylineCompleted = std::make_shared<StorylineCompleted>(state->storylineCompleted);
    auto welfareModel = std::make_shared<Welfare>(state->health, state->happiness);
    welfare = welfareModel;
    calendar = std::make_shared<Calendar>(state->startDate, state->currentDate);
    lifeTime = std::make_shared<LifeTime>(calendar, state->age, LifeMonths(state->life));
    experience = std::make_shared<Experience>(FirstOfEachKey(state->experience));
    // Stored in the record and not just in a local, so that OnSave later finds a business state to
    // update.
    if (state->businessState == nullptr)
        state->businessState = std::make_shared<BusinessState>();
    businessManager =
        std::make_shared<BusinessManager>(tables, applicationContext->GetServerClock(), state->businessState);
    // Kept under its own name because inventory is replaced further down by a decorator that wraps
    // this object.
    auto plainInventory = std::make_shared<Inventory>(settings->GetInventoryItems(state->items));
    inventory = plainInventory;
    // Built on the plain inventory: the decorator needs transport, and the final transport needs
    // this refund, so the decorator cannot exist yet.
    refund = std::make_shared<Refound>(applicationContext->GetLibrary(), inventory, true,
                                       settings->GetRefundFactor());
    transport = std::make_shared<Transport>(state->transportItems);
    // Wraps the transport made one line earlier and takes its place, so later users of the member
    // go through the refunding version.
    transport = std::make_shared<TransportRefund>(transport, refund, balance);
    // From here on inventory means the decorator. The resolver, property manager, expenses and
    // action factory below receive it, so moving one of them above this line would silently give
    // it the plain inventory.
    inventory = std::make_shared<TransportInventoryDecorator>(transport, plainInventory);
    // The saved items form one list of ids for inventory, education and job; each of the three
    // asks the settings for its own entries from it.
    education = std::make_shared<Education>(experience, settings->GetEducationItems(state->items));
    auto resolver = std::make_shared<Dependency::Resolver>(inventory, education, businessManager);
    job = std::make_shared<Job>(resolver, experience, settings->jobs, settings->GetJobItems(state->items));
    propertyManager = std::make_shared<PropertyManager>(inventory, education, job);
    // Continues from the saved count of unfulfilled periods, so loading a game does not reset it.
    fireDetector = std::make_shared<FireDetector>(settings->GetFireLimit(), state->jobUnfulfilledPeriods,
                                                  propertyManager, job);
    expenses = std::make_shared<Expenses>(inventory, education);
    scheduler = std::make_shared<Scheduler>(calendar);
    propertyStatistics = std::make_shared<PropertyStatistics>(state->itemsStatistics);

    // The age and health values serve the welfare losses here and the life loss further down.
    const QethGames::Utils::Value<int> age = Age(lifeTime);
    const QethGames::Utils::Value<HealthPoints> health = Health(welfare);
    const QethGames::Utils::Value<HappinessPoints> happiness = Happiness(welfare);
    // The losses are cross-coupled: happiness and life fall with health, health with happiness.
    const auto happinessLoss = settings->GetHappinessLoss(health, age);
    const auto healthLoss = settings->GetHealthLoss(happiness, age);
    welfareComponent = std::make_shared<WelfareComponent>(welfare, happinessLoss, healthLoss);
    jobComponent = std::make_shared<JobComponent>(balance, job);
    investments = std::make_shared<Investition>(settings->GetInvestitionItems(state->GetInvestitions()));
    investitionComponent = std::make_shared<InvestitionComponent>(balance, investments);
    income = std::make_shared<Income>(job, investments);
    garage = std::make_shared<Garage>(settings->GetGarage(state->GetGarage()));
    characters = std::make_shared<Characters>(settings->GetCharacters(state->GetCharacters()));
    lifeTimeComponent = std::make_shared<LifeTimeComponent>(lifeTime, settings->GetLifeLoss(health, age));
    auto paymentComponent = std::make_shared<PaymentComponent>(expenses, balance);
    auto experienceComponent = std::make_shared<ExperienceComponent>(experience, education, job);
    auto statisticsComponent = std::make_shared<PropertyStatisticsComponent>(
        propertyStatistics, inventory, InventoryCategory::Transport, education, job);
    // These components need the models above, so the loop comes late in the constructor; OnSave
    // uses its presence as the sign that the models exist. More components can join through
    // AddLoopComponent.
    loop = std::make_shared<Loop>(
        std::vector<std::shared_ptr<ILoopComponent>>{fireDetector, jobComponent, investitionComponent,
                                                     paymentComponent, welfareComponent, lifeTimeComponent,
                                                     experienceComponent, statisticsComponent},
        calendar);
    // Neither business component is in the loop's list. This one registers with the loop as a
    // handler and the next with the business manager, so both must already exist.
    businessTimeComponent = std::make_shared<BusinessTimeComponent>(loop, businessManager);
    businessIncomeComponent = std::make_shared<BusinessIncomeComponent>(balance, businessManager);
    actionFactory =
        std::make_shared<ActionFactory>(balance, welfare, lifeTime, scheduler, inventory, education,
                                        investments, job, garage, findings, characters);
    // Both performers draw on one action factory, so ordinary and IAP actions change the same
    // models; only the second also receives the ad effects.
    turnPerformer = std::make_shared<TurnPerformer>(settings->GetActions(actionFactory));
    iapTurnPerformer = std::make_shared<TurnPerformer>(settings->GetIAPActions(actionFactory, adsContext));
    gameOver = std::make_shared<GameOver>(loop, welfare, lifeTime);
    // A record of a finished game finishes the new loop too, once the objects that attach to the
    // loop are in place.
    if (state->gameOver)
        loop->Finish();
}

Context::~Context()
{
    // Runs in the destructor body, where the models are still alive; they are members and go only
    // after it ends.
    OnSave();
    // The record no longer reaches this context while its members go.
    stateRegistration.Release();
}

void Context::OnSave()
{
    if (!WritesModel())
        return;
    // The registration is made before the constructor body runs, so the loop can still be null
    // while the models are being built. There is then nothing complete to copy.
    if (state == nullptr || loop == nullptr)
        return;
    // A pending game over is stored as finished, so a save made between the two moments does not
    // bring the play-through back as running.
    state->gameOver = loop->IsFinished() || loop->IsPendingGameOver();
    state->currentDate = calendar->GetCurrentDate();
    state->age = lifeTime->GetAge();
    state->life = lifeTime->GetLife().Get();
    state->balance = balance->GetCoins().Get();
    state->health = welfare->Get(Parameter::Type::Health).value;
    state->happiness = welfare->Get(Parameter::Type::Happiness).value;
    state->jobUnfulfilledPeriods = fireDetector->GetCount();
    state->itemsStatistics = propertyStatistics->GetAll();
    // Both iterators must come from the same container, so this relies on GetAll returning a
    // reference and not a copy.
    state->experience.assign(experience->GetAll().begin(), experience->GetAll().end());
    state->findings = findings->Get();
    // Rebuilt from empty, otherwise each save would append the same ids again.
    state->items.clear();
    // Negative counts are raised to 0 before the cast, which would otherwise turn -1 into a huge
    // size to reserve.
    state->items.reserve(static_cast<std::size_t>(std::max(inventory->GetCount(), 0)) +
                         static_cast<std::size_t>(std::max(education->GetCount(), 0)) +
                         static_cast<std::size_t>(std::max(job->GetCount(), 0)));
    for (int i = 0; i < inventory->GetCount(); ++i)
        state->items.push_back(inventory->Get(i).id);
    for (int i = 0; i < education->GetCount(); ++i)
        state->items.push_back(education->Get(i).id);
    for (int i = 0; i < job->GetCount(); ++i)
        state->items.push_back(job->Get(i).id);
    state->storylineCompleted = storylineCompleted->Get();
    // Copies the levels, timers, flags and purchase deadline into the nested record; writing them
    // to a document is left to that record's Save.
    if (state->businessState)
        state->businessState->Update(*businessManager);
    // Transport has its own field in the record, matching the separate read in the constructor.
    state->SetTransportItems(transport->GetAll());
}

void Context::AddLoopComponent(std::shared_ptr<ILoopComponent> component)
{
    loop->AddComponent(std::move(component));
}

void Context::AddIncomeBuff(const QethGames::Utils::Value<double>& buff)
{
    // One buff reaches both components, so a value of 2 doubles business credits as well as what
    // the job component makes of it. The investment component is not given the buff.
    jobComponent->AddBuff(buff);
    businessIncomeComponent->AddBuff(buff);
}

void Context::AddHealthBuff(const QethGames::Utils::Value<double>& buff)
{
    welfareComponent->AddHealthBuff(buff);
}

void Context::AddHappinessBuff(const QethGames::Utils::Value<double>& buff)
{
    welfareComponent->AddHappinessBuff(buff);
}

void Context::SetLifeForever(const QethGames::Utils::Value<bool>& lifeForever)
{
    // Both components receive the flag because each was built with losses of its own: welfare with
    // those of happiness and health, the other with that of life.
    welfareComponent->SetLifeForever(lifeForever);
    lifeTimeComponent->SetLifeForever(lifeForever);
}

} // namespace Velmora::Game
