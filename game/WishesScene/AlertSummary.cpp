/*
 * Reports two lasting problems, the wishes' debuff and unmet job requirements, and mirrors them in
 * a layout node. A private handler listens to the wishes and the properties and makes the summary
 * notify its own listeners. The component is such a listener: a notice carries no value, so it
 * queries the summary afresh and updates the node from the answers.
 */
#include "game/WishesScene/AlertSummary.h"

#include <new>
#include <utility>

#include "engine/2d/Node.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Game/IJob.h"
#include "game/Game/PropertyManager.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/WishesSystem/Wishes.h"

namespace Velmora::FullVersion
{

// ---- The summary ----------------------------------------------------------------------------------------

// Passes on every change of the wishes, and a change of the properties only when it flips the jobs'
// requirement check.
class AlertSummary::Handler : public QethGames::Utils::IValueHandler, public Game::IPropertyHandler
{
public:
    // The registrations come last, so a notice finds the summary reference and the first check's
    // result already set.
    Handler(AlertSummary& summary, const std::shared_ptr<Game::PropertyManager>& properties,
            const std::shared_ptr<WishesSystem::Library>& wishes)
        : summary_(summary), requirementsMet_(!summary.HasDependencies()), properties_(properties, this),
          wishes_(wishes, this)
    {
    }

    void OnValueChanged() override { summary_.Notify(); }
    void OnChanged(const Game::PropertyManager&, PropertyCategory) override
    {
        // If a property change breaks a requirement, the summary notifies once; further changes
        // that leave it broken stay silent until it is met again.
        const bool met = !summary_.HasDependencies();
        if (met == requirementsMet_)
            return;
        requirementsMet_ = met;
        summary_.Notify();
    }

private:
    AlertSummary& summary_;
    bool requirementsMet_;
    HandlerRegistration<Game::PropertyManager, Game::IPropertyHandler> properties_;
    HandlerRegistration<WishesSystem::Library, QethGames::Utils::IValueHandler> wishes_;
};

AlertSummary::AlertSummary(std::shared_ptr<WishesSystem::Library> wishes,
                           std::shared_ptr<Game::PropertyManager> properties,
                           std::shared_ptr<Game::IJob> jobs)
    : wishes_(std::move(wishes)), jobs_(std::move(jobs))
{
    // Made in the body because the handler's constructor calls HasDependencies, which reads jobs_.
    // The handler_ field is declared before jobs_, so an initializer for it would run too early.
    handler_ = std::make_unique<Handler>(*this, properties, wishes_);
}

// Defined here, where Handler is a complete type, because unique_ptr needs that to delete it.
AlertSummary::~AlertSummary() = default;

bool AlertSummary::HasDebuff() const
{
    return wishes_ != nullptr && wishes_->GetDebuff().has_value();
}

int AlertSummary::GetDebuff() const
{
    return HasDebuff() ? *wishes_->GetDebuff() : 0;
}

bool AlertSummary::HasDependencies() const
{
    return jobs_ != nullptr && !Game::AreJobRequirementsMet(*jobs_);
}

// A debuff of 0 is not the same as none: without dependencies, a present 0 gives "ZeroDebuff", an
// absent one "Idle". The number is ignored when hasDebuff is false.
std::string_view SummaryState(bool dependencies, bool hasDebuff, int debuff)
{
    if (hasDebuff)
    {
        if (dependencies)
            return debuff >= 1 ? "DependenciesAndDebuff" : "DependenciesAndZeroDebuff";
        return debuff >= 1 ? "Debuff" : "ZeroDebuff";
    }
    return dependencies ? "Dependencies" : "Idle";
}

// ---- The component --------------------------------------------------------------------------------------

AlertSummaryComponent* AlertSummaryComponent::Create(std::shared_ptr<AlertSummary> summary)
{
    if (summary == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) AlertSummaryComponent(std::move(summary)));
}

AlertSummaryComponent::AlertSummaryComponent(std::shared_ptr<AlertSummary> summary)
    : summary_(std::move(summary)), registration_(summary_, this)
{
}

void AlertSummaryComponent::OnLoad()
{
    debuffLabel_ = QethGames::Kiln::FindNode(getOwner(), "DebuffLabel");
    UpdateIndicators(false);
}

void AlertSummaryComponent::UpdateIndicators(bool animate)
{
    kiln::Node* owner = getOwner();
    // Registration begins in the constructor, so a notice can arrive before the component has an
    // owner.
    if (owner == nullptr)
        return;
    const bool dependencies = summary_->HasDependencies();
    const bool hasDebuff = summary_->HasDebuff();
    const bool show = hasDebuff || dependencies;
    // The flag starts false, so a first pass with nothing to report plays no "Hide". It is updated
    // even while the node is invisible and the timeline is skipped.
    if (show != shown_)
    {
        shown_ = show;
        if (owner->isVisible())
            QethGames::Kiln::PlayAnimation(owner, show ? (animate ? "Show" : "Shown") : "Hide", false);
    }
    const int debuff = summary_->GetDebuff();
    // Below 1 the label keeps its last number; the state timeline chosen below marks the
    // difference.
    if (debuff >= 1 && debuffLabel_ != nullptr)
        if (auto* formatter = Kiln::FormatterComponent<int>::Of(debuffLabel_))
            formatter->Set(debuff);
    KilnStudio::PlayAnimationRecursive(owner, SummaryState(dependencies, hasDebuff, debuff));
    QethGames::Kiln::RunLayoutPass(owner);
}

} // namespace Velmora::FullVersion
