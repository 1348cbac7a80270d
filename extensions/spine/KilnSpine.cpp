/*
 * Gives the skeletal runtime its textures and file contents from the engine. An atlas page asks
 * load for its texture, which comes from the cache, is retained and gets the page's filter and
 * wrap settings; unload later drops that one reference. createDefaultExtension hands the runtime
 * the extension whose _readFile supplies the bytes.
 */
#include "extensions/spine/KilnSpine.h"

#include <climits>

#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace spine
{

namespace
{
kiln::backend::SamplerFilter samplerFilterOf(TextureFilter filter)
{
    using kiln::backend::SamplerFilter;
    switch (filter)
    {
    case TextureFilter::Nearest:
    case TextureFilter::MipMapNearestNearest:
    case TextureFilter::MipMapLinearNearest:
        return SamplerFilter::NEAREST;
    // Linear is the fallback, so a filter not listed above is smoothed.
    default:
        return SamplerFilter::LINEAR;
    }
}

kiln::backend::SamplerAddressMode addressModeOf(TextureWrap wrap)
{
    // Every wrap but ClampToEdge ends up repeating.
    return wrap == TextureWrap::ClampToEdge ? kiln::backend::SamplerAddressMode::CLAMP_TO_EDGE
                                            : kiln::backend::SamplerAddressMode::REPEAT;
}
} // namespace

// The runtime's default extension (its own definition is weak).
SpineExtension* createDefaultExtension()
{
    return new KilnExtension();
}

void KilnAtlasAttachmentLoader::configureAttachment(Attachment*) {}

void KilnTextureLoader::load(AtlasPage& page, const String& path)
{
    kiln::Texture2D* texture = kiln::Director::getInstance()->getTextureCache()->addImage(path.str());
    // On failure the page is left untouched; the renderer skips slots whose page has no texture.
    if (texture == nullptr)
        return;
    texture->retain(); // the page's reference, released by unload
    kiln::backend::SamplerDescriptor sampler;
    sampler.minFilter = samplerFilterOf(page.minFilter);
    sampler.magFilter = samplerFilterOf(page.magFilter);
    sampler.sAddressMode = addressModeOf(page.uWrap);
    sampler.tAddressMode = addressModeOf(page.vWrap);
    // The sampler is set on the cached texture itself, so pages that share one texture share the
    // settings of the last load.
    texture->setSamplerDescriptor(sampler);
    page.setRendererObject(texture);
    page.width = texture->getPixelWidth();
    page.height = texture->getPixelHeight();
}

void KilnTextureLoader::unload(void* texture)
{
    if (texture != nullptr)
        static_cast<kiln::Texture2D*>(texture)->release();
}

char* KilnExtension::_readFile(const String& path, int* length)
{
    kiln::Data data = kiln::FileUtils::getInstance()->getDataFromFile(path.str());
    // The size is checked against INT_MAX before the buffer is taken, because the runtime's length
    // is an int.
    if (data.isNull() || data.getSize() <= 0 || data.getSize() > INT_MAX)
        return nullptr;
    long long size = 0;
    // A block of the C allocator, which this extension frees with.
    char* bytes = reinterpret_cast<char*>(data.takeBuffer(&size));
    if (length != nullptr)
        *length = static_cast<int>(size);
    return bytes;
}

} // namespace spine
