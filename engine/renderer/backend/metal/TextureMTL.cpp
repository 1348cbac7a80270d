/*
 * Holds the Metal textures behind the backend's 2D and cube textures, up to two per object, and
 * uploads texels into them. The shared record keeps the last descriptor and makes a slot from it,
 * either when a descriptor update finds the slot missing or unfit or when an upload finds it
 * empty, so the descriptor has to be set before the upload. The mipmap flag lives in the texture
 * object: it prevents a second generation and also turns off the region queries. Those queries
 * read texels back from slot 0 and remember the answers by texture, content version and rectangle.
 */
#include "engine/renderer/backend/metal/TextureMTL.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"

namespace
{
constexpr kiln::Logger logger{"METAL"};
} // namespace

namespace kiln::backend
{

namespace
{

// A mode without a case here keeps the sampler's current one, so a descriptor can leave an address
// mode as it was.
platform::metal::SamplerAddressMode toAddressMode(SamplerAddressMode mode,
                                                  platform::metal::SamplerAddressMode current)
{
    switch (mode)
    {
    case SamplerAddressMode::REPEAT:
        return platform::metal::SamplerAddressMode::Repeat;
    case SamplerAddressMode::MIRROR_REPEAT:
        return platform::metal::SamplerAddressMode::MirrorRepeat;
    case SamplerAddressMode::CLAMP_TO_EDGE:
        return platform::metal::SamplerAddressMode::ClampToEdge;
    default:
        return current;
    }
}

// Takes just the filter used within a level: LINEAR_MIPMAP_NEAREST gives Linear. The part about
// blending between levels is dropped, and the sampler's mipFilter is not touched by it.
platform::metal::SamplerMinMagFilter toFilter(SamplerFilter filter,
                                              platform::metal::SamplerMinMagFilter current)
{
    switch (filter)
    {
    case SamplerFilter::NEAREST:
    case SamplerFilter::NEAREST_MIPMAP_NEAREST:
    case SamplerFilter::NEAREST_MIPMAP_LINEAR:
        return platform::metal::SamplerMinMagFilter::Nearest;
    case SamplerFilter::LINEAR:
    case SamplerFilter::LINEAR_MIPMAP_LINEAR:
    case SamplerFilter::LINEAR_MIPMAP_NEAREST:
        return platform::metal::SamplerMinMagFilter::Linear;
    default:
        return current;
    }
}

// Render targets are refused whatever their format; of the other textures, those in the four
// listed colour formats qualify.
bool canGenerateMipmaps(const TextureBackend& texture)
{
    if (texture.getTextureUsage() == TextureUsage::RENDER_TARGET)
        return false;
    switch (texture.getTextureFormat())
    {
    case PixelFormat::RGBA8:
    case PixelFormat::R5G6B5:
    case PixelFormat::RGBA4:
    case PixelFormat::RGB5A1:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- The shared record ------------------------------------------------------------------------------

TextureInfoMTL::TextureInfoMTL(std::shared_ptr<platform::metal::Device> device) : _device(std::move(device))
{
    // These are the values that remain when a descriptor names no filter or address mode of its
    // own, since the conversions fall back to the current setting.
    _sampler.minFilter = platform::metal::SamplerMinMagFilter::Linear;
    _sampler.magFilter = platform::metal::SamplerMinMagFilter::Linear;
    _sampler.sAddressMode = platform::metal::SamplerAddressMode::ClampToEdge;
    _sampler.tAddressMode = platform::metal::SamplerAddressMode::ClampToEdge;
}

const std::shared_ptr<platform::metal::Texture>& TextureInfoMTL::texture(int index) const
{
    // Gives the returned reference something lasting to point to when the index is out of range. A
    // valid index whose slot is not made yet gives a null pointer too, so callers test the pointer
    // in both cases.
    static const std::shared_ptr<platform::metal::Texture> none;
    return index >= 0 && index < 2 ? _textures[static_cast<std::size_t>(index)] : none;
}

// Builds from the stored descriptor, so that must be up to date before the call. Gives null when
// the format has no Metal counterpart or there is no device.
std::shared_ptr<platform::metal::Texture> TextureInfoMTL::make() const
{
    const platform::metal::PixelFormat format = UtilsMTL::toMTLPixelFormat(_descriptor.textureFormat);
    if (format == platform::metal::PixelFormat::Invalid || !_device)
        return nullptr;
    // A cube takes its side from the width alone and ignores the height. The last argument asks
    // for a full mipmap chain, so writing or generating further levels later needs no new texture.
    platform::metal::TextureDescriptor descriptor =
        _descriptor.textureType == TextureType::TEXTURE_CUBE
            ? platform::metal::TextureDescriptor::textureCubeDescriptor(format, _descriptor.width, true)
            : platform::metal::TextureDescriptor::texture2DDescriptor(format, _descriptor.width,
                                                                      _descriptor.height, true);
    if (_descriptor.textureUsage == TextureUsage::RENDER_TARGET)
    {
        descriptor.usage =
            platform::metal::TextureUsageShaderRead | platform::metal::TextureUsageRenderTarget;
        // Private storage is out of the CPU's reach, so a 2D depth-stencil target can be neither
        // uploaded to nor read back through this class.
        if (_descriptor.textureType == TextureType::TEXTURE_2D &&
            _descriptor.textureFormat == PixelFormat::D32FS8)
            descriptor.resourceOptions = platform::metal::ResourceStorageModePrivate;
    }
    return _device->newTexture(descriptor);
}

// Makes a missing slot from the last descriptor and leaves an existing one alone, even if it no
// longer fits that descriptor; replacing an unfit texture is done by update. False means there is
// nothing to write to.
bool TextureInfoMTL::ensure(int index)
{
    if (index < 0 || index > 1)
        return false;
    auto& slot = _textures[static_cast<std::size_t>(index)];
    if (!slot)
        slot = make();
    if (slot)
        _highestIndex = std::max(_highestIndex, index);
    return slot != nullptr;
}

bool TextureInfoMTL::update(const TextureDescriptor& descriptor, int index, bool& recreated)
{
    // Stored first because make reads it; the other way round, a new texture would get the
    // previous size and format.
    _descriptor = descriptor;
    recreated = false;
    bool present = false;
    if (index == 0 || index == 1)
    {
        auto& slot = _textures[static_cast<std::size_t>(index)];
        // A reload with another size or format needs a texture of its own: the old one would be written
        // out of its bounds.
        const bool renderTarget = descriptor.textureUsage == TextureUsage::RENDER_TARGET;
        const bool cube = descriptor.textureType == TextureType::TEXTURE_CUBE;
        // Reuse needs size, format, kind and render-target usage to agree. A 64x64 RGBA8 texture
        // reloaded as 64x64 RGBA8 is kept with its contents, while 128x64 gets a new one. A cube's
        // height is compared with the descriptor's width, because that is how make sized it.
        const bool fits = slot && slot->width() == descriptor.width &&
                          slot->height() == (cube ? descriptor.width : descriptor.height) &&
                          slot->pixelFormat() == UtilsMTL::toMTLPixelFormat(descriptor.textureFormat) &&
                          (slot->textureType() == platform::metal::TextureType::TypeCube) == cube &&
                          ((slot->usage() & platform::metal::TextureUsageRenderTarget) != 0) == renderTarget;
        if (!fits)
        {
            slot = make();
            // Set even when make gave null: the old texture is gone either way, and what the
            // caller knows about its contents no longer holds.
            recreated = true;
        }
        if (slot)
            _highestIndex = std::max(_highestIndex, index);
        present = slot != nullptr;
    }
    // Sampler and row pitch follow the descriptor even when the index is out of range or no
    // texture could be made; the result speaks for the slot alone.
    updateSamplerDescriptor(descriptor.samplerDescriptor);
    _bytesPerRow = computePixelRowPitch(descriptor.textureFormat, descriptor.width);
    return present;
}

void TextureInfoMTL::updateSamplerDescriptor(const SamplerDescriptor& sampler)
{
    _sampler.sAddressMode = toAddressMode(sampler.sAddressMode, _sampler.sAddressMode);
    _sampler.tAddressMode = toAddressMode(sampler.tAddressMode, _sampler.tAddressMode);
    _sampler.minFilter = toFilter(sampler.minFilter, _sampler.minFilter);
    _sampler.magFilter = toFilter(sampler.magFilter, _sampler.magFilter);
    // A Metal sampler state cannot be changed once made, so any change of filter or address mode
    // takes a new object.
    _samplerState = _device ? _device->newSamplerState(_sampler) : nullptr;
}

// ---- Both kinds ------------------------------------------------------------------------------------

template <typename Base>
TextureCommonMTL<Base>::TextureCommonMTL(const std::shared_ptr<platform::metal::Device>& device,
                                         const TextureDescriptor& descriptor)
    : _info(device)
{
    TextureDescriptor initial;
    initial.textureFormat = PixelFormat::RGBA8;
    this->storeDescriptor(initial);
    // Makes slot 0 at once; slot 1 waits for a descriptor update or an upload that names it.
    updateTextureDescriptor(descriptor, 0);
}

template <typename Base>
bool TextureCommonMTL<Base>::updateTextureDescriptor(const TextureDescriptor& descriptor, int index)
{
    this->storeDescriptor(descriptor);
    bool recreated = false;
    const bool present = _info.update(descriptor, index, recreated);
    // A new texture in slot 0 has an unwritten chain, so mipmaps may be generated again. The flag
    // describes slot 0 here, the slot generateMipmaps works on, hence a new texture in slot 1 does
    // not clear it.
    if (recreated && index == 0)
        this->_hasMipmaps = false;
    return present;
}

template <typename Base> void TextureCommonMTL<Base>::generateMipmaps()
{
    if (!canGenerateMipmaps(*this) || this->_hasMipmaps || !_info.texture(0))
        return;
    this->_hasMipmaps = true;
    UtilsMTL::generateMipmaps(_info.device(), _info.texture(0));
}

// The member templates are defined in this source file, so without these two lines other files
// that use them would not link. A further base class needs its own line.
template class TextureCommonMTL<Texture2DBackend>;
template class TextureCommonMTL<TextureCubemapBackend>;

// ---- 2D textures ------------------------------------------------------------------------------------

bool TextureMTL::updateData(const std::uint8_t* data, std::size_t width, std::size_t height,
                            std::size_t level, int index)
{
    return updateSubData(0, 0, width, height, level, data, index);
}

bool TextureMTL::updateCompressedData(const std::uint8_t* data, std::size_t width, std::size_t height,
                                      std::size_t dataLength, std::size_t level, int index)
{
    return updateCompressedSubData(0, 0, width, height, dataLength, level, data, index);
}

bool TextureMTL::updateSubData(std::size_t xOffset, std::size_t yOffset, std::size_t width,
                               std::size_t height, std::size_t level, const std::uint8_t* data, int index)
{
    if (index < 0 || index > 1 || data == nullptr)
        return false;
    if (!_info.ensure(index))
        return false;
    // The pitch comes from the region's width, not the texture's, so the rows in data must follow
    // each other without gaps.
    const std::size_t rowPitch = computePixelRowPitch(_textureFormat, static_cast<std::uint32_t>(width));
    const bool written =
        _info.texture(index)->replaceRegion({xOffset, yOffset, width, height}, level, data, rowPitch);
    // Levels supplied by the caller count as the mipmaps: generateMipmaps will not overwrite them,
    // and answerFor stops answering because sampling may now leave level 0.
    if (written && level != 0)
        _hasMipmaps = true;
    return written;
}

bool TextureMTL::updateCompressedSubData(std::size_t xOffset, std::size_t yOffset, std::size_t width,
                                         std::size_t height, std::size_t dataLength, std::size_t level,
                                         const std::uint8_t* data, int index)
{
    // The data must hold every block of the region.
    const PixelFormatInfo& info = getPixelFormatInfo(_textureFormat);
    if (info.blockHeight > 0)
    {
        // Rounds up to whole block rows: a height of 10 with blocks 4 high gives (10 + 3) / 4 = 3
        // rows, the last one partly used.
        const std::size_t rows = (height + info.blockHeight - 1) / info.blockHeight;
        const std::size_t needed =
            computePixelRowPitch(_textureFormat, static_cast<std::uint32_t>(width)) * rows;
        KILN_CHECK_RETURN(dataLength >= needed, false, logger,
                          "compressed upload refused: {} bytes for a region that needs {}", dataLength,
                          needed);
    }
    return updateSubData(xOffset, yOffset, width, height, level, data, index);
}

// Finds or computes what is known of a rectangle of slot 0, given in texels with right and bottom
// exclusive. Null means that nothing can be said, which callers must treat as "no". The pointer
// holds until the next call, which may reorder or drop the remembered answers.
const TextureMTL::RegionAnswer* TextureMTL::answerFor(int left, int top, int right, int bottom)
{
    const std::shared_ptr<platform::metal::Texture>& texture = _info.texture(0);
    const platform::metal::SamplerDescriptor& sampler = _info.samplerDescriptor();
    // Levels past 0 are sampled only once written (_hasMipmaps): the storage of a chain is made up front.
    if (!texture || _info.count() != 1 || _hasMipmaps ||
        sampler.mipFilter != platform::metal::SamplerMipFilter::NotMipmapped ||
        (texture->usage() & platform::metal::TextureUsageRenderTarget) != 0 || texture->isPrivate() ||
        texture->isFramebufferOnly() || left >= right || top >= bottom)
        return nullptr;
    // The scan below relies on four bytes per texel with alpha last, which these two formats
    // share.
    const platform::metal::PixelFormat format = texture->pixelFormat();
    if (format != platform::metal::PixelFormat::RGBA8Unorm &&
        format != platform::metal::PixelFormat::BGRA8Unorm)
        return nullptr;
    // Past an edge that clamps, the edge's own texels are read.
    const auto within = [](int& low, int& high, std::size_t size, platform::metal::SamplerAddressMode mode)
    {
        // The cap bounds the read-back: two sides of at most 16384 texels at 4 bytes each need no
        // more than 1 GiB.
        const int last = static_cast<int>(std::min<std::size_t>(size, 16384));
        if (low >= 0 && high <= last)
            return low < high;
        // With a clamped size of 64, -2..10 becomes 0..10 and 60..70 becomes 60..64, while 64..70
        // lies wholly outside and is refused. Under a repeating mode, leaving the edge would read
        // texels from elsewhere in the texture, so no answer is given.
        if (mode != platform::metal::SamplerAddressMode::ClampToEdge || high <= 0 || low >= last)
            return false;
        low = std::max(low, 0);
        high = std::min(high, last);
        return true;
    };
    if (!within(left, right, texture->width(), sampler.sAddressMode) ||
        !within(top, bottom, texture->height(), sampler.tAddressMode))
        return nullptr;
    const auto x = static_cast<std::uint32_t>(left);
    const auto y = static_cast<std::uint32_t>(top);
    const auto width = static_cast<std::uint32_t>(right - left);
    const auto height = static_cast<std::uint32_t>(bottom - top);
    // The comparison uses the clamped rectangle, so requests that differ only past a clamping edge
    // share an answer. A new content version matches none of the old answers.
    for (auto known = _regionAnswers.begin(); known != _regionAnswers.end(); ++known)
        if (known->texture == texture->id() && known->version == texture->contentVersion() && known->x == x &&
            known->y == y && known->width == width && known->height == height)
        {
            // Moves the hit to the back and keeps the rest in order: A B C with a hit on A becomes
            // B C A. The front is therefore the answer unused for longest.
            std::rotate(known, known + 1, _regionAnswers.end());
            return &_regionAnswers.back();
        }

    RegionAnswer answer{texture->id(), texture->contentVersion(), x, y, width, height};
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    answer.read =
        texture->getBytes(texels.data(), static_cast<std::size_t>(width) * 4, {x, y, width, height}, 0);
    if (answer.read)
    {
        // Alpha is the fourth byte of a texel in both formats.
        answer.opaque = true;
        answer.white = true;
        // The box starts inside out, so the first visible texel sets all four sides. If none is
        // found, left stays at width and right at 0, which the check after the loops recognises.
        std::uint32_t boxLeft = width, boxTop = height, boxRight = 0, boxBottom = 0;
        const std::uint8_t* texel = texels.data();
        for (std::uint32_t row = 0; row < height; ++row)
            for (std::uint32_t column = 0; column < width; ++column, texel += 4)
            {
                answer.opaque = answer.opaque && texel[3] == 255;
                // The AND of the four bytes is 255 only if each of them is, so a white region is
                // also an opaque one.
                answer.white = answer.white && (texel[0] & texel[1] & texel[2] & texel[3]) == 255;
                // A texel is invisible only when all four bytes are 0; one with zero alpha but
                // some colour still counts as visible.
                if ((texel[0] | texel[1] | texel[2] | texel[3]) != 0)
                {
                    boxLeft = std::min(boxLeft, column);
                    boxRight = std::max(boxRight, column + 1);
                    boxTop = std::min(boxTop, row);
                    // Needs no maximum, because rows are visited in ascending order.
                    boxBottom = row + 1;
                }
            }
        if (boxLeft >= boxRight)
            boxLeft = boxRight = boxTop = boxBottom = 0;
        // Back to texture coordinates: in a region starting at x = 10 with columns 1 and 2
        // visible, the box is 1..3 and the result 11..13.
        answer.visibleLeft = x + boxLeft;
        answer.visibleTop = y + boxTop;
        answer.visibleRight = x + boxRight;
        answer.visibleBottom = y + boxBottom;
    }
    // A failed read is remembered as well, so the same rectangle is not read again while its
    // answer is kept and the content version stays the same.
    if (_regionAnswers.size() == kRegionAnswers)
        _regionAnswers.erase(_regionAnswers.begin());
    _regionAnswers.push_back(answer);
    return &_regionAnswers.back();
}

bool TextureMTL::isRegionOpaque(int left, int top, int right, int bottom)
{
    const RegionAnswer* answer = answerFor(left, top, right, bottom);
    return answer != nullptr && answer->opaque;
}

bool TextureMTL::isRegionWhite(int left, int top, int right, int bottom)
{
    const RegionAnswer* answer = answerFor(left, top, right, bottom);
    return answer != nullptr && answer->white;
}

// Shrinks the rectangle to the part that holds visible texels. False leaves the arguments as they
// were; true with an empty rectangle means that nothing in it is visible.
bool TextureMTL::narrowToVisible(int& left, int& top, int& right, int& bottom)
{
    const RegionAnswer* answer = answerFor(left, top, right, bottom);
    if (answer == nullptr || !answer->read)
        return false;
    // A region past a clamping edge reads the edge's texels: it keeps its own extent there.
    const auto narrowed = [](int& low, int& high, std::uint32_t visibleLow, std::uint32_t visibleHigh,
                             std::uint32_t start, std::uint32_t size)
    {
        // A side moves only if the box ends short of the rectangle that was read. For a request of
        // -2..10 read as 0..10 with 0..7 visible, low stays -2 and high becomes 7; with 3..10
        // visible, low becomes 3, since the clamped texels repeat an empty edge.
        if (visibleLow > start)
            low = static_cast<int>(visibleLow);
        if (visibleHigh < start + size)
            high = static_cast<int>(visibleHigh);
    };
    // Collapses both axes onto the top left corner, as the per-side rule below would keep a side
    // lying past a clamping edge.
    if (answer->visibleLeft >= answer->visibleRight)
    {
        right = left;
        bottom = top;
        return true;
    }
    narrowed(left, right, answer->visibleLeft, answer->visibleRight, answer->x, answer->width);
    narrowed(top, bottom, answer->visibleTop, answer->visibleBottom, answer->y, answer->height);
    return true;
}

// ---- Cube textures ----------------------------------------------------------------------------------

bool TextureCubeMTL::updateFaceData(TextureCubeFace face, const void* data, int index)
{
    const auto slice = static_cast<std::size_t>(face);
    if (index < 0 || index > 1 || data == nullptr || slice > 5)
        return false;
    if (!_info.ensure(index))
        return false;
    // The pitch is the one update computed from the last descriptor's width. A face is replaced
    // whole at level 0, so data must hold a pitch times _width bytes: 64 rows of 256 bytes make
    // 16384.
    const std::size_t rowPitch = _info.bytesPerRow();
    return _info.texture(index)->replaceRegion({0, 0, _width, _width}, 0, slice, data, rowPitch,
                                               rowPitch * _width);
}

} // namespace kiln::backend
