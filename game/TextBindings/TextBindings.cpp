/*
 * Connects layout loading to the loaded language. BindNodeLoader gives a loader two process-wide
 * readers, which pick a node's font as it is created, and three handlers, which fill a label from
 * an argument string. The readers reach the language through a weak reference to a context, while
 * the handlers own a share of the localization. Fonts therefore work without a context, but the
 * handlers are registered only when there is one.
 */
#include "game/TextBindings/TextBindings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Strings.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"
#include "game/TextBindings/TextReaders.h"

namespace
{
constexpr kiln::Logger logger{"TEXT"};
} // namespace

namespace Velmora::Text
{

namespace
{

// The first two pieces of "first,second", or nothing without a ",".
std::optional<std::pair<std::string_view, std::string_view>> SplitPair(std::string_view argument)
{
    QethGames::Text::SplitIterator piece(argument, ',');
    // Taken before the iterator moves on. Both pieces are views into `argument`, and a third is
    // ignored: "a,2,x" gives "a" and "2".
    const std::string_view first = *piece;
    if (++piece == QethGames::Text::SplitIterator())
        return std::nullopt;
    return std::pair{first, *piece};
}

} // namespace

void Localize(kiln::ui::Text* node, const Localization& localization, std::string_view argument)
{
    // The key stands in only when Find returns no value; a text found empty is shown empty.
    const std::string_view text = localization.Find(argument).value_or(argument);
    node->setString(std::string(text));
}

void LocalizeList(kiln::ui::Text* node, const Localization& localization, std::string_view argument)
{
    const auto pieces = SplitPair(argument);
    if (!pieces)
        return;
    const std::vector<std::string_view> texts = localization.GetStringArray(pieces->first);
    const int index = KilnStudio::ParseIntArgument(pieces->second);
    // With three texts, index 2 sets the last one, and 3 or -1 leaves the label alone; an empty
    // array refuses even 0.
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
        return;
    node->setString(std::string(texts[static_cast<std::size_t>(index)]));
}

void LocalizeGlossary(kiln::ui::Text* node, const Localization& localization, std::string_view argument)
{
    const auto pieces = SplitPair(argument);
    if (!pieces)
        return;
    // Held in a local so that it outlives the view Find returns. Unlike in LocalizeList, a failed
    // lookup still sets the label, to an empty text.
    const TextDictionary dictionary = localization.GetMap(pieces->first);
    node->setString(std::string(Find(dictionary, pieces->second)));
}

} // namespace Velmora::Text

namespace Velmora
{

namespace
{

constexpr std::string_view kTextClass = "Text";
constexpr std::string_view kTextFieldClass = "TextField";

// The two readers of the process, made by the first binding with its context, which they follow while it
// lives; once it is gone, a later binding's context takes its place (a second game started in the same
// process: the scripted player's next run), and without one the nodes get the English fonts.
struct TextReaders
{
    explicit TextReaders(const std::shared_ptr<TextContext>& context)
        : source(std::make_shared<std::weak_ptr<TextContext>>(context))
    {
        // The lambda shares `source` instead of copying the weak pointer, so a context set later
        // by Follow reaches readers already made. Being weak, the pointer does not keep the
        // context alive for as long as the readers exist.
        KilnStudio::LanguageFunction language = [followed = source](std::string_view) -> std::string
        {
            const std::shared_ptr<TextContext> alive = followed->lock();
            return alive != nullptr ? alive->GetLoadedLanguage() : std::string("en");
        };
        text = kiln::RefPtr<KilnStudio::TextReader>::adopt(
            new KilnStudio::TextReader(std::string(kTextClass), language, &LanguageFonts));
        textField = kiln::RefPtr<KilnStudio::TextFieldReader>::adopt(
            new KilnStudio::TextFieldReader(std::string(kTextFieldClass), language, &LanguageFonts));
    }

    // Follows a context when the one followed is gone. Main thread only.
    void Follow(const std::shared_ptr<TextContext>& context) const
    {
        // A weak pointer made from a null context counts as expired, so readers first made without
        // a context take the first real one. A context still alive is not displaced.
        if (context != nullptr && source->expired())
            *source = context;
    }

    std::shared_ptr<std::weak_ptr<TextContext>> source;
    kiln::RefPtr<KilnStudio::TextReader> text;
    kiln::RefPtr<KilnStudio::TextFieldReader> textField;
};

using TextHandler = void (*)(kiln::ui::Text*, const Text::Localization&, std::string_view);

void RegisterTextHandler(QethGames::KilnStudio::NodeLoader& loader, std::string_view name,
                         TextHandler handler, std::shared_ptr<Text::Localization> localization)
{
    // The handler owns a share of the localization, so it stays usable after the context is gone.
    // The pointer is dereferenced unchecked and must not be null.
    loader.RegisterHandler<kiln::ui::Text>(
        name, [handler, localization = std::move(localization)](kiln::ui::Text* node, std::string_view,
                                                                std::string_view argument)
        { handler(node, *localization, argument); });
}

} // namespace

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
TextContext::BindNodeLoader(std::shared_ptr<TextContext> context,
                            std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    // Stands ahead of the static below, so a call without a loader neither creates the readers nor
    // changes the context they follow.
    KILN_CHECK_RETURN(loader != nullptr, loader, logger, "no loader to bind the texts to");
    static const TextReaders readers(context);
    readers.Follow(context);
    using QethGames::KilnStudio::StandardCreation;
    using Factory = QethGames::KilnStudio::Context::NodeFactory;
    // The lambdas hand out raw pointers, which stay valid because the static `readers` holds its
    // references until the process ends.
    loader->RegisterFactoryWithReader(kTextClass, Factory(StandardCreation<kiln::ui::Text>()),
                                      [reader = readers.text.get()]() -> kiln::Ref* { return reader; });
    loader->RegisterFactoryWithReader(kTextFieldClass, Factory(StandardCreation<kiln::ui::TextField>()),
                                      [reader = readers.textField.get()]() -> kiln::Ref* { return reader; });
    // Checked after the readers are registered, so that a loader bound without a context still
    // creates nodes with a language's fonts.
    KILN_CHECK_RETURN(context != nullptr, loader, logger,
                      "no text context: the localization handlers are not bound");
    const std::shared_ptr<Text::Localization> localization = context->GetLocalization();
    RegisterTextHandler(*loader, Text::LocalizeHandler, &Text::Localize, localization);
    RegisterTextHandler(*loader, Text::LocalizeListHandler, &Text::LocalizeList, localization);
    RegisterTextHandler(*loader, Text::LocalizeGlossaryHandler, &Text::LocalizeGlossary, localization);
    return loader;
}

} // namespace Velmora
