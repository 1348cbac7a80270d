/*
 * Holds the GLSL source of the 2D, 3D, colour matrix and video programs as constant strings, and
 * compiles none of them. A program joins one vertex text and one fragment text, which meet through
 * varyings of equal name and type: what a fragment text reads, its vertex text has to write. Texts
 * with a common body, such as skinning, lighting or YUV conversion, take it from a macro of string
 * literals that is joined on in front of their main. The GL_ES branches give precisions to ES
 * compilers and leave plain declarations to desktop GLSL.
 */
#include "engine/renderer/backend/BuiltinShaders.h"

// GLSL ES 1.00 texts of the built-in programs. Each uniform lives in one stage only (or with one
// precision in both), as GLSL ES linking requires. The lit texts expect the light block
// (MAX_DIRECTIONAL_LIGHT_NUM, MAX_POINT_LIGHT_NUM, MAX_SPOT_LIGHT_NUM and, for normal mapping,
// USE_NORMAL_MAPPING) in front of them; light positions and directions are in eye space.

namespace kiln::backend::shaders
{

// ---- 2D -----------------------------------------------------------------------------------------------

const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Returns the interpolated colour as it comes, without a sampler, so a vertex text only has to
// write v_fragmentColor for it. Precision lowp is enough because GLSL ES gives it at least the
// range -2 to 2 in steps of 1/256, which holds colours from 0 to 1. A version that worked with
// texture coordinates or larger values would need mediump. depthClearFrag is this same string, so
// an edit here changes both.
const char* const vertexColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Carries a position and a texture coordinate but no colour, so it can only feed fragment texts
// that do not read v_fragmentColor, such as textureFrag; reading a varying that the vertex text
// lacks fails at link time. The coordinate goes through unflipped, unlike in texture3DVert. It is
// mediump because lowp steps are too coarse for it: at 1/256 a texture 1024 texels wide could be
// addressed only at every fourth texel.
const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Outputs the texel untouched, so neither a vertex colour nor a uniform can tint or fade the draw.
// The precision line is required on ES: the fragment stage has no default precision for floats
// there, and the declaration of v_texCoord would not compile without it. The sampler does not
// depend on it, as sampler2D defaults to lowp.
const char* const textureFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
void main()
{
    gl_FragColor = texture2D(u_tex0, v_texCoord);
}
)";

// Reads the sprite vertex by attribute name: a_position, a_color and a_texCoord are the names of
// the TexturedVertex layout at bytes 0, 12 and 16, so a renamed attribute would no longer be
// matched to its data. The position has three floats in memory; OpenGL ES fills the missing w of
// the vec4 with 1, and that is what lets the translation in u_MVPMatrix take effect.
const char* const positionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies all four channels, so the vertex colour has to be in the same alpha convention as the
// texture. Over a premultiplied texture, half opacity is the colour (0.5, 0.5, 0.5, 0.5): with (1,
// 1, 1, 0.5) the alpha would halve while the rgb kept full strength. With its one texture at
// u_tex0 this is the shape TextureSlotPrograms describes, so renaming the sampler would keep such
// draws from being shared. Read over white texels, it yields the vertex colour alone.
const char* const textureColorFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_tex0, v_texCoord);
}
)";

// Discards fragments instead of blending them, so cut-out parts write neither colour nor depth.
// The test looks at the texel's own alpha before the vertex colour is applied, so fading a draw
// through its colour does not move the cut. An alpha equal to the threshold is dropped too: with
// u_alpha_value 0.5 a texel of 0.5 goes and one of 0.6 stays, and with 0 only fully transparent
// texels go.
const char* const alphaTestFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float u_alpha_value;
uniform sampler2D u_tex0;
void main()
{
    vec4 texel = texture2D(u_tex0, v_texCoord);
    if (texel.a <= u_alpha_value)
        discard;
    gl_FragColor = texel * v_fragmentColor;
}
)";

// Takes the glyph's coverage from the texture's alpha and ignores its rgb, so the colour comes
// from u_textColor and the vertex colour alone. With u_textColor (1, 0, 0, 0.8), a white vertex
// colour and a glyph value of 0.5, the result is (1, 0, 0, 0.4). The red stays at 1: coverage goes
// into alpha only, so the blend function has to multiply the colour by alpha for the glyph's edges
// to come out soft.
const char* const labelNormalFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
uniform sampler2D u_tex0;
void main()
{
    float glyph = texture2D(u_tex0, v_texCoord).a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * glyph);
}
)";

// Rebuilds the glyph's edge from a distance field in the texture's alpha, where 0.5 is the outline
// and larger values lie inside. The smoothstep gives 0 up to 0.46 and 1 from 0.54; between them
// 0.48 is a quarter of the way and gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5. The width is in
// field units, not pixels, so the ramp widens on screen as the text is magnified. An edge of 0
// would make both limits equal, for which GLSL defines no result.
const char* const labelDistanceFieldFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
uniform sampler2D u_tex0;
void main()
{
    const float edge = 0.04;
    float field = texture2D(u_tex0, v_texCoord).a;
    float alpha = smoothstep(0.5 - edge, 0.5 + edge, field) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)";

// The texel's alpha is the glyph, its red channel the glyph grown by the outline.
const char* const labelOutlineFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_tex0;
uniform int u_effectType;
void main()
{
    vec4 texel = texture2D(u_tex0, v_texCoord);
    float glyph = texel.a;
    float outline = texel.r;
    vec4 color;
    if (u_effectType == 0)
        color = vec4(u_textColor.rgb, u_textColor.a * glyph);
    else if (u_effectType == 1)
        color = vec4(u_effectColor.rgb, u_effectColor.a * outline * (1.0 - glyph));
    else
        color = vec4(u_effectColor.rgb, u_effectColor.a * outline);
    gl_FragColor = v_fragmentColor * color;
}
)";

// Derives both the text and its glow from one distance field sample. The glow starts further out
// than the text: the square root lifts a field of 0.25 to 0.5, where its ramp begins, while the
// text ramp begins at 0.46. Below 0.46 the text weight is 0 and the mix returns the glow colour
// alone; from 0.54 it is 1 and the glow is gone. On the outline, at 0.5, the weight is 0.5 and the
// glow about 0.37, so both contribute. Alpha carries the coverage and the rgb is not scaled by it.
const char* const labelDistanceFieldGlowFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_tex0;
void main()
{
    const float edge = 0.04;
    float field = texture2D(u_tex0, v_texCoord).a;
    float text = smoothstep(0.5 - edge, 0.5 + edge, field);
    float glow = smoothstep(0.5, 1.0, sqrt(field));
    vec4 glowColor = vec4(u_effectColor.rgb, u_effectColor.a * glow);
    vec4 textColor = vec4(u_textColor.rgb, u_textColor.a * text);
    gl_FragColor = v_fragmentColor * mix(glowColor, textColor, text);
}
)";

// Premultiplies the colour in the vertex stage: a_color (1, 0.5, 0, 0.5) with u_alpha 0.5 gives an
// alpha of 0.25 and the output (0.25, 0.125, 0, 0.25). The blend function must therefore take the
// source colour as it is, since multiplying by alpha again would darken it. The texture coordinate
// is not for a texture here: colorDiscFrag measures its length, so it has to run from -1 to 1
// across the disc's quad, with (0, 0) at the centre.
const char* const colorDiscVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform float u_alpha;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    float alpha = a_color.a * u_alpha;
    v_fragmentColor = vec4(a_color.rgb * alpha, alpha);
    v_texCoord = a_texCoord;
}
)";

// A filled unit disc in texture space.
const char* const colorDiscFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = v_fragmentColor * step(0.0, 1.0 - length(v_texCoord));
}
)";

// The point size comes in the texture coordinate's x.
const char* const colorPointVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform float u_alpha;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    float alpha = a_color.a * u_alpha;
    v_fragmentColor = vec4(a_color.rgb * alpha, alpha);
}
)";

// Hands on the position as it was before the projection, so that radialGradientFrag measures
// distances in the units of the vertices, whatever scale or rotation u_MVPMatrix applies. u_center
// and u_radius have to be given in those same units. v_position takes the vertex stage's highp
// default while the fragment text reads it as mediump; GLSL ES lets the precision of a varying
// differ between the stages, unlike that of a uniform.
const char* const positionOnlyVert = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
varying vec4 v_position;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_position = a_position;
}
)";

const char* const radialGradientFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform vec4 u_startColor;
uniform vec4 u_endColor;
uniform vec2 u_center;
uniform float u_radius;
uniform float u_expand;
varying vec4 v_position;
void main()
{
    float d = distance(v_position.xy, u_center) / u_radius;
    if (d <= u_expand)
        gl_FragColor = u_startColor;
    else if (d <= 1.0)
        gl_FragColor = mix(u_startColor, u_endColor, (d - u_expand) / (1.0 - u_expand));
    else
        gl_FragColor = vec4(0.0);
}
)";

// Applies the vertex colour before the weighting, so a tint changes only how bright the grey is
// and never colours it. The weights sum to 1: white stays at 1, and pure green becomes 0.7152. As
// the sum is linear and has no offset, a premultiplied colour gives a premultiplied grey, no
// larger than its alpha. The alpha itself passes through, so the draw blends as its coloured
// counterpart does.
const char* const grayScaleFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
void main()
{
    vec4 c = v_fragmentColor * texture2D(u_tex0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// Gives the whole draw one colour from a uniform, under the varying name that vertexColorFrag
// reads, so the vertices need no a_color. The uniform has the vertex stage's highp default here.
// On ES it must not be paired with a fragment text that declares its own u_color under mediump,
// such as uniformColor3DFrag: one uniform with two precisions does not link.
const char* const uniformColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = u_color;
}
)";

// Colour from u_tex0, alpha from the red channel of u_tex1; the colour is premultiplied by that alpha.
const char* const separateAlphaFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
void main()
{
    float alpha = texture2D(u_tex1, v_texCoord).r;
    vec4 texel = vec4(texture2D(u_tex0, v_texCoord).rgb * alpha, alpha);
    gl_FragColor = v_fragmentColor * texel;
}
)";

// Works as grayScaleFrag does once the texel has been put together from two textures, both read at
// the same coordinate. The colour is multiplied by the alpha before the grey is taken, so the
// result is premultiplied: a red texel (1, 0, 0) with alpha 0.5 and a white vertex colour becomes
// (0.5, 0, 0), then a grey of 0.1063 with alpha 0.5. The alpha of u_tex0 is not read, so that
// texture may have a format without one.
const char* const grayScaleSeparateAlphaFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
void main()
{
    float alpha = texture2D(u_tex1, v_texCoord).r;
    vec4 c = v_fragmentColor * vec4(texture2D(u_tex0, v_texCoord).rgb * alpha, alpha);
    float grey = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// Positions are already in clip space; every vertex gets the depth of the uniform.
const char* const depthClearVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform float depth;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = vec4(a_position.xy, depth, 1.0);
    v_fragmentColor = a_color;
}
)";

// Shares the string of vertexColorFrag, as a depth clear needs nothing but the v_fragmentColor
// that depthClearVert writes. The pointer is copied, so this line has to stay below that
// definition. If either program ever needs different output, give this one a text of its own, as
// an edit of the shared one reaches both.
const char* const depthClearFrag = vertexColorFrag;

// ---- 3D -----------------------------------------------------------------------------------------------

const char* const uniformColor3DFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color;
}
)";

// Needs v_texCoord, which texture3DVert and skinned3DVert write. No vertex colour takes part, so a
// mesh without a_color can use it, and u_color tints and fades the whole draw at once. The alpha
// is a product as well: a texel alpha of 0.5 under a u_color alpha of 0.5 comes out as 0.25.
const char* const textureUniformColor3DFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform vec4 u_color;
uniform sampler2D u_tex0;
void main()
{
    gl_FragColor = texture2D(u_tex0, v_texCoord) * u_color;
}
)";

// Turns the v coordinate around, so a mesh coordinate of 0.25 samples at 0.75. This suits meshes
// whose v runs up the texture, while the sprite coordinates of Tex2F run down it. Data that has
// been flipped already would come out upside down, so the flip belongs in one place only.
// Coordinates outside 0 to 1 stay usable where the texture repeats: 1.25 becomes -0.25, the same
// texel as 0.75.
const char* const texture3DVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// The affine joint matrices as three rows each.
#define KILN_SKINNING_PALETTE                                                                                \
    "const int SKINNING_JOINT_COUNT = 60;\n"                                                                 \
    "uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];\n"                                              \
    "attribute vec4 a_blendWeight;\n"                                                                        \
    "attribute vec4 a_blendIndex;\n"                                                                         \
    "vec4 skinPosition(vec4 position)\n"                                                                     \
    "{\n"                                                                                                    \
    "    vec3 skinned = vec3(0.0);\n"                                                                        \
    "    for (int i = 0; i < 4; ++i)\n"                                                                      \
    "    {\n"                                                                                                \
    "        int row = int(a_blendIndex[i]) * 3;\n"                                                          \
    "        float weight = a_blendWeight[i];\n"                                                             \
    "        skinned += weight * vec3(dot(position, u_matrixPalette[row]),\n"                                \
    "                                 dot(position, u_matrixPalette[row + 1]),\n"                            \
    "                                 dot(position, u_matrixPalette[row + 2]));\n"                           \
    "    }\n"                                                                                                \
    "    return vec4(skinned, position.w);\n"                                                                \
    "}\n"                                                                                                    \
    "vec3 skinVector(vec3 v)\n"                                                                              \
    "{\n"                                                                                                    \
    "    vec3 skinned = vec3(0.0);\n"                                                                        \
    "    for (int i = 0; i < 4; ++i)\n"                                                                      \
    "    {\n"                                                                                                \
    "        int row = int(a_blendIndex[i]) * 3;\n"                                                          \
    "        float weight = a_blendWeight[i];\n"                                                             \
    "        skinned += weight * vec3(dot(v, u_matrixPalette[row].xyz),\n"                                   \
    "                                 dot(v, u_matrixPalette[row + 1].xyz),\n"                               \
    "                                 dot(v, u_matrixPalette[row + 2].xyz));\n"                              \
    "    }\n"                                                                                                \
    "    return skinned;\n"                                                                                  \
    "}\n"

// Declares a_position ahead of the palette macro because its type differs between the skinned
// texts: vec3 here, vec4 in skinnedLit3DVert. The w of 1 set in main makes each joint row add its
// fourth component, the translation. Joint 2 uses rows 6, 7 and 8 of the 180. All four influences
// are read for each vertex, so an unused one needs weight 0 and still an index from 0 to 59. The
// weights have to sum to 1: a sum of 0.9 would pull the vertex a tenth of the way to the origin.
const char* const skinned3DVert = "attribute vec3 a_position;\n" KILN_SKINNING_PALETTE R"(
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * skinPosition(vec4(a_position, 1.0));
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// Eye-space lighting inputs: the normal (or, with normal mapping, every light vector in tangent space)
// and the vectors from the vertex to the point and spot lights.
#define KILN_LIT_VERTEX_DECLARATIONS                                                                         \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "#if MAX_DIRECTIONAL_LIGHT_NUM > 0\n"                                                                    \
    "uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                   \
    "varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                         \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "#if MAX_POINT_LIGHT_NUM > 0\n"                                                                          \
    "uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];\n"                                        \
    "varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];\n"                                     \
    "#endif\n"                                                                                               \
    "#if MAX_SPOT_LIGHT_NUM > 0\n"                                                                           \
    "uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];\n"                                          \
    "varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                                       \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];\n"                                         \
    "varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                                               \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "attribute vec2 a_texCoord;\n"                                                                           \
    "attribute vec3 a_normal;\n"                                                                             \
    "attribute vec3 a_tangent;\n"                                                                            \
    "attribute vec3 a_binormal;\n"                                                                           \
    "uniform mat4 u_MVPMatrix;\n"                                                                            \
    "uniform mat4 u_MVMatrix;\n"                                                                             \
    "uniform mat4 u_PMatrix;\n"                                                                              \
    "uniform mat3 u_NormalMatrix;\n"                                                                         \
    "varying vec2 v_texCoord;\n"                                                                             \
    "varying vec3 v_normal;\n"                                                                               \
    "vec3 toTangentSpace(vec3 v, vec3 t, vec3 b, vec3 n)\n"                                                  \
    "{\n"                                                                                                    \
    "    return vec3(dot(v, t), dot(v, b), dot(v, n));\n"                                                    \
    "}\n"                                                                                                    \
    "void passLighting(vec4 eyePosition, vec3 normal, vec3 tangent, vec3 binormal)\n"                        \
    "{\n"                                                                                                    \
    "    vec3 n = normalize(u_NormalMatrix * normal);\n"                                                     \
    "    vec3 t = normalize(u_NormalMatrix * tangent);\n"                                                    \
    "    vec3 b = normalize(u_NormalMatrix * binormal);\n"                                                   \
    "    v_normal = n;\n"                                                                                    \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "#if MAX_DIRECTIONAL_LIGHT_NUM > 0\n"                                                                    \
    "    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)\n"                                              \
    "        v_dirLightDirection[i] = toTangentSpace(u_DirLightSourceDirection[i], t, b, n);\n"              \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "#if MAX_POINT_LIGHT_NUM > 0\n"                                                                          \
    "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)\n"                                                    \
    "    {\n"                                                                                                \
    "        vec3 toLight = u_PointLightSourcePosition[i] - eyePosition.xyz;\n"                              \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "        toLight = toTangentSpace(toLight, t, b, n);\n"                                                  \
    "#endif\n"                                                                                               \
    "        v_vertexToPointLightDirection[i] = toLight;\n"                                                  \
    "    }\n"                                                                                                \
    "#endif\n"                                                                                               \
    "#if MAX_SPOT_LIGHT_NUM > 0\n"                                                                           \
    "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)\n"                                                     \
    "    {\n"                                                                                                \
    "        vec3 toLight = u_SpotLightSourcePosition[i] - eyePosition.xyz;\n"                               \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "        toLight = toTangentSpace(toLight, t, b, n);\n"                                                  \
    "        v_spotLightDirection[i] = toTangentSpace(u_SpotLightSourceDirection[i], t, b, n);\n"            \
    "#endif\n"                                                                                               \
    "        v_vertexToSpotLightDirection[i] = toLight;\n"                                                   \
    "    }\n"                                                                                                \
    "#endif\n"                                                                                               \
    "}\n"

// Projects in two steps, since the lighting needs the position in eye space in between: u_MVMatrix
// goes first, passLighting takes light positions relative to the result, and u_PMatrix finishes
// the job. Both matrices have to be set for that reason. The vectors to the lights are passed on
// at full length, because the fragment text needs their distance for the falloff and normalizes
// them itself. A light count of 0 removes its arrays, which GLSL does not allow to be empty.
const char* const lit3DVert = "attribute vec4 a_position;\n" KILN_LIT_VERTEX_DECLARATIONS R"(
void main()
{
    vec4 eyePosition = u_MVMatrix * a_position;
    passLighting(eyePosition, a_normal, a_tangent, a_binormal);
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
    gl_Position = u_PMatrix * eyePosition;
}
)";

// Skins before anything else, so the lighting sees the posed surface. The position goes through
// skinPosition with the joints' translation, which needs a w of 1 in a_position; the normal,
// tangent and binormal go through skinVector, which uses only the xyz of each row, as a direction
// must not be moved. Blending several joints can shorten these vectors, and passLighting
// normalizes them afterwards. The palette macro stands before the lighting one, and main comes
// after both because GLSL wants functions declared before their use.
const char* const skinnedLit3DVert =
    "attribute vec4 a_position;\n" KILN_SKINNING_PALETTE KILN_LIT_VERTEX_DECLARATIONS R"(
void main()
{
    vec4 eyePosition = u_MVMatrix * skinPosition(a_position);
    passLighting(eyePosition, skinVector(a_normal), skinVector(a_tangent), skinVector(a_binormal));
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
    gl_Position = u_PMatrix * eyePosition;
}
)";

// Diffuse lighting from the ambient, directional, point and spot lights, for either fragment text.
#define KILN_LIT_FRAGMENT_LIGHTING                                                                           \
    "#ifdef GL_ES\n"                                                                                         \
    "precision mediump float;\n"                                                                             \
    "#endif\n"                                                                                               \
    "#if MAX_DIRECTIONAL_LIGHT_NUM > 0\n"                                                                    \
    "uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                       \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                         \
    "#else\n"                                                                                                \
    "uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                                   \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "#if MAX_POINT_LIGHT_NUM > 0\n"                                                                          \
    "uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];\n"                                           \
    "uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];\n"                                   \
    "varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];\n"                                     \
    "#endif\n"                                                                                               \
    "#if MAX_SPOT_LIGHT_NUM > 0\n"                                                                           \
    "uniform vec3 u_SpotLightSourceColor[MAX_SPOT_LIGHT_NUM];\n"                                             \
    "uniform float u_SpotLightSourceInnerAngleCos[MAX_SPOT_LIGHT_NUM];\n"                                    \
    "uniform float u_SpotLightSourceOuterAngleCos[MAX_SPOT_LIGHT_NUM];\n"                                    \
    "uniform float u_SpotLightSourceRangeInverse[MAX_SPOT_LIGHT_NUM];\n"                                     \
    "varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                                       \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                                               \
    "#else\n"                                                                                                \
    "uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];\n"                                         \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "uniform vec3 u_AmbientLightSourceColor;\n"                                                              \
    "uniform vec4 u_color;\n"                                                                                \
    "varying vec2 v_texCoord;\n"                                                                             \
    "varying vec3 v_normal;\n"                                                                               \
    "vec3 diffuse(vec3 normal, vec3 toLight, vec3 color, float attenuation)\n"                               \
    "{\n"                                                                                                    \
    "    return color * max(dot(normal, toLight), 0.0) * attenuation;\n"                                     \
    "}\n"                                                                                                    \
    "vec3 lighting(vec3 normal)\n"                                                                           \
    "{\n"                                                                                                    \
    "    vec3 light = u_AmbientLightSourceColor;\n"                                                          \
    "#if MAX_DIRECTIONAL_LIGHT_NUM > 0\n"                                                                    \
    "    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)\n"                                              \
    "    {\n"                                                                                                \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "        vec3 direction = v_dirLightDirection[i];\n"                                                     \
    "#else\n"                                                                                                \
    "        vec3 direction = u_DirLightSourceDirection[i];\n"                                               \
    "#endif\n"                                                                                               \
    "        light += diffuse(normal, -normalize(direction), u_DirLightSourceColor[i], 1.0);\n"              \
    "    }\n"                                                                                                \
    "#endif\n"                                                                                               \
    "#if MAX_POINT_LIGHT_NUM > 0\n"                                                                          \
    "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)\n"                                                    \
    "    {\n"                                                                                                \
    "        vec3 scaled = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];\n"          \
    "        float attenuation = clamp(1.0 - dot(scaled, scaled), 0.0, 1.0);\n"                              \
    "        light += diffuse(normal, normalize(v_vertexToPointLightDirection[i]),\n"                        \
    "                         u_PointLightSourceColor[i], attenuation);\n"                                   \
    "    }\n"                                                                                                \
    "#endif\n"                                                                                               \
    "#if MAX_SPOT_LIGHT_NUM > 0\n"                                                                           \
    "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)\n"                                                     \
    "    {\n"                                                                                                \
    "#ifdef USE_NORMAL_MAPPING\n"                                                                            \
    "        vec3 spotDirection = v_spotLightDirection[i];\n"                                                \
    "#else\n"                                                                                                \
    "        vec3 spotDirection = u_SpotLightSourceDirection[i];\n"                                          \
    "#endif\n"                                                                                               \
    "        vec3 scaled = v_vertexToSpotLightDirection[i] * u_SpotLightSourceRangeInverse[i];\n"            \
    "        float attenuation = clamp(1.0 - dot(scaled, scaled), 0.0, 1.0);\n"                              \
    "        vec3 toLight = normalize(v_vertexToSpotLightDirection[i]);\n"                                   \
    "        float cone = smoothstep(u_SpotLightSourceOuterAngleCos[i], "                                    \
    "u_SpotLightSourceInnerAngleCos[i],\n"                                                                   \
    "                                dot(toLight, -normalize(spotDirection)));\n"                            \
    "        light += diffuse(normal, toLight, u_SpotLightSourceColor[i], attenuation * cone);\n"            \
    "    }\n"                                                                                                \
    "#endif\n"                                                                                               \
    "    return light;\n"                                                                                    \
    "}\n"

// Normalizes v_normal again because interpolation shortens it: halfway between two unit normals at
// a right angle its length is about 0.71. The light scales rgb only, and the factor 1.0 leaves the
// alpha to u_color. The sum of the lights is not clamped here, so several strong ones can exceed
// 1. The normal used is in eye space, while USE_NORMAL_MAPPING turns the light vectors into
// tangent space, so this text belongs with a light block that does not define it.
const char* const litColor3DFrag = KILN_LIT_FRAGMENT_LIGHTING R"(
void main()
{
    gl_FragColor = u_color * vec4(lighting(normalize(v_normal)), 1.0);
}
)";

const char* const litTexture3DFrag = KILN_LIT_FRAGMENT_LIGHTING R"(
uniform sampler2D u_tex0;
#ifdef USE_NORMAL_MAPPING
uniform sampler2D u_normalTex;
#endif
void main()
{
#ifdef USE_NORMAL_MAPPING
    vec3 normal = normalize(texture2D(u_normalTex, v_texCoord).xyz * 2.0 - 1.0);
#else
    vec3 normal = normalize(v_normal);
#endif
    gl_FragColor = texture2D(u_tex0, v_texCoord) * u_color * vec4(lighting(normal), 1.0);
}
)";

// Applies the projection alone, so the particle positions have to arrive in eye space, already
// moved by the model and view transforms. Setting u_MVPMatrix has no effect, as the text does not
// declare it. The v coordinate is turned around as in texture3DVert. The colour travels per
// vertex, so particles of different colours can go into one draw, with u_color of the fragment
// texts on top.
const char* const particle3DVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// Multiplies the texel, the particle's own colour and the colour of the whole draw, in all four
// channels. Alphas of 0.5, 0.5 and 0.8 therefore leave 0.2. Setting u_color to white leaves the
// particles as their vertices colour them; an unset uniform is 0 in OpenGL ES and would make the
// draw black and transparent.
const char* const particleTexture3DFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_color;
uniform sampler2D u_tex0;
void main()
{
    gl_FragColor = texture2D(u_tex0, v_texCoord) * v_fragmentColor * u_color;
}
)";

// Serves particles without a texture and can still follow particle3DVert: a vertex text may write
// a varying, here v_texCoord, that the fragment text does not declare. Only the reverse fails to
// link. Having no sampler, it needs no texture bound, and its output equals that of
// particleTexture3DFrag over white texels.
const char* const particleColor3DFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
uniform vec4 u_color;
void main()
{
    gl_FragColor = v_fragmentColor * u_color;
}
)";

// The sky box is drawn at the far plane; the cube is looked up along the rotated position.
const char* const skyboxVert = R"(
attribute vec3 a_position;
uniform mat4 u_cameraRot;
varying vec3 v_reflect;
void main()
{
    v_reflect = (u_cameraRot * vec4(a_position, 1.0)).xyz;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

// Looks the cube up by direction: the largest component picks the face, so v_reflect needs no
// normalizing and (0.5, -1, 0.25) reads the negative y face. The position passed by skyboxVert
// doubles as that direction and must not be the zero vector. As skyboxVert sets z equal to w, the
// box lies at depth 1 under the default depth range; over a depth buffer cleared to 1, the depth
// test has to accept equal values for it to show.
const char* const skyboxFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec3 v_reflect;
uniform samplerCube u_Env;
uniform vec4 u_color;
void main()
{
    gl_FragColor = textureCube(u_Env, v_reflect) * u_color;
}
)";

// Passes the normal on without a matrix, so it stays in the terrain's own space, and terrainFrag's
// u_lightDir has to be given in that space too. That direction points from the light to the
// ground, as terrainFrag negates it before the dot product. The texture coordinate is handed over
// unscaled, because the alpha map and light map span the terrain once while the detail textures
// multiply it: 0.5 with a detail size of 32 reads at 16, which needs a repeating texture.
const char* const terrainVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_normal;
#else
varying vec2 v_texCoord;
varying vec3 v_normal;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_normal = a_normal;
}
)";

// Up to four detail textures blended by the alpha map's channels, an optional light map and one
// directional light.
const char* const terrainFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform vec3 u_color;
varying vec2 v_texCoord;
varying vec3 v_normal;
uniform int u_has_alpha;
uniform int u_has_light_map;
uniform sampler2D u_alphaMap;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform sampler2D u_lightMap;
uniform float u_detailSize[4];
uniform vec3 u_lightDir;
void main()
{
    vec4 lightColor = u_has_light_map > 0 ? texture2D(u_lightMap, v_texCoord) : vec4(1.0);
    float lightFactor = max(dot(-normalize(u_lightDir), normalize(v_normal)), 0.0);
    vec4 color;
    if (u_has_alpha > 0)
    {
        vec4 blend = texture2D(u_alphaMap, v_texCoord);
        color = texture2D(u_tex0, v_texCoord * u_detailSize[0]) * blend.r +
                texture2D(u_tex1, v_texCoord * u_detailSize[1]) * blend.g +
                texture2D(u_tex2, v_texCoord * u_detailSize[2]) * blend.b +
                texture2D(u_tex3, v_texCoord * u_detailSize[3]) * blend.a;
    }
    else
    {
        color = texture2D(u_tex0, v_texCoord);
    }
    gl_FragColor = vec4(color.rgb * lightColor.rgb * lightFactor, 1.0);
}
)";

// Declares the position as vec3 and adds the w of 1 itself, so the translation in u_MVPMatrix
// applies without relying on how a missing component is filled in. positionColorVert does the same
// work from a vec4. v_fragmentColor is its only varying, which is what vertexColorFrag reads; the
// colour blends along a line whose two ends differ.
const char* const lineColor3DVert = R"(
attribute vec3 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = u_MVPMatrix * vec4(a_position, 1.0);
    v_fragmentColor = a_color;
}
)";

// ---- Colour matrix and video ---------------------------------------------------------------------------

// u_mix_hsv is the hue, saturation and value adjustment as one colour matrix (the colour as a row vector
// times the matrix); u_filter_rgb scales the result. Premultiplied colour stays premultiplied.
const char* const hsvFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
uniform mat3 u_mix_hsv;
uniform vec3 u_filter_rgb;
void main()
{
    vec4 texel = texture2D(u_tex0, v_texCoord);
    vec3 shaded = clamp(u_mix_hsv * texel.rgb * u_filter_rgb, 0.0, texel.a);
    gl_FragColor = v_fragmentColor * vec4(shaded, texel.a);
}
)";

// Multiplies by the alpha first and then runs the same steps as hsvFrag. That order is sound
// because the matrix has no offset: transforming colour times alpha equals alpha times the
// transformed colour. The clamp keeps the premultiplied rule that no channel exceeds the alpha:
// with alpha 0.5, a channel driven to 0.7 ends at 0.5 and a negative one at 0. It comes after
// u_filter_rgb, so a filter above 1 is held in as well, but before the vertex colour, which has to
// be premultiplied itself.
const char* const hsvSeparateAlphaFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform mat3 u_mix_hsv;
uniform vec3 u_filter_rgb;
void main()
{
    float alpha = texture2D(u_tex1, v_texCoord).r;
    vec3 color = texture2D(u_tex0, v_texCoord).rgb * alpha;
    vec3 shaded = clamp(u_mix_hsv * color * u_filter_rgb, 0.0, alpha);
    gl_FragColor = v_fragmentColor * vec4(shaded, alpha);
}
)";

// Differs from positionTextureColorVert only in turning v around, so a coordinate of 0 samples at
// 1. Choosing between the two is choosing which way the data's v runs; the wrong one shows the
// image upside down. It writes both varyings, so the colour matrix and video fragment texts can
// follow it as they follow the sprite text.
const char* const quadTextureVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// Shares the string of positionColorVert, as an untextured quad has no v coordinate to turn
// around. The definition copied from has to stay above this line, and an edit there changes the
// quads as well.
const char* const quadColorVert = positionColorVert;

// The two YUV planes and colorTransform: columns 0 to 2 hold the YUV-to-RGB matrix in xyz and the YUV
// offsets in w.
#define KILN_YUV_TO_RGB                                                                                      \
    "#ifdef GL_ES\n"                                                                                         \
    "precision mediump float;\n"                                                                             \
    "#endif\n"                                                                                               \
    "varying vec4 v_fragmentColor;\n"                                                                        \
    "varying vec2 v_texCoord;\n"                                                                             \
    "uniform sampler2D u_tex0;\n"                                                                            \
    "uniform sampler2D u_tex1;\n"                                                                            \
    "uniform mat4 colorTransform;\n"                                                                         \
    "vec3 toRGB(vec3 yuv)\n"                                                                                 \
    "{\n"                                                                                                    \
    "    mat3 m = mat3(colorTransform[0].xyz, colorTransform[1].xyz, colorTransform[2].xyz);\n"              \
    "    vec3 offset = vec3(colorTransform[0].w, colorTransform[1].w, colorTransform[2].w);\n"               \
    "    return m * (yuv - offset);\n"                                                                       \
    "}\n"

// Reads luma from the x of the first plane and the two chroma values from the y and w of the
// second. A luminance-alpha texture fits that, since OpenGL ES samples it as (L, L, L, A) and yw
// are its two channels. toRGB subtracts the offsets before the matrix, so a sample equal to them
// gives black. Column 0 is what luma adds to red, green and blue, and columns 1 and 2 are the
// shares of the chroma values. Video has no alpha of its own, so 1.0 leaves opacity to the vertex
// colour.
const char* const videoYuvDualSamplerFrag = KILN_YUV_TO_RGB R"(
void main()
{
    vec3 yuv = vec3(texture2D(u_tex0, v_texCoord).x, texture2D(u_tex1, v_texCoord).yw);
    gl_FragColor = v_fragmentColor * vec4(toRGB(yuv), 1.0);
}
)";

// Differs from videoYuvDualSamplerFrag only in the channels: luma comes from w, which is where an
// alpha-only texture holds its value, and chroma from x and y. A luminance-alpha chroma plane
// would not do here, as its x and y are the same channel. The text has to be chosen by the formats
// of the two planes, while colorTransform serves both alike.
const char* const videoYuvLumaChromaFrag = KILN_YUV_TO_RGB R"(
void main()
{
    vec3 yuv = vec3(texture2D(u_tex0, v_texCoord).w, texture2D(u_tex1, v_texCoord).xy);
    gl_FragColor = v_fragmentColor * vec4(toRGB(yuv), 1.0);
}
)";

// Swaps the first and third channels for pixels stored blue first but sampled as if red came
// first: a sample of (0.1, 0.2, 0.3, 1) becomes (0.3, 0.2, 0.1, 1). A texture whose format already
// puts the channels in order must use textureColorFrag, or red and blue would trade places. Unlike
// the YUV texts it keeps the texture's alpha, so frames whose fourth byte is 0 would come out with
// alpha 0.
const char* const videoBgraFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_tex0, v_texCoord).bgra;
}
)";

} // namespace kiln::backend::shaders
