#include "engine/platform/DataPath.h"

#include <vector>

namespace kiln
{

namespace
{
// Appends the steps of the path to `steps`, folding "." and ".."; false when a ".." finds nothing above
// `floor` steps to fold. With `keepLeadingUp` a ".." with nothing to fold is kept as a step.
bool foldSteps(std::string_view path, std::size_t floor, std::vector<std::string_view>& steps,
               bool keepLeadingUp = false)
{
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view step = path.substr(start, end - start);
        if (step == ".." && (steps.size() <= floor || steps.back() == ".."))
        {
            if (!keepLeadingUp)
                return false;
            steps.push_back(step);
        }
        else if (step == "..")
        {
            steps.pop_back();
        }
        else if (!step.empty() && step != ".")
        {
            steps.push_back(step);
        }
        start = end + 1;
    }
    return true;
}
} // namespace

std::string_view folderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string joinDataPath(std::string_view folder, std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return {};
    // The name must end in a file's name, not in a folder step.
    const std::string_view last = name.substr(name.rfind('/') + 1);
    if (last.empty() || last == "." || last == "..")
        return {};
    const bool absolute = !folder.empty() && folder.front() == '/';
    std::vector<std::string_view> steps;
    (void)foldSteps(folder, 0, steps, true);
    // A folder outside the root (absolute, or above the root) is the floor itself.
    const bool outside = absolute || (!steps.empty() && steps.front() == "..");
    const std::size_t floor = outside ? steps.size() : 0;
    if (!foldSteps(name, floor, steps) || steps.size() <= floor)
        return {};
    std::string joined = absolute ? "/" : "";
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        if (i > 0)
            joined += '/';
        joined += steps[i];
    }
    return joined;
}

} // namespace kiln
