#pragma once

// Stage sources with their binding lines, as the shader translator writes them, and a pipeline over two
// of them.

#include <cstddef>
#include <memory>

#include "platform/metal/Metal.h"

namespace platform::metal::test
{

// The interpolated vertex colour.
inline constexpr const char* kColorFragment = "#version 100\n"
                                              "#pragma metal entry fragment xlatMtlMain2\n"
                                              "#pragma metal uniforms 0\n"
                                              "#line 1\n"
                                              "precision mediump float;\n"
                                              "varying vec4 v_color;\n"
                                              "void main() { gl_FragColor = v_color; }\n";

// Positions moved by a matrix, and the first texel of the texture at binding 3.
inline constexpr const char* kMatrixVertex = "#version 100\n"
                                             "#pragma metal entry vertex xlatMtlMain1\n"
                                             "#pragma metal input a_position 0\n"
                                             "#pragma metal uniform u_MVPMatrix float 4 4 0 0\n"
                                             "#pragma metal uniforms 64\n"
                                             "#line 1\n"
                                             "attribute vec4 a_position; uniform mat4 u_MVPMatrix;\n"
                                             "void main() { gl_Position = u_MVPMatrix * a_position; }\n";
inline constexpr const char* kFirstTexelFragment =
    "#version 100\n"
    "#pragma metal entry fragment xlatMtlMain2\n"
    "#pragma metal texture u_tex0 2d 0 3\n"
    "#pragma metal uniforms 0\n"
    "#line 1\n"
    "precision mediump float; uniform sampler2D u_tex0;\n"
    "void main() { gl_FragColor = texture2D(u_tex0, vec2(0.0)); }\n";

// kMatrixVertex over two floats a vertex at `stride` bytes, and kFirstTexelFragment, into `format`.
inline std::shared_ptr<RenderPipelineState> firstTexelPipeline(Device& device, std::size_t stride,
                                                               PixelFormat format)
{
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = device.newLibrary(kMatrixVertex, nullptr)->newFunction("xlatMtlMain1");
    descriptor.fragmentFunction =
        device.newLibrary(kFirstTexelFragment, nullptr)->newFunction("xlatMtlMain2");
    VertexDescriptor vertex;
    vertex.attributes[0] = {VertexFormat::Float2, 0, 0};
    vertex.layouts[0].stride = stride;
    descriptor.vertexDescriptor = vertex;
    descriptor.colorAttachments[0].pixelFormat = format;
    return device.newRenderPipelineState(descriptor, nullptr);
}

} // namespace platform::metal::test
