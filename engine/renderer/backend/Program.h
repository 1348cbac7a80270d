#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace kiln::backend
{

// Type ids of the programs the program manager builds. Custom ids are any other value above 35.
struct ProgramType
{
    enum : std::uint32_t
    {
        POSITION_COLOR_DISC = 0,
        POSITION_COLOR_POINT_SIZE = 1,
        POSITION_COLOR = 2,
        POSITION_UNIFORM_COLOR = 3,
        POSITION_TEXTURE = 4,
        POSITION_TEXTURE_COLOR = 5,
        POSITION_TEXTURE_COLOR_ALPHA_TEST = 6,
        LABEL_NORMAL = 7,
        LABEL_DISTANCE_FIELD = 8,
        LABEL_OUTLINE = 9,
        LABEL_DISTANCE_FIELD_GLOW = 10,
        LAYER_RADIAL_GRADIENT = 11,
        POSITION_TEXTURE_COLOR_SEPARATE_ALPHA = 12,
        GRAY_SCALE_SEPARATE_ALPHA = 13,
        GRAY_SCALE = 14,
        DEPTH_CLEAR = 15,
        TERRAIN_3D = 16,
        LINE_COLOR_3D = 17,
        SKYBOX_3D = 18,
        SKINNED_TEXTURE_3D = 19,
        SKINNED_LIT_TEXTURE_3D = 20,
        LIT_TEXTURE_3D = 21,
        LIT_COLOR_3D = 22,
        TEXTURE_3D = 23,
        UNIFORM_COLOR_3D = 24,
        LIT_BUMPED_TEXTURE_3D = 25,
        SKINNED_LIT_BUMPED_TEXTURE_3D = 26,
        PARTICLE_TEXTURE_3D = 27,
        PARTICLE_COLOR_3D = 28,
        QUAD_COLOR_2D = 29,
        QUAD_TEXTURE_2D = 30,
        HSV = 31,
        HSV_SEPARATE_ALPHA = 32,
        VIDEO_YUV_DUAL_SAMPLER = 33,
        VIDEO_YUV_LUMA_CHROMA = 34,
        VIDEO_BGRA = 35,
        BUILTIN_COUNT = 36,
        UNREGISTERED = 4096, // every program the manager did not build
    };
};

// A vertex and a fragment shader the device compiled into one drawable unit; the backend answers the
// queries from its reflection. The program owns its vertex layout, which program states without a
// layout of their own share. Main thread only.
class Program : public Ref
{
public:
    // The manager's program of that type (borrowed; it lives until the manager is destroyed), or null.
    static Program* getBuiltinProgram(std::uint32_t type);

    // Stage FRAGMENT when the vertex location is -1, VERTEX when the fragment location is -1, else both.
    virtual UniformLocation getUniformLocation(std::string_view name) const = 0;
    virtual UniformLocation getUniformLocation(Uniform name) const = 0;
    // -1 when absent.
    virtual int getAttributeLocation(std::string_view name) const = 0;
    virtual int getAttributeLocation(Attribute name) const = 0;
    // One past the highest uniform location of the stage.
    virtual int getMaxVertexLocation() const = 0;
    virtual int getMaxFragmentLocation() const = 0;
    virtual const std::unordered_map<std::string, AttributeBindInfo>& getActiveAttributes() const = 0;
    // Bytes of the stage's uniform buffer; 0 for any stage but VERTEX and FRAGMENT.
    virtual std::size_t getUniformBufferSize(ShaderStage stage) const = 0;
    // The record at that location (a location without one gets a zeroed record, so there is always one).
    virtual const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) const = 0;
    virtual const std::unordered_map<std::string, UniformInfo>&
    getAllActiveUniformInfo(ShaderStage stage) const = 0;

    const std::string& getVertexShader() const { return _vertexShader; }
    const std::string& getFragmentShader() const { return _fragmentShader; }
    VertexLayout* getVertexLayout() const { return _vertexLayout.get(); }
    std::uint32_t getProgramType() const { return _programType; }
    void setProgramType(std::uint32_t type) { _programType = type; }

protected:
    Program(std::string vertexShader, std::string fragmentShader);

    std::string _vertexShader;
    std::string _fragmentShader;
    std::unique_ptr<VertexLayout> _vertexLayout;
    std::uint32_t _programType = ProgramType::UNREGISTERED;
};

} // namespace kiln::backend
