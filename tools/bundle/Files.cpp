/*
 * Reads and writes whole files as byte strings and turns failures to open, read or write into a
 * BundleError. Writing goes through a ".part" file beside the target that is renamed once
 * complete, so readers of the final path don't meet a half-written file.
 */
#include "tools/bundle/Files.h"

#include <fstream>

#include "tools/bundle/BundleError.h"

namespace Velmora::Bundle
{

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw BundleError("cannot read " + path.string());
    const std::streamoff size = in.tellg();
    std::string bytes;
    if (size > 0)
    {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
    }
    else // a file whose size is not known in advance, as those of /proc
    {
        in.clear();
        in.seekg(0);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad() || (size > 0 && in.gcount() != size))
        throw BundleError("cannot read " + path.string());
    return bytes;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code error;
    // A failure here isn't reported by itself; opening the file below then fails and raises the
    // error.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after the close, since buffered bytes may fail to reach the disk until then.
        if (!out)
            throw BundleError("cannot write " + path.string());
    }
    std::filesystem::rename(partial, path, error);
    if (error)
        throw BundleError("cannot write " + path.string() + ": " + error.message());
}

} // namespace Velmora::Bundle
