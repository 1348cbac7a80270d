// Path look-up of nodes: components separated by "/", each an ECMAScript pattern matched against whole
// names, with the recursive prefix "//" and the parent suffix "/..".

// GCC 12 reports the regular-expression library's own function objects as maybe uninitialized at -O1.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"NODE"};
} // namespace

namespace kiln
{

namespace
{

// The components of a path, compiled once per enumeration.
class PathPatterns
{
public:
    // False (with a log line) when a component is not a valid expression.
    bool compile(std::string_view path)
    {
        std::size_t start = 0;
        while (true)
        {
            const std::size_t slash = path.find('/', start);
            const std::string_view part =
                path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            try
            {
                _patterns.emplace_back(part.begin(), part.end(), std::regex::ECMAScript);
            }
            catch (const std::regex_error&)
            {
                logger.warning("path component \"{}\" is not a valid pattern", part);
                return false;
            }
            if (slash == std::string_view::npos)
            {
                return true;
            }
            start = slash + 1;
        }
    }

    // The relative search from the node with the patterns from `index` on.
    bool search(const Node* node, std::size_t index, const std::function<bool(Node*)>& callback) const
    {
        const bool last = index + 1 == _patterns.size();
        for (Node* child : node->getChildren())
        {
            if (!std::regex_match(child->getName(), _patterns[index]))
            {
                continue;
            }
            if (last ? callback(child) : search(child, index + 1, callback))
            {
                return true;
            }
        }
        return false;
    }

    bool searchRecursively(const Node* node, const std::function<bool(Node*)>& callback) const
    {
        if (search(node, 0, callback))
        {
            return true;
        }
        for (Node* child : node->getChildren())
        {
            if (searchRecursively(child, callback))
            {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::regex> _patterns;
};

} // namespace

void Node::enumerateChildren(std::string_view path, const std::function<bool(Node*)>& callback) const
{
    KILN_CHECK_RETURN(static_cast<bool>(callback), , logger, "enumerateChildren without a callback refused");
    bool recursive = false;
    std::string_view rest = path;
    if (path.size() > 2 && path.substr(0, 2) == "//")
    {
        recursive = true;
        rest.remove_prefix(2);
    }
    bool fromParent = false;
    if (path.size() > 3 && rest.size() >= 3 && rest.substr(rest.size() - 3) == "/..")
    {
        fromParent = true;
        rest.remove_suffix(3);
    }
    const Node* start = fromParent ? _parent : this;
    if (start == nullptr)
    {
        return;
    }
    PathPatterns patterns;
    if (!patterns.compile(rest))
    {
        return;
    }
    if (recursive)
    {
        patterns.searchRecursively(start, callback);
    }
    else
    {
        patterns.search(start, 0, callback);
    }
}

} // namespace kiln
