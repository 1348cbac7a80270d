#pragma once

// Starts the store's introductory offers, each for a limited time, once the play-through's main tutorial
// is over: at once for a play-through without one, else when its last stage finishes. A product that has
// a timer keeps it, so starting twice changes nothing. Main thread only.

#include <memory>

#include "base/HandlerRegistration.h"
#include "game/TutorialV3/Progress.h"

namespace Velmora::StoreScene
{
class TemporalyItemsManager;
} // namespace Velmora::StoreScene

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{

class StoreTutorialTrigger
{
public:
    struct Offer
    {
        const char* product;
        int seconds;
    };
    static constexpr Offer kOffers[] = {{"StarterKit", 7200},
                                        {"PlayerKit", 7200},
                                        {"WinnerKit", 7200},
                                        {"CoinsKit1", 3600},
                                        {"IncomeKit", 3600}};

    // The tutorial is empty for a play-through that runs none.
    StoreTutorialTrigger(std::shared_ptr<StoreScene::TemporalyItemsManager> temporaryItems,
                         const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial);
    ~StoreTutorialTrigger();
    StoreTutorialTrigger(const StoreTutorialTrigger&) = delete;
    StoreTutorialTrigger& operator=(const StoreTutorialTrigger&) = delete;

    void StartOffers();

private:
    class Impl final : public TutorialV3::IStageHandler
    {
    public:
        Impl(std::shared_ptr<TutorialV3::Progress> progress, StoreTutorialTrigger& trigger);

        void OnStageFinished(TutorialV3::Stage stage) override;

    private:
        std::shared_ptr<TutorialV3::Progress> progress_;
        StoreTutorialTrigger& trigger_;
        HandlerRegistration<TutorialV3::Progress, TutorialV3::IStageHandler> registration_;
    };

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<StoreScene::TemporalyItemsManager> temporaryItems_;
};

} // namespace Velmora::FullVersion
