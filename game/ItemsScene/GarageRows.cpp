/*
 * Builds the rows that show the garage's cars and keeps them in step with the garage and the held
 * job. The factory makes one context per car, copies the shared loader and registers handlers on
 * the copy; loading the row then runs them, attaching the state component and binding the icon.
 * GarageValue and JobValue turn model notifications into values the icon binding follows. The
 * handlers hold the context as a bare pointer, so it must live as long as they can run: Create
 * attaches it to the row, MakeLoader ties it to the loader.
 */
#include "game/ItemsScene/GarageRows.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/ItemsScene/GameContext.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/Sections.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/ShaderComponents.h"

#include <utility>
#include <vector>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::KilnStudio::NodeLoader;

constexpr const char* kGarageRow = "Scenes/ItemsScene/GarageItem/Item.ksb";
constexpr const char* kCarFrame = "Collection_car_frame";

// Plays the timeline on the node and on every descendant that has it.
void PlayEverywhere(kiln::Node* node, std::string_view name)
{
    Row::Play(node, name);
    for (kiln::Node* child : node->getChildren())
        PlayEverywhere(child, name);
}

using QethGames::Kiln::SetVisible;

} // namespace

// Members initialise in declaration order, so garage_ must be declared before registration_, which
// moves from the parameter that garage_ copies. JobValue has the same need for job_.
GarageValue::GarageValue(std::shared_ptr<Game::Garage> garage, std::string id)
    : garage_(garage), id_(std::move(id)), registration_(std::move(garage), this)
{
}

GarageValue::~GarageValue() = default;

int GarageValue::Get() const
{
    // Level 0 in a play-through without a garage.
    const Game::GarageItem* item = garage_ ? garage_->Find(id_) : nullptr;
    // An id the garage does not know also reads 0, so this value cannot tell a missing car from
    // one still at level 0.
    return item != nullptr ? item->level : 0;
}

void GarageValue::OnChanged(const Game::GarageItem& item, int)
{
    // The garage reports changes of all its cars; those of other cars are dropped here.
    if (item.id == id_)
        Notify();
}

JobValue::JobValue(std::shared_ptr<Game::IJob> job, std::string jobId)
    : job_(job), jobId_(std::move(jobId)), registration_(std::move(job), this)
{
}

JobValue::~JobValue() = default;

bool JobValue::Get() const
{
    // A car without a job has no condition to meet, so the value is constantly true.
    if (jobId_.empty())
        return true;
    const Game::JobItem* held = job_ ? Game::GetCurrentJob(*job_) : nullptr;
    return held != nullptr && held->id == jobId_;
}

void JobValue::OnChanged(Game::IJob&)
{
    // Listeners are told only when the named job is the held one. With an empty id the value is
    // constant and there is nothing to tell.
    if (!jobId_.empty() && Get())
        Notify();
}

// The two values are built from the gameContext and garage members, not from the moved parameters,
// so those members must be initialised first. Without a garage or a matching car the job id is
// empty and jobValue reads true.
GarageItemContext::GarageItemContext(std::shared_ptr<GameContext> context, std::shared_ptr<Game::Garage> cars,
                                     std::string_view car, AcceptFunction action)
    : gameContext(std::move(context)), garage(std::move(cars)),
      levelValue(std::make_shared<GarageValue>(garage, std::string(car))),
      jobValue(
          std::make_shared<JobValue>(gameContext->job, garage && garage->Find(std::string(car)) != nullptr
                                                           ? garage->Find(std::string(car))->job
                                                           : std::string())),
      id(car), accept(std::move(action))
{
}

GarageItemContext::~GarageItemContext() = default;

GarageItemContext* GarageItemContext::Create(std::shared_ptr<GameContext> gameContext, std::string_view id,
                                             AcceptFunction accept)
{
    // The garage is fetched in a statement of its own because the next one moves gameContext away.
    std::shared_ptr<Game::Garage> garage = RequireGameContext(gameContext).GetGarage();
    return Kiln::Initialized(new (std::nothrow) GarageItemContext(std::move(gameContext), std::move(garage),
                                                                  id, std::move(accept)));
}

const Game::GarageItem* GarageItemContext::FindEntry() const
{
    // No car without a garage.
    return garage ? garage->Find(id) : nullptr;
}

void GarageItemContext::Accept()
{
    // Without an action the garage is left untouched too.
    if (!accept)
        return;
    // The garage receives the id before the action runs, so the action can rely on it.
    if (garage)
        garage->Set(id);
    // The action gets a null node when the context is not attached to one, and must cope with
    // that.
    kiln::Node* owner = getOwner();
    accept(owner != nullptr ? QethGames::Kiln::FindNode(owner, "Content") : nullptr, id);
}

const std::shared_ptr<NodeLoader>&
GarageItemContext::BindNodeLoader(GarageItemContext* context, const std::shared_ptr<NodeLoader>& loader)
{
    // With no context or no loader nothing is registered and the loader is handed back as it came.
    if (context == nullptr || !loader)
        return loader;
    loader->RegisterHandler<kiln::ui::Widget>(
        "GarageItem",
        [context](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            if (GarageItemComponent* state = GarageItemComponent::Create(context))
                (void)widget->addComponent(state);
        });
    // The label handler captures the shared pointer and so holds the texts itself.
    const std::shared_ptr<TextContext> texts = context->gameContext->application->texts;
    loader->RegisterHandler<kiln::ui::Text>(
        "GarageTitleFormat",
        [context, texts](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (texts->FormatGarageHead)
                label->setString(texts->FormatGarageHead(context->id));
        });
    loader->RegisterHandler<kiln::ui::Widget>(
        "Item",
        [context](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            const Game::GarageItem* entry = context->FindEntry();
            if (entry == nullptr || QethGames::Kiln::GetComponent<Kiln::ItemComponent>(widget) == nullptr)
                return;
            // The variant id is worked out once, when the handler runs, and no value is given to
            // follow, so a later level change does not reach this widget. The icon below does
            // follow the level.
            Row::Bind(widget,
                      [widget, variant = Game::GetGarageVariantId(*entry)]
                      {
                          if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(widget))
                              item->Set(variant);
                      });
        });
    loader->RegisterHandler<kiln::ui::Widget>(
        "AcceptButton", [context](kiln::ui::Widget* widget, std::string_view, std::string_view)
        { widget->addClickEventListener([context](kiln::Ref*) { context->Accept(); }); });
    loader->RegisterHandler(
        "GarageIcon",
        [context](kiln::Node* node, std::string_view, std::string_view)
        {
            if (Kiln::ImageComponent* image = Kiln::ImageComponent::Create(CreateCollectionAtlas()))
                (void)node->addComponent(image);
            Row::Bind(
                node,
                [node, context]
                {
                    // The entry is looked up again on each run, since its level may have changed
                    // since the last one.
                    const Game::GarageItem* entry = context->FindEntry();
                    auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(node);
                    if (entry == nullptr || item == nullptr)
                        return;
                    // Level 0 shows the empty frame; from level 1 on the car's own variant is
                    // shown.
                    item->Set(entry->level == 0 ? std::string(kCarFrame) : Game::GetGarageVariantId(*entry));
                },
                context->levelValue, context->jobValue);
        });
    loader->RegisterHandler("ItemColorShader",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (Kiln::ColorShaderComponent* shader = Kiln::ColorShaderComponent::Create())
                                {
                                    shader->SetColor(GetCategoryColor(
                                        ItemCategory::Job, static_cast<int>(ColorRole::DisabledItem)));
                                    (void)node->addComponent(shader);
                                }
                            });
    return loader;
}

GarageItemComponent::GarageItemComponent(GarageItemContext* context)
    : context_(context), garageRegistration_(context->garage, this),
      jobRegistration_(context->gameContext->job, this)
{
}

GarageItemComponent::~GarageItemComponent() = default;

GarageItemComponent* GarageItemComponent::Create(GarageItemContext* context)
{
    // The constructor reads through the context, so null has to be turned away before it.
    if (context == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) GarageItemComponent(context));
}

void GarageItemComponent::OnChanged(Game::IJob& job)
{
    const Game::JobItem* held = Game::GetCurrentJob(job);
    const Game::GarageItem* entry = context_->FindEntry();
    // Job changes that do not land on this car's job leave the row as it is.
    if (held != nullptr && entry != nullptr && held->id == entry->job)
        Update();
}

void GarageItemComponent::Update()
{
    kiln::Node* owner = getOwner();
    const Game::GarageItem* entry = context_->FindEntry();
    if (owner == nullptr || entry == nullptr)
        return;
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "AvailableStateButton"));
    // The button starts hidden, and only a level 0 car with a gain of 0 brings it back below. A
    // row that moves to level 1 thereby loses it.
    SetVisible(button, false);
    if (entry->level >= 1)
    {
        // This timeline marks a car already at level 1 or more; a car whose job is out of reach
        // plays Disabled instead.
        PlayEverywhere(owner, "Locked");
    }
    else
    {
        const bool reached = context_->gameContext->IsJobReached(entry->job);
        PlayEverywhere(owner, reached ? "Enabled" : "Disabled");
        // For example, at level 0 with gain 0 and the job not reached, the button is visible but
        // disabled and shows AcceptGray. Once the job is reached it is enabled, AcceptGray goes
        // and the row's Layout is hidden.
        if (entry->gain == 0 && button != nullptr)
        {
            button->setVisible(true);
            button->setEnabled(reached);
            SetVisible(button, "AcceptGray", !reached);
            if (reached)
                SetVisible(owner, "Layout", false);
        }
    }
    // The layout pass comes last so that it works with the final visibility of the nodes.
    QethGames::Kiln::RunLayoutPass(owner);
}

GarageItemFactory::GarageItemFactory(std::shared_ptr<GameContext> gameContext,
                                     std::shared_ptr<NodeLoader> loader,
                                     GarageItemContext::AcceptFunction accept, RowHook rowHook)
    : gameContext_(std::move(gameContext), "ItemsScene", "game context"),
      loader_(std::move(loader), "ItemsScene", "loader"), accept_(std::move(accept)),
      rowHook_(std::move(rowHook))
{
}

std::shared_ptr<NodeLoader> GarageItemFactory::LoaderFor(GarageItemContext* context) const
{
    // Handlers are bound to one car's context, so they go on a copy; on the shared loader they
    // would mix with those of other rows.
    auto rowLoader = std::make_shared<NodeLoader>(*loader_);
    // The row's root widget carries the state component and the state timelines.
    rowLoader->RunRootHandlers(true);
    GarageItemContext::BindNodeLoader(context, rowLoader);
    return rowLoader;
}

std::shared_ptr<NodeLoader> GarageItemFactory::MakeLoader(std::string_view id) const
{
    const kiln::RefPtr<GarageItemContext> context(GarageItemContext::Create(gameContext_, id, accept_));
    if (!context)
        return nullptr;
    // The returned loader keeps the context alive, as the local reference ends with this call.
    return KeepingAlive(LoaderFor(context.get()), context);
}

kiln::Node* GarageItemFactory::Create(std::string_view id, float width) const
{
    // The local reference holds the context while the row loads, before the row has it as a
    // component.
    const kiln::RefPtr<GarageItemContext> context(GarageItemContext::Create(gameContext_, id, accept_));
    if (!context)
        return nullptr;
    const std::shared_ptr<NodeLoader> rowLoader = LoaderFor(context.get());
    // A width of 0 or less means none is imposed and the row is loaded without one.
    kiln::Node* row = width > 0.0f ? rowLoader->Create(kGarageRow, width) : rowLoader->Create(kGarageRow);
    if (row == nullptr)
        return nullptr;
    (void)row->addComponent(context.get());
    // The hook runs after the context is attached, so it receives a complete row.
    if (rowHook_)
        rowHook_(row, std::string(id));
    return row;
}

GarageItemContext::AcceptFunction
GarageItemFactory::CreateActivationAction(const std::shared_ptr<GameContext>& gameContext)
{
    // The action holds the play-through weakly: it does not prolong its life, and a press after
    // its end does nothing.
    std::weak_ptr<GameContext> weak = gameContext;
    return [weak](kiln::Node*, std::string_view id)
    {
        if (const std::shared_ptr<GameContext> locked = weak.lock())
            locked->OpenGarageDialog(std::string(id));
    };
}

} // namespace Velmora::ItemsScene
