// Particles and tile maps: one step plus quad rebuild of a 5,000-particle system, and loading a 200 × 200
// map of four layers (base64 + zlib, and CSV), then building its quads and culling it for a 1242 × 2688
// view, and drawing it with culling.
#include "bench/support/DirectorFixture.h"
#include "engine/2d/FastTMXTiledMap.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace
{
// Sizes the gid vectors and the CSV rows. The XML in makeMap spells the same 200 out as text, so
// the two must change together.
constexpr int kMapSide = 200;

// Turns each three bytes into four characters and pads the last group with '='. A single byte 77
// gives n = 77 << 16, whose top two six-bit parts are 19 and 16, so the result is "TQ==".
std::string base64(const unsigned char* bytes, std::size_t length)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < length; i += 3)
    {
        // Bytes past the end count as zero and are not read; the padding below marks them.
        const std::uint32_t n =
            bytes[i] << 16 | (i + 1 < length ? bytes[i + 1] << 8 : 0) | (i + 2 < length ? bytes[i + 2] : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < length ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < length ? alphabet[n & 63] : '=';
    }
    return out;
}

// Four layers of gids 1 .. 64, mostly filled.
std::string makeMap(bool compressed)
{
    // The 256 x 256 image holds 8 x 8 tiles of 32, and firstgid is 1, so the valid gids are 1 to
    // 64.
    std::string xml =
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"200\" height=\"200\" tilewidth=\"32\""
        " tileheight=\"32\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"t.png\" width=\"256\" height=\"256\"/></tileset>";
    for (int layer = 0; layer < 4; ++layer)
    {
        std::vector<std::uint32_t> gids(kMapSide * kMapSide);
        // Gid 0 is an empty cell. As 7 and 11 share no factor, one cell in eleven is empty,
        // shifted by layer: cells 0, 11, 22 in layer 0 and 6, 17, 28 in layer 1. The others cycle
        // through the tiles: in layer 0, cell 63 gets gid 64 and cell 64 gets gid 1.
        for (std::size_t i = 0; i < gids.size(); ++i)
            gids[i] = (i * 7 + static_cast<std::size_t>(layer) * 13) % 11 == 0 ? 0 : 1 + (i + layer) % 64;
        xml += "<layer name=\"l" + std::to_string(layer) + "\" width=\"200\" height=\"200\">";
        if (compressed)
        {
            // The worst-case size for the layer's 160,000 bytes. compress reads it as the room
            // available and overwrites it with the length used, so base64 below must take size and
            // not packed.size().
            uLongf size = compressBound(gids.size() * 4);
            std::vector<unsigned char> packed(size);
            compress(packed.data(), &size, reinterpret_cast<const unsigned char*>(gids.data()),
                     gids.size() * 4);
            xml += "<data encoding=\"base64\" compression=\"zlib\">\n   " + base64(packed.data(), size) +
                   "\n  </data>";
        }
        else
        {
            xml += "<data encoding=\"csv\">\n";
            // A comma follows each gid but the last, and a line break follows each 200th, so cell
            // 199 ends its row with both.
            for (std::size_t i = 0; i < gids.size(); ++i)
                xml += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "") +
                       ((i + 1) % kMapSide ? "" : "\n");
            xml += "</data>";
        }
        xml += "</layer>";
    }
    return xml + "</map>";
}

void BM_ParticleStep5000(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::RefPtr<kiln::ParticleSystemQuad> system(kiln::ParticleSystemQuad::createWithTotalParticles(5000));
    // A fixed seed gives the same particles, and so the same work, on each run.
    system->getRandom().setSeed(1);
    // With the variation below, a particle lives at least 999.5 seconds, about 59,970 steps of
    // 1/60 s. Up to there none expires and each step handles the full 5,000.
    system->_life = 1000.0f;
    system->_lifeVar = 0.5f;
    system->_startSize = 8;
    system->_startSizeVar = 4;
    system->_endSize = 2;
    system->setSpeed(100);
    system->setSpeedVar(50);
    system->_angleVar = 180;
    system->setGravity(kiln::Vec2(0, -50));
    system->setRadialAccel(10);
    system->setTangentialAccel(5);
    system->_startColor = kiln::Color4F(1, 0.5f, 0.2f, 1);
    system->_endColor = kiln::Color4F(0, 0, 0, 0);
    system->_duration = kiln::ParticleSystem::DURATION_INFINITY;
    // Fills the system to its capacity before timing, so that the loop does not measure a slow
    // build-up.
    system->addParticles(5000);
    for (auto _ : state)
    {
        system->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(system->getQuads());
    }
    state.counters["particles"] = system->getParticleCount();
}
BENCHMARK(BM_ParticleStep5000);

void BM_LoadMap(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    const std::string xml = makeMap(state.range(0) != 0);
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::TMXMapInfo> info(kiln::TMXMapInfo::createWithXML(xml, ""));
        benchmark::DoNotOptimize(info.get());
        // The create function leaves its object in the autorelease pool, which no running director
        // empties here, so it is cleared by hand or the maps would pile up. RefPtr still holds
        // info, which is freed at the end of the iteration, within the timed part.
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetLabel(state.range(0) != 0 ? "base64+zlib" : "csv");
    state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadMap)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Building the quads of every layer and culling them for the view (the part of a draw done on the CPU).
void BM_BuildAndCullMap(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    const std::string xml = makeMap(true);
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::FastTMXTiledMap> map(kiln::FastTMXTiledMap::createWithXML(xml, ""));
        for (kiln::Node* child : map->getChildren())
        {
            auto* layer = static_cast<kiln::FastTMXLayer*>(child);
            // The same size as the image in makeMap's XML. It is set before updateTotalQuads, as
            // the tiles' texture coordinates depend on it.
            layer->getTileSet()->_imageSize = kiln::Size(256, 256);
            layer->updateTotalQuads();
            // The view covers about 39 x 84 tiles of the 200 x 200, so most of the map is culled.
            layer->updateTiles(kiln::Rect(0, 0, 1242, 2688));
        }
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}
BENCHMARK(BM_BuildAndCullMap)->Unit(benchmark::kMillisecond);

// Re-culling alone, as when the camera moves by more than a tile.
void BM_CullMap(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::RefPtr<kiln::FastTMXTiledMap> map(kiln::FastTMXTiledMap::createWithXML(makeMap(true), ""));
    for (kiln::Node* child : map->getChildren())
    {
        auto* layer = static_cast<kiln::FastTMXLayer*>(child);
        layer->getTileSet()->_imageSize = kiln::Size(256, 256);
        // Built once here, so that the loop below times updateTiles alone.
        layer->updateTotalQuads();
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        // A step of 40 exceeds the 32-point tile, so each view starts on other tiles than the one
        // before. x runs 40, 80 and so on to 4040, then returns to 0; above 3712 the view's 2688
        // height reaches past the map's 6400.
        x = x > 4000.0f ? 0.0f : x + 40.0f;
        for (kiln::Node* child : map->getChildren())
            static_cast<kiln::FastTMXLayer*>(child)->updateTiles(kiln::Rect(x, x, 1242, 2688));
    }
}
BENCHMARK(BM_CullMap)->Unit(benchmark::kMicrosecond);
// A draw of every layer with the cull forced (flags 1): cull, index upload and command update per layer,
// queued into no renderer.
void BM_DrawMapCulled(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::RefPtr<kiln::FastTMXTiledMap> map(kiln::FastTMXTiledMap::createWithXML(makeMap(true), ""));
    for (kiln::Node* child : map->getChildren())
        static_cast<kiln::FastTMXLayer*>(child)->getTileSet()->_imageSize = kiln::Size(256, 256);
    // The view does not move between these draws, so it is the flag that makes each one repeat the
    // cull.
    for (auto _ : state)
        for (kiln::Node* child : map->getChildren())
            static_cast<kiln::FastTMXLayer*>(child)->draw(nullptr, kiln::Mat4::IDENTITY, 1);
}
BENCHMARK(BM_DrawMapCulled)->Unit(benchmark::kMicrosecond);
} // namespace
