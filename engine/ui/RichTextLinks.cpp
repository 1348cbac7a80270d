#include "engine/ui/RichTextLinks.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kiln::ui
{

bool isOpenableLink(std::string_view url)
{
    std::string scheme(url.substr(0, 8));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t length = scheme.rfind("https://", 0) == 0 ? 8 : scheme.rfind("http://", 0) == 0 ? 7 : 0;
    if (length == 0 || url.size() == length)
        return false;
    return std::none_of(url.begin(), url.end(), [](char c)
                        { return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7F; });
}

} // namespace kiln::ui
