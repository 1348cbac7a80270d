/*
 * Supplies the texts and number format for the rows of the wishes page. ApplicationContext fills
 * the composer with functions that look texts up when called, and ItemsComposer turns their
 * results into rows. A function that was never set yields an empty message, so a row can still be
 * made.
 */
#include "game/WishesScene/ApplicationContext.h"

#include "engine/ui/Widget.h"
#include "framework/Text/Format.h"
#include "game/Kiln/NodeCache.h"
#include "game/Text/AlertComposer.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora::WishesScene
{

Item ItemsComposer::CreateWarning(CategorySet missing, int months) const
{
    return Item{std::nullopt, true, warningText ? warningText(missing, months) : std::string()};
}

Item ItemsComposer::CreateWish(std::string_view name, int value) const
{
    return Item{value, false, wishText ? wishText(name) : std::string()};
}

ApplicationContext::ApplicationContext(const std::shared_ptr<TextContext>& text)
    : composer(std::make_shared<ItemsComposer>())
{
    // A weak pointer, so the functions stored in the composer do not keep the text context alive.
    const std::weak_ptr<TextContext> weak = text;
    composer->wishText = [weak](std::string_view name)
    {
        if (const std::shared_ptr<TextContext> locked = weak.lock())
            return std::string(Text::Find(locked->GetLocalization()->GetMap("Wishes"), name));
        return std::string();
    };
    composer->warningText = [weak](CategorySet missing, int months)
    {
        const std::shared_ptr<TextContext> locked = weak.lock();
        if (locked == nullptr)
            return std::string();
        // Calling an empty std::function throws bad_function_call; that case becomes an empty
        // message, while other exceptions pass through.
        try
        {
            return locked->GetAlertComposer()->ComposeJobAlert(missing, months).Text;
        }
        catch (const std::bad_function_call&)
        {
            return std::string();
        }
    };
    // The pattern is parsed once and shared by all copies of the function; 5 prints as "x5".
    valueFormatter = [pattern = std::make_shared<const QethGames::Text::Format::Parsed>("x$0")](int value)
    { return pattern->Print(value); };
}

namespace
{

// Gives a plain function the Print member through which the formatter is used.
struct ValuePrinter
{
    std::function<std::string(int)> format;
    std::string Print(int value) const { return format(value); }
};

} // namespace

QethGames::Text::Formatter<int> ApplicationContext::GetValueFormatter() const
{
    // Wrapping an unset function would only throw later, at the first Print.
    if (!valueFormatter)
        return {};
    return QethGames::Text::Formatter<int>(ValuePrinter{valueFormatter});
}

// Each play-through context makes its own three caches, so job, odd and even rows are pooled
// apart.
GameContext::GameContext(std::shared_ptr<ApplicationContext> application)
    : jobPool(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      oddPool(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      evenPool(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      applicationContext(std::move(application), "WishesScene", "application")
{
}

} // namespace Velmora::WishesScene
