#include "engine/renderer/TextureCube.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/PixelFormatConversion.h"

namespace
{
constexpr kiln::Logger logger{"TEXTURE"};
} // namespace

namespace kiln
{

TextureCube* TextureCube::create(const std::string& positiveX, const std::string& negativeX,
                                 const std::string& positiveY, const std::string& negativeY,
                                 const std::string& positiveZ, const std::string& negativeZ)
{
    auto* cube = new TextureCube();
    if (!cube->init(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ))
    {
        cube->release();
        return nullptr;
    }
    cube->autorelease();
    return cube;
}

TextureCube::~TextureCube() = default;

bool TextureCube::init(const std::string& positiveX, const std::string& negativeX,
                       const std::string& positiveY, const std::string& negativeY,
                       const std::string& positiveZ, const std::string& negativeZ)
{
    _imagePaths = {positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ};

    std::array<RefPtr<Image>, 6> faces;
    for (std::size_t face = 0; face < faces.size(); ++face)
    {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(_imagePaths[face]);
        auto image = RefPtr<Image>::adopt(new Image());
        KILN_CHECK_RETURN(!fullPath.empty() && image->initWithImageFile(fullPath), false, logger,
                          "TextureCube face {} '{}' does not load", face, _imagePaths[face]);
        KILN_CHECK_RETURN(!image->isCompressed(), false, logger, "TextureCube face {} '{}' is compressed",
                          face, _imagePaths[face]);
        faces[face] = std::move(image);
    }
    const int size = faces[0]->getWidth();
    for (std::size_t face = 0; face < faces.size(); ++face)
        KILN_CHECK_RETURN(faces[face]->getWidth() == size && faces[face]->getHeight() == size, false, logger,
                          "TextureCube face {} is {} x {}, not {} x {}", face, faces[face]->getWidth(),
                          faces[face]->getHeight(), size, size);

    backend::Device* device = backend::Device::getInstance();
    KILN_CHECK_RETURN(device != nullptr, false, logger, LogLevel::error, "TextureCube: no device");
    backend::TextureDescriptor descriptor;
    descriptor.textureType = backend::TextureType::TEXTURE_CUBE;
    descriptor.textureFormat = backend::PixelFormat::RGBA8;
    descriptor.width = static_cast<std::uint32_t>(size);
    descriptor.height = static_cast<std::uint32_t>(size);
    descriptor.samplerDescriptor = {backend::SamplerFilter::LINEAR, backend::SamplerFilter::LINEAR,
                                    backend::SamplerAddressMode::CLAMP_TO_EDGE,
                                    backend::SamplerAddressMode::CLAMP_TO_EDGE};
    auto texture = RefPtr<backend::TextureCubemapBackend>::adopt(
        static_cast<backend::TextureCubemapBackend*>(device->newTexture(descriptor)));
    KILN_CHECK_RETURN(texture != nullptr, false, logger, "TextureCube: the device made no {} x {} cube", size,
                      size);

    const std::size_t faceBytes = static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4;
    for (std::size_t face = 0; face < faces.size(); ++face)
    {
        const Image& image = *faces[face];
        const std::uint8_t* data = image.getData() + image.getDataOffset();
        const auto length = static_cast<std::size_t>(image.getDataLen() - image.getDataOffset());
        // RGBA8 goes up as it is; RGB8 and the other uncompressed formats are converted to it.
        const backend::ConvertedPixels pixels =
            backend::convertPixelData(data, length, image.getPixelFormat(), backend::PixelFormat::RGBA8);
        KILN_CHECK_RETURN(pixels.format == backend::PixelFormat::RGBA8 && pixels.length >= faceBytes, false,
                          logger, "TextureCube face {} '{}' does not convert to RGBA8", face,
                          _imagePaths[face]);
        KILN_CHECK_RETURN(texture->updateFaceData(static_cast<backend::TextureCubeFace>(face), pixels.data),
                          false, logger, "TextureCube face {} was not uploaded", face);
    }
    _texture = std::move(texture);
    return true;
}

void TextureCube::setTexParameters(const backend::SamplerDescriptor& descriptor)
{
    if (_texture != nullptr)
        _texture->updateSamplerDescriptor(descriptor);
}

} // namespace kiln
