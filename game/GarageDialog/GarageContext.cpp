/*
 * Answers questions about a play-through's cars and jobs, makes the factories that open its garage
 * dialogs, and copies the garage into the saved state. The factories work only while a shared
 * pointer owns this object, and a dialog context made here holds that ownership in turn, so the
 * object outlives its open dialogs. Those dialogs get no coin account, so they move no coins.
 */
#include "game/GarageDialog/GarageContext.h"

#include "game/Game/Garage.h"
#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"
#include "game/Game/State.h"
#include "game/GarageDialog/DialogFactory.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Velmora::FullVersion
{

namespace
{

// Forwards to the garage dialog factory; a context that no shared pointer owns has none and makes
// nothing.
template <class Argument> struct DialogCreator
{
    std::shared_ptr<const GarageDialog::DialogFactory> factory;

    // The argument's type picks the factory's overload: a string opens the showcase of that car,
    // and a function opens the notification and is called when it hides.
    Scene::PresentableNode* Create(Argument argument) const
    {
        return factory ? factory->Create(argument) : nullptr;
    }
};

constexpr std::string_view kFeature = "GarageContext";

} // namespace

// Every dependency except the store is wrapped in a check that names this feature. The store may
// be null, and the store button then shows nothing.
GarageContext::GarageContext(const std::shared_ptr<SettingsContext>& settings,
                             const std::shared_ptr<Game::IJob>& job,
                             const std::shared_ptr<Game::Garage>& garage,
                             const std::shared_ptr<SceneContext>& sceneContext,
                             const std::shared_ptr<GarageDialog::IStore>& store,
                             const std::shared_ptr<TextContext>& text,
                             const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                             const std::shared_ptr<Game::State>& state)
    : settings_(settings, kFeature, "settings"), job_(job, kFeature, "job"),
      garage_(garage, kFeature, "garage"), sceneContext_(sceneContext, kFeature, "scene context"),
      store_(store), text_(text, kFeature, "text"), loader_(loader, kFeature, "node loader"),
      state_(state, kFeature, "state"),
      registration_(std::shared_ptr<Storage::IState>(state), static_cast<Storage::IStateHandler*>(this))
{
}

GarageContext::~GarageContext() = default;

// Being listed in the garage is not enough: a car at level 0 is known but not owned, and an
// unknown id also gives false.
bool GarageContext::IsOwned(std::string_view carId) const
{
    const Game::GarageItem* car = FindCar(carId);
    return car != nullptr && car->level > 0;
}

const Game::GarageItem* GarageContext::FindCar(std::string_view carId) const
{
    return garage_->Find(std::string(carId));
}

// Returns the first match in the garage's order, or null. The pointer leads into the garage's own
// list, so use it at once rather than keeping it.
const Game::GarageItem* GarageContext::FindByJob(std::string_view jobId) const
{
    const std::vector<Game::GarageItem>& cars = garage_->GetItems();
    const auto found = std::find_if(cars.begin(), cars.end(),
                                    [jobId](const Game::GarageItem& car) { return car.job == jobId; });
    return found == cars.end() ? nullptr : &*found;
}

bool GarageContext::IsJobReached(std::string_view jobId) const
{
    const Game::JobItem* current = Game::GetCurrentJob(*job_);
    if (current == nullptr)
        return false;
    // The current job itself counts as reached. With jobs A, B, C in order and B current, A and B
    // are reached and C is not. Without a current job none is.
    return !settings_->library->IsBefore(current->id, jobId);
}

// Builds a new factory on each call. Its context owns this object, so storing the result in a
// member here would form a cycle that is never freed.
std::shared_ptr<const GarageDialog::DialogFactory> GarageContext::MakeDialogFactory()
{
    std::shared_ptr<GarageContext> self = weak_from_this().lock();
    if (!self)
        return nullptr;
    // Taken before `self` is moved into the context below. The check locks it for the length of
    // each call and answers false once the object is gone.
    std::weak_ptr<const GarageContext> weak = self;
    auto context = std::make_shared<GarageDialog::Context>(
        garage_.Get(),
        [weak](std::string_view jobId)
        {
            const std::shared_ptr<const GarageContext> locked = weak.lock();
            return locked && locked->IsJobReached(jobId);
        },
        nullptr, std::move(self));
    return std::make_shared<const GarageDialog::DialogFactory>(GarageDialog::Share(std::move(context)),
                                                               text_.Get(), store_, sceneContext_->presenter,
                                                               loader_.Get());
}

GarageContext::DialogFactory GarageContext::CreateDialogFactory()
{
    return DialogCreator<std::string>{MakeDialogFactory()};
}

GarageContext::NotificationDialogFactory GarageContext::CreateNotificationDialogFactory()
{
    return DialogCreator<std::function<void()>>{MakeDialogFactory()};
}

// Writes a record for every listed car, including those at level 0, and hands over the full list
// rather than only the changes.
void GarageContext::SaveState()
{
    const std::vector<Game::GarageItem>& cars = garage_->GetItems();
    std::vector<Game::State::GarageRecord> records;
    records.reserve(cars.size());
    for (const Game::GarageItem& car : cars)
        records.push_back({car.id, car.level, car.gain});
    state_->SetGarage(std::move(records));
}

} // namespace Velmora::FullVersion
