/*
 * Opens the daily-bonus dialog from its layout. The constructor derives a loader, creates one day
 * list and registers the formatters and the day cells on that loader, so every dialog this factory
 * creates shares the same list. Create joins a dialog component to the loaded layout and shows it.
 * GetActiveValue works from the launcher's context alone and needs no dialog.
 */
#include "game/DailyBonusScene/LayerFactory.h"

#include <utility>

#include "base/Required.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/DailyBonusScene/Context.h"
#include "game/DailyBonusScene/DayComponent.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"

namespace Velmora::DailyBonusScene
{

namespace
{

constexpr kiln::Logger logger{"DAILYBONUS"};

// A decimal rung index; an empty argument gives 0, anything else unreadable nothing.
std::optional<int> RungIndex(std::string_view argument)
{
    if (argument.empty())
        return 0;
    int value = 0;
    for (const char digit : argument)
    {
        // Checked before the multiplication, so the value stays far below the int limit: the
        // largest index accepted is 1000009. A sign or a space is refused as well.
        if (digit < '0' || digit > '9' || value > 100000)
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

LayerFactory::LayerFactory(const std::shared_ptr<Context>& context,
                           std::shared_ptr<Scene::Presenter> presenter,
                           std::shared_ptr<AnimationContext> animation,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      presenter_(std::move(presenter)), animation_(std::move(animation)),
      days_(Require(context, "DailyBonusScene", "context").CreateDayList())
{
    // Require has already thrown for a missing context, so it can be dereferenced here.
    BindNodeLoader(*context, days_, *loader_);
}

LayerFactory::~LayerFactory() = default;

void LayerFactory::BindNodeLoader(const Context& context, const std::shared_ptr<DayList>& days,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    loader.RegisterHandler("DailyBonusCoinsLabel", Kiln::AttachingFormatter(context.GetCoinsFormatter()));
    loader.RegisterHandler("DailyBonusDayLabel", Kiln::AttachingFormatter(context.GetDayFormatter()));
    loader.RegisterHandler("TimeFormatter", Kiln::AttachingFormatter(context.GetTimeFormatter()));
    // "DailyBonus(2)" in the layout puts the cell of rung 2, shown as day 3, on its node. The
    // callback holds the list by shared pointer, keeping it alive as long as the registration.
    loader.RegisterHandler("DailyBonus",
                           [days](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               const std::optional<int> index = RungIndex(argument);
                               KILN_CHECK_RETURN(index.has_value(), , logger,
                                                 "\"DailyBonus({})\" refused: not a rung index", argument);
                               // Only the form of the index is checked here; one beyond the ladder
                               // still gets a component, which refuses it in OnLoad.
                               if (DayComponent* cell = DayComponent::Create(days, *index))
                                   node->addComponent(cell);
                           });
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

kiln::Node* LayerFactory::Create() const
{
    // Made before the layout because the loader needs it to bind the close button.
    Scene::DialogComponent* dialog = Scene::DialogComponent::Create(presenter_, kDialogName);
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the daily-bonus dialog could not be made");
    // Holds the autoreleased component while the layout loads, and lets it go if the load fails
    // and no node takes it.
    const kiln::RefPtr<Scene::DialogComponent> keep(dialog);
    Scene::PresentableNode* node = Scene::LoadDialogLayout(presenter_, MakeLoader(dialog), kLayout, nullptr);
    KILN_CHECK_RETURN(node != nullptr, nullptr, logger, "the daily-bonus dialog {} did not load", kLayout);
    // Attached first, so that Show runs on a component that already has its node.
    node->addComponent(dialog);
    dialog->Show();
    return node;
}

void LayerFactory::ShowGainAnimation() const
{
    // Without an animation context no layer is shown; the dialog itself does not depend on it.
    if (animation_)
        (void)animation_->ShowMoneyLayer();
}

QethGames::Utils::Value<bool> GetActiveValue(const std::shared_ptr<DailyBonusSceneLauncher>& launcher)
{
    // A constant false lets callers bind the value without checking for the launcher first; it
    // never changes afterwards.
    if (launcher == nullptr || launcher->GetContext() == nullptr)
        return QethGames::Utils::Value<bool>(false);
    return launcher->GetContext()->ActiveValue();
}

} // namespace Velmora::DailyBonusScene
