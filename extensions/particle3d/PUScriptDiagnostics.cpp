/*
 * Passes the text's exact bytes to standard output, needing no terminating null.
 */
#include "extensions/particle3d/PUScriptDiagnostics.h"

#include <cstdio>

namespace kiln
{

void printScriptDiagnostic(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace kiln
