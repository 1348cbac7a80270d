#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// A cube-map texture of six square RGBA8 faces of one size, each made from an image file (faces 0 to 5
// in the backend's face order). Main thread only.
class TextureCube : public Ref
{
public:
    // An autoreleased cube; null (with a log line) when a face does not load, is not square, differs in
    // size from face 0, or is in a format that does not convert to RGBA8.
    [[nodiscard]] static TextureCube* create(const std::string& positiveX, const std::string& negativeX,
                                             const std::string& positiveY, const std::string& negativeY,
                                             const std::string& positiveZ, const std::string& negativeZ);

    TextureCube() = default;
    ~TextureCube() override;
    TextureCube(const TextureCube&) = delete;
    TextureCube& operator=(const TextureCube&) = delete;

    [[nodiscard]] bool init(const std::string& positiveX, const std::string& negativeX,
                            const std::string& positiveY, const std::string& negativeY,
                            const std::string& positiveZ, const std::string& negativeZ);

    void setTexParameters(const backend::SamplerDescriptor& descriptor);
    // Borrowed; null until init succeeds.
    backend::TextureCubemapBackend* getBackendTexture() const { return _texture.get(); }
    const std::array<std::string, 6>& getImagePaths() const { return _imagePaths; }

private:
    std::array<std::string, 6> _imagePaths;
    RefPtr<backend::TextureCubemapBackend> _texture;
};

} // namespace kiln
