#pragma once

#include <string_view>

namespace kiln::ui
{

// Whether a rich-text link may be handed to the system to open: an absolute http or https URL (the
// scheme in any case) with something after it, free of white space and control characters. Other links
// (files, scripts, other schemes) reach only a handler the widget was given.
bool isOpenableLink(std::string_view url);

} // namespace kiln::ui
