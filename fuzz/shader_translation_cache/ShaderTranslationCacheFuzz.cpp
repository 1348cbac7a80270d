// Reads arbitrary bytes as a shader translation cache's entry, then builds the stage through the cache.
// The first byte chooses: bit 0 clear, the rest is the entry's file as it stands; set, the rest is a
// translation kept whole (with its header and checksum). Bit 1 chooses the fragment stage. What the cache
// finds is what it would have written, to the byte; a stage built through it always has its function, from
// the kept text or from the source translated again; and afterwards the entry is found and compiles as it
// is, without a second translation.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"
#include "engine/renderer/backend/metal/ShaderTranslationCache.h"
#include "platform/metal/Metal.h"

namespace
{

constexpr const char* kVertexSource = "attribute vec4 a_position;\n"
                                      "attribute vec2 a_texCoord;\n"
                                      "uniform mat4 u_MVPMatrix;\n"
                                      "varying vec2 v_texCoord;\n"
                                      "void main() { gl_Position = u_MVPMatrix * a_position; "
                                      "v_texCoord = a_texCoord; }\n";
constexpr const char* kFragmentSource = "#define METAL\n"
                                        "precision mediump float;\n"
                                        "uniform sampler2D u_tex0;\n"
                                        "uniform vec4 u_textColor;\n"
                                        "varying vec2 v_texCoord;\n"
                                        "void main() { gl_FragColor = texture2D(u_tex0, v_texCoord) * "
                                        "u_textColor; }\n";

// A folder of this process's own, in memory where the system has such a folder (entries are synced).
const std::filesystem::path& folder()
{
    static const std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("velmora-shader-cache-fuzz-" + std::to_string(::getpid()));
    return path;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using kiln::backend::ShaderModuleMTL;
    using kiln::backend::ShaderStage;
    using kiln::backend::ShaderTranslationCache;
    if (size == 0)
        return 0;
    kiln::ScopedLogCapture quiet;
    const bool keptWhole = (data[0] & 1) != 0;
    const ShaderStage stage = (data[0] & 2) != 0 ? ShaderStage::FRAGMENT : ShaderStage::VERTEX;
    const std::string source = stage == ShaderStage::VERTEX ? kVertexSource : kFragmentSource;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    const ShaderTranslationCache cache((folder() / "entries").string());
    const std::string path = cache.pathFor(stage, source);
    if (keptWhole)
    {
        if (!cache.store(stage, source, bytes))
            std::abort();
    }
    else
    {
        std::filesystem::create_directories(cache.folder(), ignored);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    }

    const std::optional<std::string> found = cache.find(stage, source);
    if (keptWhole && found != bytes)
        std::abort();
    if (found)
    {
        const ShaderTranslationCache again((folder() / "again").string());
        if (!again.store(stage, source, *found) || contents(again.pathFor(stage, source)) != contents(path))
            std::abort();
    }

    // A miss translates as without a cache; only what the reader gave is built.
    if (found)
    {
        const std::shared_ptr<platform::metal::Device> device = platform::metal::createRecordingDevice();
        const ShaderModuleMTL module(device, stage, source, &cache);
        if (!module.getMTLFunction() || !cache.find(stage, source))
            std::abort();
        quiet.clear();
        const ShaderModuleMTL next(device, stage, source, &cache);
        if (!next.getMTLFunction() || quiet.contains("SHADER: a kept translation"))
            std::abort();
    }
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
