// The row's prices, texts, buff, progress, cooldown and state animations.
#include "engine/2d/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Text/Languages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

using QethGames::KilnStudio::NodeLoader;
using QethGames::Utils::Value;
using Row::Bind;
using Row::ValueOf;

using TextHandler = std::function<void(kiln::ui::Text*, std::string_view, std::string_view)>;
using NodeHandler = std::function<void(kiln::Node*, std::string_view, std::string_view)>;

// "Title", "Description" and "Premium", matched exactly.
std::optional<ItemInfoType> ToItemInfoType(std::string_view name)
{
    // Has to stay sorted by name, because the search below is binary; an entry out of order could
    // be missed.
    static constexpr std::array<std::pair<std::string_view, ItemInfoType>, 3> kNames{{
        {"Description", ItemInfoType::Details},
        {"Premium", ItemInfoType::PremiumDetails},
        {"Title", ItemInfoType::Title},
    }};
    // Finds the first entry not less than the name. "Price" sorts after "Premium" and so lands on
    // "Title", which the comparison below rejects; a name after "Title" lands on the end.
    const auto found =
        std::lower_bound(kNames.begin(), kNames.end(), name,
                         [](const auto& entry, std::string_view key) { return entry.first < key; });
    // The test for the end has to come first, as the end iterator must not be dereferenced.
    if (found == kNames.end() || found->first != name)
        return std::nullopt;
    return found->second;
}

std::shared_ptr<TextContext> TextsOf(const ItemContext* context)
{
    return Row::ScreenOf(context).texts;
}

// One price value serves the five price handlers that capture it, so labels, animation and
// visibility are worked out from the same source. The context pointer is used while a node is
// loaded; the bound updates hold only the price and what was derived from the context.
void RegisterPrices(ItemContext* context, NodeLoader& loader, const std::shared_ptr<TextContext>& texts)
{
    const Value<Pricing> price = ValueOf(context->priceValue);
    loader.RegisterHandler<kiln::ui::Text>(
        "ItemPriceLabel",
        [context, texts, price](kiln::ui::Text* label, std::string_view, std::string_view argument)
        {
            const std::optional<PriceFormat> format = ParsePriceFormat(argument);
            // An argument that names no format leaves the label with the layout's text and without
            // a binding.
            if (!format)
                return;
            // Chosen once per label from format and item id. The update then needs just the
            // formatter and the price, not the context.
            TextContext::PriceFormatter formatter = texts->GetPriceFormatter(*format, context->itemId);
            if (!formatter)
                return;
            // The parent lays its line out again, so that what follows the price stands after its text.
            Bind(
                label,
                [label, price, formatter]
                {
                    // The text has to be set before the layout pass, which would otherwise measure
                    // the old one.
                    label->setString(formatter(price.Get()));
                    QethGames::Kiln::RunLayoutPass(label->getParent());
                },
                price);
        });
    loader.RegisterHandler<kiln::ui::Text>(
        "PricingTitle",
        [context, texts](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // Without this function the label keeps the layout's text.
            if (!texts->GetMoneyTitle)
                return;
            // The title is worked out here, in the capture, so the update sets a fixed string and
            // asks for nothing again.
            Bind(label, [label, title = texts->GetMoneyTitle(context->itemId)] { label->setString(title); });
        });
    loader.RegisterHandler("ItemPriceStateAnimation",
                           [price](kiln::Node* node, std::string_view, std::string_view)
                           {
                               Bind(
                                   node,
                                   [node, price]
                                   {
                                       const Pricing value = price.Get();
                                       // Free needs both amounts to be zero. With 0 once and 50
                                       // per month the item plays "Paid", as it does with 100 once
                                       // and 0 per month.
                                       const bool free =
                                           value.oneTime.Get() == 0 && value.perMonth.Get() == 0;
                                       Row::Play(node, free ? "Free" : "Paid");
                                   },
                                   price);
                           });
    loader.RegisterHandler("ItemPriceStateVisibility",
                           [price](kiln::Node* node, std::string_view, std::string_view)
                           {
                               Bind(
                                   node, [node] { node->setVisible(true); }, price);
                           });
    loader.RegisterHandler("ItemOneTimePriceStateVisibility",
                           [price](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // Looks at the one-time part alone. For 100 once and 0 per month
                               // this node shows and the per-month node is hidden; for 0 and 0
                               // both are hidden.
                               Bind(
                                   node, [node, price] { node->setVisible(price.Get().oneTime.Get() > 0); },
                                   price);
                           });
    loader.RegisterHandler("ItemPerMonthPriceStateVisibility",
                           [price](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // The counterpart for the monthly part; an item that costs both
                               // ways shows both nodes.
                               Bind(
                                   node, [node, price] { node->setVisible(price.Get().perMonth.Get() > 0); },
                                   price);
                           });
}

// Info texts depend on the item id alone and are fetched once while loading; the buff is a value
// and is formatted again when it changes.
void RegisterTexts(ItemContext* context, NodeLoader& loader, const std::shared_ptr<TextContext>& texts)
{
    loader.RegisterHandler<kiln::ui::Text>(
        "InfoLabel",
        [context, texts](kiln::ui::Text* label, std::string_view, std::string_view argument)
        {
            const std::optional<ItemInfoType> type = ToItemInfoType(argument);
            // Leaves before anything is changed, so an unknown argument keeps the label's text and
            // its visibility.
            if (!type || !texts->GetItemInfo)
                return;
            std::string text = texts->GetItemInfo(context->itemId, *type);
            if (*type == ItemInfoType::Title)
            {
                // Only titles are put in capitals; descriptions and premium texts stay as they
                // were delivered.
                text = Text::UppercaseUtf8(text);
                // A title given a size of its own keeps to one line of it, its font shrunk to fit.
                auto* letters = dynamic_cast<kiln::Label*>(label->getVirtualRenderer());
                if (letters != nullptr && !label->isIgnoreContentAdaptWithSize())
                {
                    letters->enableWrap(false);
                    letters->setOverflow(kiln::Label::Overflow::SHRINK);
                }
            }
            // An item without such a text leaves no empty lines in a dialog's stack.
            if (*type != ItemInfoType::Title && text.empty())
                label->setVisible(false);
            // Moves the text into the update, so the test for an empty text above has to stay
            // ahead of this line. An empty title is not hidden; it is just set as an empty string.
            Bind(label, [label, text = std::move(text)] { label->setString(text); });
        });
    const Value<Parameter> buff = ValueOf(context->buffValue);
    loader.RegisterHandler<kiln::ui::Text>(
        "BuffLabel",
        [texts, buff](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // Without a buff formatter the label is not bound and keeps the layout's text.
            if (!texts->FormatBuff)
                return;
            Bind(
                label, [label, buff, format = texts->FormatBuff] { label->setString(format(buff.Get())); },
                buff);
        });
    loader.RegisterHandler("BuffIcon",
                           [buff](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // Only the type of the buff picks the animation, whereas the label
                               // formats the whole parameter.
                               Bind(
                                   node, [node, buff] { Row::Play(node, ToString(buff.Get().type)); }, buff);
                           });
}

// Four independent values drive these handlers. The formatters are copied into the updates, so a
// formatter replaced in the text context later does not reach labels that are already bound.
void RegisterProgress(ItemContext* context, NodeLoader& loader, const std::shared_ptr<TextContext>& texts)
{
    const Value<int> progress = ValueOf(context->progressValue);
    const Value<int> jobProgress = ValueOf(context->jobProgressValue);
    const Value<int> cooldown = ValueOf(context->cooldownValue);
    const Value<State> state = ValueOf(context->stateValue);
    loader.RegisterHandler<kiln::ui::Text>(
        "ProgressLabel",
        [texts, progress](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // Checked when the node is loaded; FormatMonths serves this label and the job's, so
            // without it both keep the layout's text.
            if (!texts->FormatMonths)
                return;
            Bind(
                label,
                [label, progress, format = texts->FormatMonths]
                {
                    label->setString(format(progress.Get()));
                    // Lays the parent out again after the new text, since its width may have
                    // changed. The parent is asked for at this moment and not captured while
                    // loading.
                    QethGames::Kiln::RunLayoutPass(label->getParent());
                },
                progress);
        });
    loader.RegisterHandler<kiln::ui::Text>(
        "JobProgressLabel",
        [texts, jobProgress](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (!texts->FormatMonths)
                return;
            // Uses the same month format as the progress label but runs no layout pass, so
            // neighbours of this label are not moved when its text grows.
            Bind(
                label,
                [label, jobProgress, format = texts->FormatMonths]
                { label->setString(format(jobProgress.Get())); },
                jobProgress);
        });
    loader.RegisterHandler<kiln::ui::Text>(
        "CooldownLabel",
        [texts, cooldown](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            if (!texts->FormatDays)
                return;
            // Capitals are applied to the finished text, so the words the formatter adds are
            // covered as well.
            Bind(
                label,
                [label, cooldown, format = texts->FormatDays]
                { label->setString(Text::UppercaseUtf8(format(cooldown.Get()))); },
                cooldown);
        });
    loader.RegisterHandler(
        "CooldownStateAnimation",
        [cooldown](kiln::Node* node, std::string_view, std::string_view)
        {
            // A cooldown of 1 still plays "Cooldown"; 0 or less plays "Normal".
            Bind(
                node, [node, cooldown] { Row::Play(node, cooldown.Get() > 0 ? "Cooldown" : "Normal"); },
                cooldown);
        });
    loader.RegisterHandler("ItemStateAnimation",
                           [state, jobProgress](kiln::Node* node, std::string_view, std::string_view)
                           {
                               // The update reads only the state. The job progress is listed as a
                               // second trigger, so the state is also read again when the progress
                               // moves without a notice from the state itself.
                               Bind(
                                   node, [node, state] { Row::Play(node, ToString(state.Get())); }, state,
                                   jobProgress);
                           });
    loader.RegisterHandler<kiln::ui::Widget>(
        "ItemStateAvailability",
        [state, jobProgress](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // Available is the one state that enables the widget; Locked, Unsuitable, InProgress
            // and Active all disable it. Job progress is again a trigger only.
            Bind(
                widget, [widget, state] { widget->setEnabled(state.Get() == State::Available); }, state,
                jobProgress);
        });
}

} // namespace

// The text context is fetched once and shared by the three groups, whose handlers keep it alive
// through their captured shared pointers. Nothing is shown until the loader meets a node that uses
// one of the names.
void RegisterRowLabels(ItemContext* context, NodeLoader& loader)
{
    const std::shared_ptr<TextContext> texts = TextsOf(context);
    RegisterPrices(context, loader, texts);
    RegisterTexts(context, loader, texts);
    RegisterProgress(context, loader, texts);
}

} // namespace Velmora::ItemsScene
