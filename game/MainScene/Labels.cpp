/*
 * Connects the main screen's text labels to observable values by registering one handler per label
 * name on the layout loader. Formatters and values are taken from the context once, at
 * registration, and stored inside the handlers. When the loader runs a handler for a label, the
 * handler binds that label to its own copies. The two labels handled by their own lambdas also
 * receive the font of the name's language first.
 */
#include "game/MainScene/Labels.h"

#include <utility>

#include "engine/ui/Text.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/Kiln/ValueBinder.h"
#include "game/MainScene/Context.h"
#include "game/Text/Languages.h"
#include "game/Text/TextContext.h"

namespace Velmora::MainScene
{

namespace
{

using QethGames::Text::Formatter;
using QethGames::Utils::Value;

struct NamePrinter
{
    // The pattern passes the name through unchanged; it exists because a label is bound through a
    // formatter even when there is nothing to add.
    QethGames::Text::Format::Parsed pattern{"$0"};
    std::string Print(std::string_view name) const { return pattern.Print(name); }
};

// A label handler that binds the values through the formatter; the formatter is copied into each label.
template <class... Parameters, class... Ts>
void RegisterLabel(QethGames::KilnStudio::NodeLoader& loader, std::string_view name,
                   Formatter<Parameters...> formatter, Value<Ts>... values)
{
    // The handler owns copies of the formatter and the values, so it doesn't refer back to the
    // context or to locals of the registering function, which has returned by the time a layout is
    // loaded. The two ignored arguments are part of the handler's signature.
    loader.RegisterHandler<kiln::ui::Text>(name,
                                           [formatter = std::move(formatter), values...](
                                               kiln::ui::Text* label, std::string_view, std::string_view)
                                           { Kiln::BindLabel(label, formatter, values...); });
}

} // namespace

std::string FontOfLanguage(std::string_view language)
{
    return FontsOfLanguage(language).Regular;
}

void SetLanguageFont(kiln::ui::Text* label, std::string_view language)
{
    const std::string font = FontOfLanguage(language);
    // A null label is skipped here, so callers can pass one on unchecked.
    if (label != nullptr && !font.empty())
        label->setFontName(font);
}

void RegisterLabels(QethGames::KilnStudio::NodeLoader& loader, const Context& context)
{
    const std::shared_ptr<TextContext>& text = context.GetTextContext();
    // Without a text context the labels have nothing to write with and are left as loaded.
    if (!text)
        return;
    // One coins formatter serves both monthly amounts, while the profit label takes the separate
    // format of the stats panel.
    const Formatter<Coins> coins = text->ResolveCoinsFormatter();
    const Formatter<int> years = text->ResolvePluralNounFormatter(text->GetYearsNoun());
    // The context hands out a view of the name, so the characters are copied into a string that
    // the handlers can keep. The language is copied for the same reason.
    const Value<std::string> name{std::string(context.GetName())};
    const std::string language(context.GetNameLanguage());

    RegisterLabel(loader, "StatsCoinsLabel", text->ResolveStatsPanelFormat(), context.GetProfit());
    RegisterLabel(loader, "IncomeLabel", coins, context.GetIncome());
    RegisterLabel(loader, "ExpensesLabel", coins, context.GetExpenses());
    RegisterLabel(loader, "NameAndAgeLabel", context.GetNameAndAgeFormatter(), name, context.GetAge());
    loader.RegisterHandler<kiln::ui::Text>(
        "NameLabel",
        [name, language, formatter = Formatter<std::string_view>(NamePrinter{})](
            kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // The font goes on before the binding, so text written by the binding already appears
            // in it.
            SetLanguageFont(label, language);
            Kiln::BindLabel(label, formatter, name);
        });
    RegisterLabel(loader, "YearsLeftLabel", years, context.GetYearsLeft());
    loader.RegisterHandler<kiln::ui::Text>(
        "NameAndAgeAndYearsLeftLabel",
        [language, name, age = context.GetAge(), left = context.GetYearsLeft(),
         formatter = context.GetNameAgeAndYearsLeftFormatter()](kiln::ui::Text* label, std::string_view,
                                                                std::string_view)
        {
            SetLanguageFont(label, language);
            Kiln::BindLabel(label, formatter, name, age, left);
        });
    // This label, the year label and the full date label bind the same date and differ only in
    // their formatter.
    RegisterLabel(loader, "DayAndMonthLabel", text->ResolveDateDayAndMonthFormatter(), context.GetDate());
    // An age in the language's own age noun (17歳), its years where it has none.
    RegisterLabel(loader, "AgeLabel", text->ResolvePluralNounFormatter(text->GetAgeNoun()), context.GetAge());
    RegisterLabel(loader, "YearLabel", text->ResolveDateYearFormatter(), context.GetDate());
    RegisterLabel(loader, "LeftLabel", text->ResolveYearLeftFormatter(), context.GetYearsLeft());
    RegisterLabel(loader, "FullDateLabel", text->ResolveDateFullFormatter(), context.GetDate());
}

} // namespace Velmora::MainScene
