#pragma once

// Stage sources with their binding lines, as the shader translator writes them.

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

} // namespace platform::metal::test
