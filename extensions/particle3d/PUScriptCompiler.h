#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/Ref.h"
#include "extensions/particle3d/PUScriptParser.h"

namespace kiln
{

enum class PUAbstractNodeKind : int
{
    Atom = 1,
    Object = 2,
    Property = 3,
};

class PUAbstractNode;
using PUAbstractNodeList = std::vector<std::unique_ptr<PUAbstractNode>>;

// A node of the tree the translators read: an object (class word, name, header values and a block), a
// property (keyword and values) or an atom (one word). Every node owns the nodes of its lists.
class PUAbstractNode
{
public:
    explicit PUAbstractNode(PUAbstractNodeKind kind) : type(kind) {}
    PUAbstractNode(const PUAbstractNode&) = delete;
    PUAbstractNode& operator=(const PUAbstractNode&) = delete;
    virtual ~PUAbstractNode() = default;

    // A deep copy with the same parent.
    virtual std::unique_ptr<PUAbstractNode> clone() const = 0;
    virtual const std::string& getValue() const = 0;

    const std::string& getFile() const;

    std::shared_ptr<const std::string> file;
    std::uint32_t line = 0;
    PUAbstractNodeKind type;
    PUAbstractNode* parent = nullptr;
    // The object translation built from this node, while a translation runs; not owned.
    Ref* context = nullptr;
};

class PUAtomAbstractNode : public PUAbstractNode
{
public:
    PUAtomAbstractNode() : PUAbstractNode(PUAbstractNodeKind::Atom) {}
    std::unique_ptr<PUAbstractNode> clone() const override;
    const std::string& getValue() const override { return value; }

    std::string value;
};

class PUObjectAbstractNode : public PUAbstractNode
{
public:
    PUObjectAbstractNode() : PUAbstractNode(PUAbstractNodeKind::Object) {}
    std::unique_ptr<PUAbstractNode> clone() const override;
    const std::string& getValue() const override { return cls; }

    // The second header word when it is a plain word.
    std::string name;
    // The first header word ("system", "technique", "emitter", ...).
    std::string cls;
    // The header items after the name, before the brace.
    std::vector<std::unique_ptr<PUAtomAbstractNode>> values;
    PUAbstractNodeList children;
};

class PUPropertyAbstractNode : public PUAbstractNode
{
public:
    PUPropertyAbstractNode() : PUAbstractNode(PUAbstractNodeKind::Property) {}
    std::unique_ptr<PUAbstractNode> clone() const override;
    const std::string& getValue() const override { return name; }

    std::string name;
    // Atoms, or a nested property for an item that had children of its own.
    PUAbstractNodeList values;
};

// The folder beside a script's folder: the path's folder cut at its last "/" (the slash kept), then
// `folder`; just `folder` when the path or its folder has no "/". "a/b/scripts/x.pu" gives "a/b/<folder>".
std::string puSiblingFolder(std::string_view scriptPath, std::string_view folder);

// Compiles particle and material script files into abstract trees and keeps each tree for the rest of
// the process, by path (compared exactly). A file that gives no nodes is not kept and is read again next
// time. Variables, imports and base objects are not resolved: they stay ordinary properties and atoms.
// One process-wide instance; main thread only.
class PUScriptCompiler
{
public:
    static PUScriptCompiler* getInstance();

    PUScriptCompiler(const PUScriptCompiler&) = delete;
    PUScriptCompiler& operator=(const PUScriptCompiler&) = delete;
    ~PUScriptCompiler();

    // The top-level nodes of the file (read through the file utilities' search paths), or null when it
    // cannot be read or gives none. `firstCompile` is false when the tree came from the cache. The list
    // stays valid until the process ends.
    const PUAbstractNodeList* compile(const std::string& file, bool& firstCompile);

    // Converts a concrete tree into the abstract list (no caching).
    static PUAbstractNodeList convert(const PUSyntaxNodeList& nodes);

private:
    PUScriptCompiler() = default;

    tsl::robin_map<std::string, std::unique_ptr<PUAbstractNodeList>> _compiledScripts;
};

} // namespace kiln
