/*
 * Reads a script file into a tree of abstract nodes and keeps the finished tree in a map under its
 * path. On a cache miss the text passes through the tokenizer and the syntax parser, and the
 * resulting concrete nodes go to a recursive converter that picks the abstract form by the shape
 * of each node's children. Parent links are raw pointers into heap nodes owned by the lists above
 * them, so cloning has to set them again for each copied child.
 */
#include "extensions/particle3d/PUScriptCompiler.h"

#include "engine/platform/FileUtils.h"

namespace kiln
{

namespace
{

// Has static storage, so getFile can return a reference to it when a node carries no file.
const std::string kNoFile;

// Copies what the node kinds share. The file string is shared rather than duplicated, and context
// is left null unless the caller copies it. The parent is still the source's, so a clone placed
// under a copied node needs its parent replaced.
template <typename Node> std::unique_ptr<Node> cloneBase(const PUAbstractNode& source)
{
    auto node = std::make_unique<Node>();
    node->file = source.file;
    node->line = source.line;
    node->parent = source.parent;
    return node;
}

// Converts concrete nodes into abstract ones, appending each where its enclosing node keeps its items.
class Converter
{
public:
    explicit Converter(PUAbstractNodeList& output) : _output(output) {}

    // The shape of the children decides the result: none gives an atom, a closing pair of left and
    // right brace gives an object, and anything else a property. A keyword without values
    // therefore becomes an atom, not an empty property.
    void visit(const PUSyntaxNode& node)
    {
        std::unique_ptr<PUAbstractNode> converted;
        const std::size_t count = node.children.size();
        if (count == 0)
        {
            auto atom = std::make_unique<PUAtomAbstractNode>();
            atom->value = node.text;
            converted = std::move(atom);
        }
        else if (count >= 2 && node.children[count - 1]->kind == PUSyntaxNodeKind::RightBrace &&
                 node.children[count - 2]->kind == PUSyntaxNodeKind::LeftBrace)
        {
            converted = object(node);
        }
        else
        {
            auto property = std::make_unique<PUPropertyAbstractNode>();
            property->name = node.text;
            // The enclosing node is held on the call stack while the children are visited. It must
            // be restored before place and append run, or the property would become its own parent
            // and be added to itself.
            PUAbstractNode* outer = _current;
            _current = property.get();
            for (const auto& child : node.children)
                visit(*child);
            _current = outer;
            converted = std::move(property);
        }
        place(*converted, node);
        append(std::move(converted));
    }

private:
    void place(PUAbstractNode& target, const PUSyntaxNode& node) const
    {
        target.file = node.file;
        target.line = node.line;
        target.parent = _current;
    }

    std::unique_ptr<PUAbstractNode> object(const PUSyntaxNode& node)
    {
        auto result = std::make_unique<PUObjectAbstractNode>();
        result->cls = node.text;
        place(*result, node);
        // Index of the left brace, whose own children are the block's contents. For "emitter Box
        // fast { }" the children are Box, fast and the two braces, so brace is 2: Box becomes the
        // name and fast the single header value.
        const std::size_t brace = node.children.size() - 2;
        std::size_t item = 0;
        if (brace > 0 && node.children[0]->kind == PUSyntaxNodeKind::Word)
        {
            result->name = node.children[0]->text;
            item = 1;
        }
        for (; item < brace && node.children[item]->kind != PUSyntaxNodeKind::LeftBrace; ++item)
        {
            const PUSyntaxNode& header = *node.children[item];
            auto atom = std::make_unique<PUAtomAbstractNode>();
            atom->value = header.text;
            atom->file = header.file;
            atom->line = header.line;
            atom->parent = result.get();
            result->values.push_back(std::move(atom));
        }
        PUAbstractNode* outer = _current;
        _current = result.get();
        for (const auto& child : node.children[brace]->children)
            visit(*child);
        _current = outer;
        return result;
    }

    void append(std::unique_ptr<PUAbstractNode> node)
    {
        // No current node means top level. Only properties and objects are ever made current,
        // which is what makes the final cast to an object valid.
        if (_current == nullptr)
            _output.push_back(std::move(node));
        else if (_current->type == PUAbstractNodeKind::Property)
            static_cast<PUPropertyAbstractNode*>(_current)->values.push_back(std::move(node));
        else
            static_cast<PUObjectAbstractNode*>(_current)->children.push_back(std::move(node));
    }

    PUAbstractNodeList& _output;
    PUAbstractNode* _current = nullptr;
};

} // namespace

std::string puSiblingFolder(std::string_view scriptPath, std::string_view folder)
{
    const std::size_t fileSlash = scriptPath.rfind('/');
    if (fileSlash == std::string_view::npos)
        return std::string(folder);
    const std::string_view directory = scriptPath.substr(0, fileSlash);
    const std::size_t directorySlash = directory.rfind('/');
    // With "scripts/x.pu" the directory is "scripts", which has no slash left, so the folder is
    // returned alone.
    if (directorySlash == std::string_view::npos)
        return std::string(folder);
    std::string result(directory.substr(0, directorySlash + 1));
    result += folder;
    return result;
}

const std::string& PUAbstractNode::getFile() const
{
    return file ? *file : kNoFile;
}

std::unique_ptr<PUAbstractNode> PUAtomAbstractNode::clone() const
{
    auto node = cloneBase<PUAtomAbstractNode>(*this);
    node->value = value;
    return node;
}

std::unique_ptr<PUAbstractNode> PUObjectAbstractNode::clone() const
{
    auto node = cloneBase<PUObjectAbstractNode>(*this);
    node->name = name;
    node->cls = cls;
    node->context = context;
    for (const auto& child : children)
    {
        auto copy = child->clone();
        copy->parent = node.get();
        node->children.push_back(std::move(copy));
    }
    for (const auto& value : values)
    {
        // Built directly instead of through clone, which returns a base pointer that could not go
        // into this list of atoms.
        auto copy = cloneBase<PUAtomAbstractNode>(*value);
        copy->value = value->value;
        copy->parent = node.get();
        node->values.push_back(std::move(copy));
    }
    return node;
}

std::unique_ptr<PUAbstractNode> PUPropertyAbstractNode::clone() const
{
    auto node = cloneBase<PUPropertyAbstractNode>(*this);
    node->name = name;
    for (const auto& value : values)
    {
        auto copy = value->clone();
        copy->parent = node.get();
        node->values.push_back(std::move(copy));
    }
    return node;
}

PUScriptCompiler* PUScriptCompiler::getInstance()
{
    static PUScriptCompiler compiler;
    return &compiler;
}

PUScriptCompiler::~PUScriptCompiler() = default;

PUAbstractNodeList PUScriptCompiler::convert(const PUSyntaxNodeList& nodes)
{
    PUAbstractNodeList output;
    Converter converter(output);
    for (const auto& node : nodes)
        converter.visit(*node);
    return output;
}

const PUAbstractNodeList* PUScriptCompiler::compile(const std::string& file, bool& firstCompile)
{
    if (const auto cached = _compiledScripts.find(file); cached != _compiledScripts.end())
    {
        firstCompile = false;
        return cached->second.get();
    }
    firstCompile = true;
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    PUTokenList tokens;
    PUScriptTokenizer::tokenize(text.data(), text.size(), file, tokens);
    PUSyntaxNodeList concrete;
    PUScriptSyntaxParser::parse(concrete, tokens);
    if (concrete.empty())
        return nullptr;
    auto list = std::make_unique<PUAbstractNodeList>(convert(concrete));
    if (list->empty())
        return nullptr;
    if (_compiledScripts.empty())
        _compiledScripts.max_load_factor(0.5f);
    // The map owns each list through a pointer, so a later insertion may move the entry but not
    // the list itself, and pointers handed out earlier stay valid.
    auto& stored = _compiledScripts[file];
    stored = std::move(list);
    return stored.get();
}

} // namespace kiln
