#pragma once

// The standing indicator of two lasting problems: open wishes that weigh on the character (their debuff)
// and held jobs whose requirements are not met. `AlertSummary` is the observable model; its component
// shows or hides a layout node with timelines, writes the debuff into the node's "DebuffLabel" and puts
// the node into one of six named states. Main thread only.

#include <memory>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Value.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::Game
{
class IJob;
class PropertyManager;
} // namespace Velmora::Game
namespace Velmora::WishesSystem
{
class Library;
}

namespace Velmora::FullVersion
{

class AlertSummary : public Utils::ValueDispatcher
{
public:
    // Any of them may be null: a missing one has nothing to report.
    AlertSummary(std::shared_ptr<WishesSystem::Library> wishes,
                 std::shared_ptr<Game::PropertyManager> properties, std::shared_ptr<Game::IJob> jobs);
    ~AlertSummary() override;

    bool HasDebuff() const;
    // 0 without a debuff.
    int GetDebuff() const;
    // A held job misses a required item level or education, as the jobs stand now.
    bool HasDependencies() const;

private:
    class Handler;

    std::unique_ptr<Handler> handler_;
    std::shared_ptr<WishesSystem::Library> wishes_;
    std::shared_ptr<Game::IJob> jobs_;
};

// The state timeline of a summary: "DependenciesAndDebuff", "DependenciesAndZeroDebuff", "Debuff",
// "ZeroDebuff", "Dependencies" or "Idle".
std::string_view SummaryState(bool dependencies, bool hasDebuff, int debuff);

class AlertSummaryComponent : public QethGames::Kiln::Component<AlertSummaryComponent>,
                              public QethGames::Kiln::ILoadable,
                              public QethGames::Utils::IValueHandler
{
public:
    // Autoreleased; null when allocation fails or there is no summary.
    [[nodiscard]] static AlertSummaryComponent* Create(std::shared_ptr<AlertSummary> summary);

    // Finds "DebuffLabel" among the descendants and shows the summary without animating.
    void OnLoad() override;
    void OnValueChanged() override { UpdateIndicators(true); }
    // "Show" (animated) or "Shown", or "Hide", when the indicator's visibility changes and the node is
    // visible; then the debuff, the state timeline on the node and its descendants, and a layout pass.
    void UpdateIndicators(bool animate);

    bool IsShown() const { return shown_; }

private:
    explicit AlertSummaryComponent(std::shared_ptr<AlertSummary> summary);

    kiln::Node* debuffLabel_ = nullptr;
    std::shared_ptr<AlertSummary> summary_;
    bool shown_ = false;
    HandlerRegistration<AlertSummary, QethGames::Utils::IValueHandler> registration_;
};

} // namespace Velmora::FullVersion
