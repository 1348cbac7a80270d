// Feeds arbitrary bytes to the ".fnt" readers: the text reader, the binary reader (with and without the
// magic) and the dispatching parse; every character of the set must have its definition.
#include "engine/2d/FontFNT.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
void check(const kiln::BMFontConfiguration& config)
{
    for (std::uint32_t id : config.getCharacterSet())
        if (config.getCharacterDefinitions().count(id) != 1)
            std::abort();
}

template <typename Parse> void run(Parse&& parse)
{
    auto config = kiln::RefPtr<kiln::BMFontConfiguration>::adopt(new kiln::BMFontConfiguration());
    (void)parse(*config);
    check(*config);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const kiln::LogSink quiet = kiln::setLogSink([](std::string_view) {});
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string withMagic = std::string("BMF\x03", 4) + std::string(bytes);
    run([&](kiln::BMFontConfiguration& c) { return c.parse(bytes, "fonts/f.fnt"); });
    run([&](kiln::BMFontConfiguration& c) { return c.parseTextFile(bytes, "fonts/f.fnt"); });
    run([&](kiln::BMFontConfiguration& c) { return c.parseBinaryFile(withMagic, "f.fnt"); });
    return 0;
}
