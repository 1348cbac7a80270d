#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "game/Game/IJob.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/ListSources.h"
#include "game/ItemsScene/Sections.h"
#include "game/Kiln/PageView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::FullVersion
{
class AdsContext;
class InvestitionContext;
} // namespace Velmora::FullVersion

namespace Velmora::ItemsScene
{

class GameContext;
class GarageItemFactory;
class ItemFactory;
class Settings;

// A page's job ids, each followed by the car its job unlocks.
class ItemsListGarageExtention : public IdList
{
public:
    ItemsListGarageExtention(const std::shared_ptr<const IdList>& jobs,
                             const std::shared_ptr<GameContext>& game);

    int GetCount() const override { return static_cast<int>(ids_.size()); }
    std::string_view Get(int index) const override;

private:
    // Views into the section's list and the garage's entries, which outlive the list.
    std::vector<std::string_view> ids_;
};

// One list followed by another.
class DoubleListExtention : public IdList
{
public:
    DoubleListExtention(std::shared_ptr<const IdList> first, std::shared_ptr<const IdList> second);

    int GetCount() const override;
    std::string_view Get(int index) const override;

private:
    std::shared_ptr<const IdList> first_;
    std::shared_ptr<const IdList> second_;
};

// The index of the page's first additional job among its ids, or the count plus 1 (no separator).
int JobSeparatorIndex(const GameContext& game, const std::vector<std::string>& ids, Section section);

// One job page: the Job investments and their separator, then the group's jobs each with its car, and a
// separator before the first additional job.
class JobListLayerFactory
{
public:
    using ItemInserter = std::function<void(kiln::Node*, std::string)>;

    JobListLayerFactory(const std::shared_ptr<GameContext>& gameContext,
                        const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                        const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                        const ItemContext::ActivateFunction& onActivate, const ItemInserter& itemInserter,
                        Section section);

    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

    // The factories of a page's rows.
    struct Rows
    {
        std::shared_ptr<ItemFactory> jobs;
        std::shared_ptr<ItemFactory> premium;
        std::shared_ptr<GarageItemFactory> cars;
    };
    // The page's source; its row factories are handed to `kept` when given.
    static std::shared_ptr<Kiln::IListItemsSource>
    CreateJobItemsSource(const std::shared_ptr<GameContext>& gameContext,
                         const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                         const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                         const ItemContext::ActivateFunction& onActivate, const ItemInserter& itemInserter,
                         Section section, Rows* kept = nullptr);

    const std::shared_ptr<Kiln::IListItemsSource>& GetSource() const { return source_; }
    // The loader the page's list loads with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loaders a job row of the id and a car row of the car id load with; null when the row's
    // context cannot be made.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeRowLoader(std::string_view id) const;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeGarageRowLoader(std::string_view carId) const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    Rows rows_;
    std::shared_ptr<Kiln::IListItemsSource> source_;
};

// A job page button: its own class, so the layouts can name it.
class JobSelectableButton : public QethGames::KilnStudio::AnimatedSelectableButton
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static JobSelectableButton* create();

protected:
    JobSelectableButton() = default;
};

// The page buttons' look: finished pages marked "Complete", the open page "Normal" and enabled, later
// ones "Locked" and disabled; everything complete once the ladder's last job is held. Refreshed on load
// and after each job change.
class JobPageBtnAnimationComponent : public QethGames::Kiln::Component<JobPageBtnAnimationComponent>,
                                     public QethGames::Kiln::ILoadable,
                                     public Game::IJobHandler
{
public:
    // Autoreleased; null when allocation fails. Either may be empty: then nothing is refreshed.
    [[nodiscard]] static JobPageBtnAnimationComponent* Create(std::shared_ptr<Game::IJob> job,
                                                              std::shared_ptr<const Settings> settings);
    ~JobPageBtnAnimationComponent() override;

    void OnLoad() override { Refresh(); }
    void OnChanged(Game::IJob&) override { Refresh(); }
    void Refresh();

private:
    JobPageBtnAnimationComponent(std::shared_ptr<Game::IJob> job, std::shared_ptr<const Settings> settings);

    std::shared_ptr<Game::IJob> job_;
    std::shared_ptr<const Settings> settings_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> registration_;
};

// The job pages' view over seven pages, initialised; null when it cannot be made.
Kiln::PageView* InitializedPageView(Kiln::PageView::PageFactory factory, int first);

// "PageView" (the seven job pages, opening at the default page) and "SectionsSwitcher" (the page
// buttons with their titles and look) on the screen loader.
void RegisterJobPages(QethGames::KilnStudio::NodeLoader& loader,
                      const std::shared_ptr<GameContext>& gameContext,
                      const std::array<std::function<kiln::Node*(const kiln::Vec2&)>, 7>& pages);

} // namespace Velmora::ItemsScene
