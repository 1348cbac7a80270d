#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/base/Log.h"
#include "platform/uikit/OpenURL.h"

namespace kiln
{

bool Application::isOpenableURL(std::string_view url)
{
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t schemeLength = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    return std::none_of(url.begin(), url.end(), [](char c)
                        { return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7F; });
}

bool Application::openURL(std::string_view url)
{
    KILN_CHECK_RETURN(isOpenableURL(url), false, "APP: only http and https links are opened, '{}' refused", url);
    KILN_CHECK_RETURN(platform::uikit::openURL(url), false, "APP: the system could not open '{}'", url);
    return true;
}

} // namespace kiln
