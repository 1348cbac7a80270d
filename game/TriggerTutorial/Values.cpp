/*
 * Turns pieces of game state into booleans that can be watched and combined. Each source registers
 * with the object it watches in its constructor and unregisters in its destructor, so a watched
 * object that lives on never calls a dead source. A change travels from that object to the
 * source's Notify and on to any NotValue or TutorialPredicate built over it. NotValue passes on
 * each notification, while a predicate does so only when its own result flips.
 */
#include "game/TriggerTutorial/Values.h"

#include "game/Game/Business.h"
#include "game/Game/Transport.h"
#include "game/TriggerTutorial/Feature.h"

#include <algorithm>
#include <utility>

namespace Velmora::TriggerTutorial
{

SceneValue::SceneValue(std::shared_ptr<Scene::Stack> stack, Scene::Location location)
    : stack_(std::move(stack), kFeature, "the scene stack"), location_(location)
{
    stack_->AddHandler(this, 0);
}

SceneValue::~SceneValue()
{
    stack_->RemoveHandler(this);
}

bool SceneValue::Get() const
{
    return stack_->GetLocation(0) == location_;
}

BusinessNameValue::BusinessNameValue(std::string name, std::shared_ptr<Game::IBusinessManager> manager)
    : name_(std::move(name)), manager_(std::move(manager), kFeature, "the business manager")
{
    manager_->AddHandler(this);
}

BusinessNameValue::~BusinessNameValue()
{
    manager_->RemoveHandler(this);
}

bool BusinessNameValue::Get() const
{
    // Null while no business has that name.
    const Game::Business* business = manager_->Find(name_);
    // The name is looked up on each call, so a business that appears later counts without making
    // the value again.
    return business != nullptr && business->isBought;
}

TransportValue::TransportValue(std::shared_ptr<Game::IInventory> inventory,
                               std::shared_ptr<Game::ITransport> transport)
    : inventory_(std::move(inventory), kFeature, "the inventory"),
      transport_(std::move(transport), kFeature, "the transport refund")
{
    inventory_->AddHandler(this);
}

TransportValue::~TransportValue()
{
    inventory_->RemoveHandler(this);
}

bool TransportValue::Get() const
{
    // The count comes from the transport object, though the inventory brings the news: one
    // transport gives false, two give true.
    return transport_->GetAll().size() > 1;
}

void TransportValue::OnChanged(const Game::IInventory&, InventoryCategory category)
{
    if (category == InventoryCategory::Transport)
        Notify();
}

GarageUpdateValue::GarageUpdateValue(std::shared_ptr<Game::Garage> garage)
    : garage_(std::move(garage), kFeature, "the garage")
{
    garage_->AddHandler(this);
}

GarageUpdateValue::~GarageUpdateValue()
{
    garage_->RemoveHandler(this);
}

void GarageUpdateValue::OnChanged(const Game::GarageItem& item, int)
{
    // Both fields are set before Notify, so a handler that reads them during the call sees this
    // change. Later changes replace the id, and the flag stays true.
    lastId_ = item.id;
    changed_ = true;
    Notify();
}

ProgressValue::ProgressValue(std::shared_ptr<Progress> progress, Stage stage)
    : progress_(std::move(progress)), stage_(stage)
{
    progress_->AddHandler(this, 0);
}

ProgressValue::~ProgressValue()
{
    progress_->RemoveHandler(this);
}

void ProgressValue::OnStageFinished(Stage stage)
{
    if (stage == stage_)
        Notify();
}

NotValue::NotValue(BoolValue operand) : operand_(std::move(operand))
{
    operand_.AddHandler(this);
}

NotValue::~NotValue()
{
    operand_.RemoveHandler(this);
}

TutorialPredicate::~TutorialPredicate()
{
    for (const BoolValue& value : all_)
        value.RemoveHandler(this);
    for (const BoolValue& value : any_)
        value.RemoveHandler(this);
}

void TutorialPredicate::AddAll(BoolValue value)
{
    value.AddHandler(this);
    all_.push_back(std::move(value));
    // Moves the baseline without notifying. For And(true, false) it is true after the first
    // operand and false after the second.
    cached_ = Get();
}

void TutorialPredicate::AddAny(BoolValue value)
{
    value.AddHandler(this);
    any_.push_back(std::move(value));
    cached_ = Get();
}

bool TutorialPredicate::Get() const
{
    const auto isTrue = [](const BoolValue& value) { return value.Get(); };
    // all_of is true for an empty list, so without the empty check a predicate with only false
    // any-operands would be true.
    const bool all = !all_.empty() && std::all_of(all_.begin(), all_.end(), isTrue);
    return all || std::any_of(any_.begin(), any_.end(), isTrue);
}

void TutorialPredicate::OnValueChanged()
{
    const bool now = Get();
    // With And over two false operands, the first turning true leaves the result false and tells
    // no one; the second turning true flips it and notifies.
    if (now == cached_)
        return;
    cached_ = now;
    Notify();
}

BoolValue And(BoolValue a, BoolValue b)
{
    auto predicate = std::make_shared<TutorialPredicate>();
    predicate->AddAll(std::move(a));
    predicate->AddAll(std::move(b));
    return BoolValue(std::move(predicate));
}

BoolValue Or(BoolValue a, BoolValue b)
{
    auto predicate = std::make_shared<TutorialPredicate>();
    predicate->AddAny(std::move(a));
    predicate->AddAny(std::move(b));
    return BoolValue(std::move(predicate));
}

BoolValue Not(BoolValue a)
{
    return BoolValue(std::make_shared<NotValue>(std::move(a)));
}

BoolValue Wrap(BoolValue a)
{
    // The result equals the operand's, but repeated notifications are filtered: a wrapped
    // SceneValue tells only when its truth changes, not after every transfer.
    auto predicate = std::make_shared<TutorialPredicate>();
    predicate->AddAll(std::move(a));
    return BoolValue(std::move(predicate));
}

} // namespace Velmora::TriggerTutorial
