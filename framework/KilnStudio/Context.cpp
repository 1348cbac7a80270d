/*
 * Resolves names found in layouts to node factories and handlers, and runs the handler calls
 * written in a node's custom property. Lookups climb from a context through its parents and stop
 * at the first match, so an inner registration hides an outer one. The text is parsed as a whole
 * before the first handler runs. The free functions at the end share one stack: a load pushes its
 * context, code running during the load uses the top entry, and a pop or a return to a saved depth
 * removes it.
 */
#include "framework/KilnStudio/Context.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"

namespace
{
constexpr kiln::Logger logger{"LOADER"};
} // namespace

namespace QethGames::KilnStudio
{

namespace
{
std::vector<std::shared_ptr<Context>>& LoadingStack()
{
    // Built on first use, so it does not depend on the order of static initialisation.
    static std::vector<std::shared_ptr<Context>> stack;
    return stack;
}

bool IsWhitespace(char c)
{
    // Direct comparisons keep the result independent of the locale; bytes outside ASCII never
    // match.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

kilnstudio::ComExtensionData* ExtensionDataOf(kiln::Node* node)
{
    // A missing component and one of another type both come out as null.
    return dynamic_cast<kilnstudio::ComExtensionData*>(
        node->getComponent(kilnstudio::ComExtensionData::Name));
}
} // namespace

// ---- Registrations
// ------------------------------------------------------------------------------------------

void Context::SetFactory(std::string_view name, NodeFactory factory)
{
    // The map's transparent comparator accepts the view directly; a std::string is built for a new
    // entry only.
    if (auto found = factories_.find(name); found != factories_.end())
        found->second = std::move(factory);
    else
        factories_.emplace(std::string(name), std::move(factory));
}

void Context::SetHandler(std::string_view name, Handler handler)
{
    if (auto found = handlers_.find(name); found != handlers_.end())
        found->second = std::move(handler);
    else
        handlers_.emplace(std::string(name), std::move(handler));
}

kiln::Node* Context::CreateNode(std::string_view name) const
{
    for (const Context* context = this; context != nullptr; context = context->parent_.get())
    {
        if (auto found = context->factories_.find(name); found != context->factories_.end())
            return found->second.Create();
    }
    return nullptr;
}

void Context::CallHandler(kiln::Node* node, std::string_view name, std::string_view argument) const
{
    for (const Context* context = this; context != nullptr; context = context->parent_.get())
    {
        if (auto found = context->handlers_.find(name); found != context->handlers_.end())
        {
            found->second(node, name, argument);
            return;
        }
    }
}

std::vector<std::string> Context::HandlerNames() const
{
    std::vector<std::string> names;
    for (const Context* context = this; context != nullptr; context = context->parent_.get())
        for (const auto& [name, handler] : context->handlers_)
            names.push_back(name);
    // Sorting brings equal names together, as std::unique needs: "open", "close", "open" ends as
    // "close", "open".
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void Context::ApplyHandlers(kiln::Node* node) const
{
    if (node == nullptr)
        return;
    kilnstudio::ComExtensionData* data = ExtensionDataOf(node);
    if (data == nullptr)
        return;
    // A copy, because the entries are views into it and a handler may change or replace the
    // component while they are in use.
    const std::string text = data->getCustomProperty();
    if (text.empty())
        return;
    const std::vector<HandlerEntry> entries = ParseHandlerText(text);
    if (entries.empty())
        logger.warning("handlers of node \"{}\" refused: \"{}\" is not a handler list", node->getName(),
                       text);
    // A name without a handler is skipped silently, and the entries after it still run.
    for (const HandlerEntry& entry : entries)
        CallHandler(node, entry.name, entry.argument);
    // Looked up again: a handler may have replaced the component.
    if (kilnstudio::ComExtensionData* after = ExtensionDataOf(node))
        after->setCustomProperty("");
}

// ---- Handler text
// -------------------------------------------------------------------------------------------

std::vector<HandlerEntry> ParseHandlerText(std::string_view text)
{
    std::vector<HandlerEntry> entries;
    // An upper bound, since semicolons inside arguments count too: "a(x;y);b" reserves 3 and
    // yields 2.
    entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1);
    const std::size_t size = text.size();
    std::size_t at = 0;
    auto skipWhitespace = [&]
    {
        while (at < size && IsWhitespace(text[at]))
            ++at;
    };
    while (true)
    {
        skipWhitespace();
        const std::size_t nameStart = at;
        while (at < size && IsNameByte(text[at]))
            ++at;
        // Every entry needs a name, so an empty text, ";a" and "a;;b" are refused, along with
        // entries already read.
        if (at == nameStart)
            return {};
        // The argument starts empty, so "a" and "a()" give the same result.
        HandlerEntry entry{text.substr(nameStart, at - nameStart), {}};
        skipWhitespace();
        if (at < size && text[at] == '(')
        {
            // Starts behind the opening parenthesis at depth 1; the argument ends where the depth
            // returns to 0, so inner pairs belong to it.
            const std::size_t argumentStart = ++at;
            int depth = 1;
            for (; at < size && depth > 0; ++at)
            {
                if (text[at] == '(')
                    ++depth;
                else if (text[at] == ')')
                    --depth;
            }
            if (depth > 0)
                return {};
            // `at` is now one past the closing parenthesis: for "f(a(b)c)" the argument starts at
            // 2 and `at` is 8, so the length is 5 and the view is "a(b)c".
            entry.argument = text.substr(argumentStart, at - 1 - argumentStart);
            skipWhitespace();
        }
        entries.push_back(entry);
        if (at == size)
            return entries;
        if (text[at] != ';')
            return {};
        // The list ends here only if nothing follows the semicolon: "a;" is accepted, but in "a; "
        // the next round finds no name and refuses the text.
        if (++at == size)
            return entries;
    }
}

// ---- Loading stack
// ------------------------------------------------------------------------------------------

void PushContext(std::shared_ptr<Context> context)
{
    LoadingStack().push_back(std::move(context));
}

void PopContext()
{
    if (!LoadingStack().empty())
        LoadingStack().pop_back();
}

std::size_t LoadingDepth()
{
    return LoadingStack().size();
}

void RestoreLoadingDepth(std::size_t depth)
{
    // Only ever shrinks, because resize with a larger depth would add null contexts. With depth 1
    // and three entries, the two innermost go.
    if (LoadingStack().size() > depth)
        LoadingStack().resize(depth);
}

kiln::Node* CreateRegisteredNode(std::string_view className)
{
    const auto& stack = LoadingStack();
    // A null context on top is refused in the same way as an empty stack.
    KILN_CHECK_RETURN(!stack.empty() && stack.back() != nullptr, nullptr, logger,
                      "\"{}\" not created: no layout is being loaded", className);
    return stack.back()->CreateNode(className);
}

void ApplyHandlersInCurrentContext(kiln::Node* node)
{
    const auto& stack = LoadingStack();
    KILN_CHECK_RETURN(!stack.empty() && stack.back() != nullptr, , logger,
                      "handlers not applied: no layout is being loaded");
    stack.back()->ApplyHandlers(node);
}

} // namespace QethGames::KilnStudio
