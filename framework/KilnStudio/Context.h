#pragma once

// The registrations of one layout loader, and the process-wide stack of the loads in progress.
//
// A context maps names to node factories and to handlers; a lookup it cannot answer goes to its parent
// context. The loading stack holds the context of every load in progress, the innermost last, so that
// readers, which the engine calls without a loader at hand, find the registrations of the current load.
// Main thread only; loads may nest but never run in parallel.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Utils/Factory.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{

class Context
{
public:
    // Called with the node, the handler's name and the argument text (empty when none was given).
    using Handler = std::function<void(kiln::Node* node, std::string_view name, std::string_view argument)>;
    // Makes a new autoreleased node, or null.
    using NodeFactory = Utils::Factory<kiln::Node*>;

    Context() = default;
    explicit Context(std::shared_ptr<Context> parent) : parent_(std::move(parent)) {}

    // Insert or replace the entry of that name (names are case-sensitive).
    void SetFactory(std::string_view name, NodeFactory factory);
    void SetHandler(std::string_view name, Handler handler);

    // The node made by the nearest factory of that name in the chain (autoreleased, or null when none
    // has the name or the factory made nothing). An empty factory throws std::bad_function_call.
    [[nodiscard]] kiln::Node* CreateNode(std::string_view name) const;
    // Runs the nearest handler of that name in the chain; nothing when none has it. An empty handler
    // throws std::bad_function_call.
    void CallHandler(kiln::Node* node, std::string_view name, std::string_view argument) const;
    // The handler names of this context and of those it falls back to, sorted, each once.
    [[nodiscard]] std::vector<std::string> HandlerNames() const;
    // Runs the handlers named in the node's custom property text, in text order, then empties the text
    // (also when the text breaks the grammar, in which case none runs).
    void ApplyHandlers(kiln::Node* node) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
    std::map<std::string, NodeFactory, std::less<>> factories_;
    std::shared_ptr<Context> parent_;
};

// ---- Handler text
// -------------------------------------------------------------------------------------------

// One entry of a handler text; both views point into the parsed text.
struct HandlerEntry
{
    std::string_view name;
    std::string_view argument;
};

// The entries of `name[(argument)]` separated by ";" (one final ";" allowed), or nothing at all when the
// text breaks that grammar. Names are ASCII letters, digits and underscores; an argument runs to the
// parenthesis that closes the opening one, byte for byte.
[[nodiscard]] std::vector<HandlerEntry> ParseHandlerText(std::string_view text);

// ---- Loading stack
// ------------------------------------------------------------------------------------------

void PushContext(std::shared_ptr<Context> context);
// Removes the innermost context; nothing when no load is in progress.
void PopContext();
// The number of loads in progress.
[[nodiscard]] std::size_t LoadingDepth();
// Drops every context above `depth` (a load's guard, when it ends by an exception).
void RestoreLoadingDepth(std::size_t depth);

// CreateNode on the innermost context; null (logged) when no load is in progress.
[[nodiscard]] kiln::Node* CreateRegisteredNode(std::string_view className);
// ApplyHandlers with the innermost context; nothing (logged) when no load is in progress.
void ApplyHandlersInCurrentContext(kiln::Node* node);

} // namespace QethGames::KilnStudio
