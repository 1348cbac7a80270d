#pragma once

#include <cstddef>
#include <string_view>

namespace kiln
{

// Replaces the file at `path` with `size` bytes, whole or not at all. The bytes go to an exclusive
// temporary file beside the file replaced ("<name>.tmp.<pid>.<n>"), are written and checked, flushed to
// disk and renamed over it; the folder is then synced so that the rename lasts. A symbolic link at the
// path is followed to the file it names, which is replaced in its own folder, so the link stays.
// A new file gets mode 0600 under the umask; a replaced one keeps its read and write bits and never
// has an execute bit. Temporaries of the same file left by a writer that was killed are removed first.
// Returns false, logs why and leaves the file as it was when anything fails (the temporary is
// removed). Any thread may call it.
[[nodiscard]] bool replaceFileAtomically(std::string_view path, const unsigned char* bytes, std::size_t size);

} // namespace kiln
