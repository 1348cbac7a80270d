#pragma once

// The framework's node readers: each stands in front of an engine reader, creates its node through the
// factory registered under its name in the current load (`CreateRegisteredNode`), and lets the engine
// reader apply the file's options to whatever the factory made. One reader object per reader name serves
// every file of the process; readers are engine reference-counted objects. Main thread only.

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "framework/KilnStudio/Context.h"

namespace QethGames::KilnStudio
{

// The engine reader R with node creation through the registered factory of `name`.
template <class R> class Reader : public R
{
public:
    explicit Reader(std::string name) : name_(std::move(name)) {}
    ~Reader() override = default;

    // The factory's node with the file's options applied by R, or null when no factory of the name made
    // one (the engine then leaves the node and its subtree out).
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override
    {
        kiln::Node* node = CreateRegisteredNode(name_);
        if (node != nullptr)
            R::applyOptions(node, options);
        return node;
    }

    const std::string& GetName() const { return name_; }

private:
    std::string name_;
};

// The reader of every registered name without an engine reader of its own, "Node" among them: plain node
// options, then the node's layout component and its handlers, while it has no parent and no children.
class RootNodeReader : public Reader<kilnstudio::NodeReader>
{
public:
    using Reader::Reader;

    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

// Text fields: the colour the file gives the node becomes the colour of the field's text, and the node
// itself is left white. A node that is not a text field keeps the options only (logged).
class TextFieldReader : public Reader<kilnstudio::TextFieldReader>
{
public:
    using Reader::Reader;

    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

// Makes a new reader for a name; it holds one reference for the caller. Null when allocation fails.
using ReaderCreator = std::function<kiln::Ref*(std::string_view name)>;

// The creation function of the framework reader class R (a wrapper or a class derived from one).
template <class R> ReaderCreator ReaderFactory()
{
    return [](std::string_view name) -> kiln::Ref* { return new (std::nothrow) R(std::string(name)); };
}

// A new reader for the name (one reference for the caller): the framework's reader of the engine class
// of that name, or a root node reader for any other name. Null when allocation fails.
[[nodiscard]] kiln::Ref* CreateReader(std::string_view name);

} // namespace QethGames::KilnStudio
