// Atomic whole-file replacement under the file layer's writes, through the writable folder's helper.
#include "engine/platform/AtomicFile.h"

#include "engine/base/Log.h"
#include "platform/filesystem/WritableFile.h"

#include <string>

namespace
{
constexpr kiln::Logger logger{"FILE"};
} // namespace

namespace kiln
{

bool replaceFileAtomically(std::string_view path, const unsigned char* bytes, std::size_t size)
{
    return platform::filesystem::replaceFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes), size),
        [](bool error, const std::string& line)
        {
            if (error)
                logger.error("{}", line);
            else
                logger.warning("{}", line);
        },
        true);
}

} // namespace kiln
