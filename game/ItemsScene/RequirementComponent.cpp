/*
 * Shows one requirement in a row's nodes and keeps its check mark in step with the condition.
 * OnLoad looks up the nodes, so it has to run before Set for the text and icon to appear. Set
 * moves the subscription and draws everything once; after that a change notice reaches
 * OnValueChanged, which replays only the check mark.
 */
#include "game/ItemsScene/RequirementComponent.h"

#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/ItemsScene/Requirement.h"
#include "game/Kiln/Creation.h"
#include "game/Quantities/ItemCategory.h"

#include <new>
#include <string>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

// The icon animation of a requirement: the category of a property, the parameter of a parameter, the
// kind's name for the rest.
std::string IconAnimation(const Requirement& requirement)
{
    // The static casts rely on each requirement class passing its own kind to the base.
    switch (requirement.GetType())
    {
    case RequirementKind::Property:
        return ToString(static_cast<ItemCategory>(
            static_cast<const PropertyRequirement&>(requirement).property.category));
    case RequirementKind::Parameter:
        return ToString(static_cast<const ParameterRequirement&>(requirement).parameter.type);
    default:
        return GetRequirementKindName(static_cast<int>(requirement.GetType()));
    }
}

} // namespace

RequirementComponent* RequirementComponent::Create(Formatter formatter)
{
    return Kiln::Initialized(new (std::nothrow) RequirementComponent(std::move(formatter)));
}

RequirementComponent::RequirementComponent(Formatter formatter) : formatter_(std::move(formatter)) {}

RequirementComponent::~RequirementComponent()
{
    // The requirement is shared and may outlive the row, while the handler is registered as a
    // plain pointer.
    Unsubscribe();
}

void RequirementComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    label_ = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "Label"));
    check_ = QethGames::Kiln::FindNode(owner, "Check");
    icon_ = QethGames::Kiln::FindNode(owner, "Icon");
}

void RequirementComponent::Unsubscribe()
{
    if (!subscribed_)
        return;
    // Holding subscribed_ keeps the requirement alive until the handler is off it.
    subscribed_->RemoveHandler(this);
    subscribed_.reset();
}

void RequirementComponent::Set(std::shared_ptr<Requirement> requirement)
{
    // Leaving the old requirement first also means that setting the same one again removes and
    // then adds the handler.
    Unsubscribe();
    if (requirement)
    {
        requirement->AddHandler(this);
        subscribed_ = requirement;
    }
    requirement_ = std::move(requirement);
    if (!requirement_)
        return;
    if (label_ != nullptr)
        label_->setString(formatter_(*requirement_));
    if (icon_ != nullptr)
        QethGames::Kiln::PlayAnimation(icon_, IconAnimation(*requirement_), false);
    PlayCheck();
}

void RequirementComponent::OnValueChanged()
{
    PlayCheck();
}

void RequirementComponent::PlayCheck()
{
    // Without a requirement the mark plays "Uncheck".
    if (check_ != nullptr)
        QethGames::Kiln::PlayAnimation(check_, requirement_ && requirement_->Test() ? "Check" : "Uncheck",
                                       false);
}

} // namespace Velmora::ItemsScene
