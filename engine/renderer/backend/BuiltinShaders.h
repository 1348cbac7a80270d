/*
 * Declares one constant pointer per shader stage, so a program is built by pairing a Vert text
 * with a Frag text whose varyings match it in name and type; a mismatch shows up only when the
 * program is linked.
 */
#pragma once

// The built-in shader sources: GLSL ES 1.00 texts. Vertex texts take a_position, a_color, a_texCoord and
// a_normal by those names; fragment texts sample u_tex0 (and u_tex1 for a separate alpha texture).

namespace kiln::backend::shaders
{

// A namespace-scope const has internal linkage by default, so extern is what lets all includers
// share one definition. The defining source needs this declaration in view or its own extern, or
// linking fails.
extern const char* const positionColorVert;
// GLSL ES 1.00 gives fragment shaders no default float precision, so a fragment text that uses
// floats must declare one.
extern const char* const vertexColorFrag;
extern const char* const positionTextureVert;
extern const char* const textureFrag;
extern const char* const positionTextureColorVert;
extern const char* const textureColorFrag;
extern const char* const alphaTestFrag;
extern const char* const labelNormalFrag;
extern const char* const labelDistanceFieldFrag;
extern const char* const labelOutlineFrag;
extern const char* const labelDistanceFieldGlowFrag;
extern const char* const colorDiscVert;
extern const char* const colorDiscFrag;
extern const char* const colorPointVert;
extern const char* const positionOnlyVert;
extern const char* const radialGradientFrag;
extern const char* const grayScaleFrag;
extern const char* const uniformColorVert;
// Sampler uniforms start at unit 0, so u_tex1 must be pointed at another unit after linking, or it
// reads the same texture as u_tex0.
extern const char* const separateAlphaFrag;
extern const char* const grayScaleSeparateAlphaFrag;
extern const char* const depthClearVert;
extern const char* const depthClearFrag;
extern const char* const uniformColor3DFrag;
extern const char* const litColor3DFrag;
extern const char* const litTexture3DFrag;
extern const char* const textureUniformColor3DFrag;
extern const char* const particle3DVert;
extern const char* const particleTexture3DFrag;
extern const char* const particleColor3DFrag;
// A uniform declared in both stages is a single variable, so its type and precision must agree
// across the paired texts.
extern const char* const lit3DVert;
extern const char* const skinnedLit3DVert;
extern const char* const texture3DVert;
extern const char* const skinned3DVert;
extern const char* const skyboxVert;
extern const char* const skyboxFrag;
extern const char* const terrainVert;
extern const char* const terrainFrag;
extern const char* const lineColor3DVert;
extern const char* const hsvFrag;
extern const char* const hsvSeparateAlphaFrag;
extern const char* const quadTextureVert;
extern const char* const quadColorVert;
extern const char* const videoYuvDualSamplerFrag;
extern const char* const videoYuvLumaChromaFrag;
extern const char* const videoBgraFrag;

} // namespace kiln::backend::shaders
