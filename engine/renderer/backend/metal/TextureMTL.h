#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/renderer/backend/Texture.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// What both texture kinds keep: the last descriptor, the layer textures at indexes 0 and 1, the sampler
// and the resolved sampler values. A texture is (re)made when an index has none yet or the descriptor
// asks for another type, format, size or usage. Main thread only.
class TextureInfoMTL
{
public:
    explicit TextureInfoMTL(std::shared_ptr<platform::metal::Device> device);

    // Stores the descriptor, makes the texture at `index` when needed, applies the sampler. Whether the
    // index now has a texture; `recreated` tells whether a new one was made.
    bool update(const TextureDescriptor& descriptor, int index, bool& recreated);
    // Makes the texture at `index` when it has none; whether it has one then.
    bool ensure(int index);
    void updateSamplerDescriptor(const SamplerDescriptor& sampler);

    const std::shared_ptr<platform::metal::Texture>& texture(int index) const;
    const std::shared_ptr<platform::metal::SamplerState>& samplerState() const { return _samplerState; }
    const platform::metal::SamplerDescriptor& samplerDescriptor() const { return _sampler; }
    const TextureDescriptor& descriptor() const { return _descriptor; }
    const std::shared_ptr<platform::metal::Device>& device() const { return _device; }
    int count() const { return _highestIndex + 1; }
    std::size_t bytesPerRow() const { return _bytesPerRow; }

private:
    std::shared_ptr<platform::metal::Texture> make() const;

    std::shared_ptr<platform::metal::Device> _device;
    TextureDescriptor _descriptor;
    std::array<std::shared_ptr<platform::metal::Texture>, 3> _textures{}; // the third stays null
    int _highestIndex = -1;
    std::shared_ptr<platform::metal::SamplerState> _samplerState;
    platform::metal::SamplerDescriptor _sampler;
    std::size_t _bytesPerRow = 0;
};

// What both texture kinds do the same way over their shared record.
template <typename Base> class TextureCommonMTL : public Base
{
public:
    void updateSamplerDescriptor(const SamplerDescriptor& sampler) override
    {
        _info.updateSamplerDescriptor(sampler);
    }
    // Once, for RGBA8, R5G6B5, RGBA4 and RGB5A1, never for render targets.
    void generateMipmaps() override;
    bool updateTextureDescriptor(const TextureDescriptor& descriptor, int index = 0) override;
    int getCount() const override { return _info.count(); }
    void* getHandler(int index = 0) const override { return _info.texture(index).get(); }

    const std::shared_ptr<platform::metal::Texture>& getMTLTexture(int index = 0) const
    {
        return _info.texture(index);
    }
    const std::shared_ptr<platform::metal::SamplerState>& getMTLSamplerState() const
    {
        return _info.samplerState();
    }

protected:
    TextureCommonMTL(const std::shared_ptr<platform::metal::Device>& device,
                     const TextureDescriptor& descriptor);

    TextureInfoMTL _info;
};

class TextureMTL : public TextureCommonMTL<Texture2DBackend>
{
public:
    TextureMTL(const std::shared_ptr<platform::metal::Device>& device, const TextureDescriptor& descriptor)
        : TextureCommonMTL(device, descriptor)
    {
    }

    bool updateData(const std::uint8_t* data, std::size_t width, std::size_t height, std::size_t level,
                    int index = 0) override;
    bool updateCompressedData(const std::uint8_t* data, std::size_t width, std::size_t height,
                              std::size_t dataLength, std::size_t level, int index = 0) override;
    bool updateSubData(std::size_t xOffset, std::size_t yOffset, std::size_t width, std::size_t height,
                       std::size_t level, const std::uint8_t* data, int index = 0) override;
    bool updateCompressedSubData(std::size_t xOffset, std::size_t yOffset, std::size_t width,
                                 std::size_t height, std::size_t dataLength, std::size_t level,
                                 const std::uint8_t* data, int index = 0) override;
    // RGBA8 and BGRA8 textures read the region back once per content version; the last answers are kept.
    bool isRegionOpaque(int left, int top, int right, int bottom) override;
    bool isRegionWhite(int left, int top, int right, int bottom) override;
    bool narrowToVisible(int& left, int& top, int& right, int& bottom) override;

private:
    // What one read of a region found: whether every texel is opaque, whether every one is white, and the
    // box of texels that are not all zero (in texture texels; empty when none is).
    struct RegionAnswer
    {
        std::uint64_t texture = 0; // the native texture's id and content version the answer holds for
        std::uint64_t version = 0;
        std::uint32_t x = 0, y = 0, width = 0, height = 0;
        bool read = false; // the texels could be read back; else nothing is known of them
        bool opaque = false;
        bool white = false;
        std::uint32_t visibleLeft = 0, visibleTop = 0, visibleRight = 0, visibleBottom = 0;
    };
    // The answer for a region, read back when not known; null when the texels cannot be read (see
    // isRegionOpaque) or the region is empty or past an edge the sampler does not clamp.
    const RegionAnswer* answerFor(int left, int top, int right, int bottom);
    static constexpr std::size_t kRegionAnswers = 32;
    std::vector<RegionAnswer> _regionAnswers; // least recently asked first
};

class TextureCubeMTL : public TextureCommonMTL<TextureCubemapBackend>
{
public:
    TextureCubeMTL(const std::shared_ptr<platform::metal::Device>& device,
                   const TextureDescriptor& descriptor)
        : TextureCommonMTL(device, descriptor)
    {
    }

    bool updateFaceData(TextureCubeFace face, const void* data, int index = 0) override;
};

extern template class TextureCommonMTL<Texture2DBackend>;
extern template class TextureCommonMTL<TextureCubemapBackend>;

} // namespace kiln::backend
