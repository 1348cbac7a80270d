// Feeds arbitrary text through the whole particle-script pipeline: tokens, the concrete tree, the
// abstract tree and its translation into a system of techniques, which then runs a few frames without
// drawing. Text after a line "%%material" is a material script, translated into a library of its own.
// Bad text gives diagnostics and a partial system, never a crash.
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PUMaterial.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"
#include "extensions/particle3d/PUScriptCompiler.h"
#include "extensions/particle3d/PUScriptLexer.h"
#include "extensions/particle3d/PUScriptParser.h"
#include "extensions/particle3d/PUTranslateManager.h"
#include "fuzz/support/HeadlessDirector.h"

namespace
{

kiln::PUAbstractNodeList compileText(std::string_view text, const char* source)
{
    kiln::PUTokenList tokens;
    kiln::PUScriptTokenizer::tokenize(text.data(), text.size(), source, tokens);
    kiln::PUSyntaxNodeList nodes;
    kiln::PUScriptSyntaxParser::parse(nodes, tokens);
    return kiln::PUScriptCompiler::convert(nodes);
}

void step(kiln::PUParticleSystem3D* system, float seconds)
{
    system->update(seconds);
    for (kiln::Node* child : system->getChildren())
        if (auto* technique = dynamic_cast<kiln::PUParticleSystem3D*>(child))
            technique->update(seconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    kiln::PUSeededRandomSource random(static_cast<std::uint32_t>(size));
    kiln::PURandomSource* previous = kiln::PURandom::setSource(&random);
    const std::string_view input(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
    constexpr std::string_view kSplit = "\n%%material\n";
    const std::size_t split = input.find(kSplit);
    const std::string_view script = input.substr(0, split);
    {
        kiln::PUMaterialLibrary library;
        if (split != std::string_view::npos)
        {
            const kiln::PUAbstractNodeList materials =
                compileText(input.substr(split + kSplit.size()), "fuzz.material");
            kiln::PUTranslateManager::getInstance()->translateMaterialSystem(&library, &materials);
        }
        const kiln::PUAbstractNodeList tree = compileText(script, "scripts/fuzz.pu");
        kiln::RefPtr<kiln::PUParticleSystem3D> system(kiln::PUParticleSystem3D::create());
        kiln::PUTranslateManager::getInstance()->translateParticleSystem(system.get(), &tree);
        system->startParticleSystem();
        for (int frame = 0; frame < 4; ++frame)
            step(system.get(), 0.25f);
        system->stopParticleSystem();
        step(system.get(), 0.25f);
    }
    kiln::PURandom::setSource(previous);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
