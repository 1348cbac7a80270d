/*
 * Without a tutorial the constructor starts the offers itself; otherwise Impl listens to the
 * tutorial's progress and starts them when a stage finishes and the progress is no longer active.
 */
#include "game/StoreScene/StoreTutorialTrigger.h"

#include <utility>

#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/Tutorial/IMainTutorialContext.h"

namespace Velmora::FullVersion
{

// The registration must take progress_, which is initialised before it, because the parameter has
// been moved from.
StoreTutorialTrigger::Impl::Impl(std::shared_ptr<TutorialV3::Progress> progress,
                                 StoreTutorialTrigger& trigger)
    : progress_(std::move(progress)), trigger_(trigger), registration_(progress_, this)
{
}

void StoreTutorialTrigger::Impl::OnStageFinished(TutorialV3::Stage)
{
    // The stage passed in is ignored; stages that end while the progress is still active have no
    // effect.
    if (progress_ != nullptr && !progress_->IsActive())
        trigger_.StartOffers();
}

StoreTutorialTrigger::StoreTutorialTrigger(std::shared_ptr<StoreScene::TemporalyItemsManager> temporaryItems,
                                           const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial)
    : temporaryItems_(std::move(temporaryItems))
{
    if (tutorial == nullptr)
    {
        StartOffers();
        return;
    }
    impl_ = std::make_unique<Impl>(tutorial->GetProgress(), *this);
}

StoreTutorialTrigger::~StoreTutorialTrigger() = default;

void StoreTutorialTrigger::StartOffers()
{
    if (temporaryItems_ == nullptr)
        return;
    for (const Offer& offer : kOffers)
        temporaryItems_->Add(offer.product, offer.seconds);
}

} // namespace Velmora::FullVersion
