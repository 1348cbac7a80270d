#pragma once

#include <string_view>

namespace kiln
{

// Writes a script diagnostic to standard output exactly as given (the texts and their line breaks are
// fixed by the script format's readers) and flushes it.
void printScriptDiagnostic(std::string_view text);

} // namespace kiln
