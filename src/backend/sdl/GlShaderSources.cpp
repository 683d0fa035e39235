/*
 * Holds the GLSL of the renderer's programs as vertex and fragment pairs, joined by the names of
 * their in and out variables, so a rename has to be made in both halves. No string has a #version
 * line: that, then any define that picks a variant, must come before the body. Attribute locations
 * are fixed in the text and must agree with the vertex layouts the C++ side sets up.
 */
#include "backend/sdl/GlShaderSources.h"

namespace sawfly::shaders {

// For a model scaled by (2, 1, 1) the cofactor columns are (1,0,0), (0,2,0) and (0,0,2), so a
// normal (1,1,0) becomes (1,2,0): the direction the inverse transpose gives, at another length.
// The fragment shader normalises it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The normal matrix up to scale: the cofactors of the model's 3x3 (no inverse per
    // vertex), turned back for a mirrored transform.
    mat3 m = mat3(aModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cof * aNormal * sign(dot(m[0], cof[0]));
    vUv = aUv;
    vColor = aColor;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map or past its far end count as lit, and the small depth offset keeps
// a surface from shadowing itself. A strength of 0.6 leaves a fully shadowed point 0.4 of the
// direct light. Both axes of the cutout are divided by the viewport's width, which keeps the hole
// round: with z 0.1 and w 0.05, alpha is 0 up to distance 0.1 and untouched from 0.15.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uLit;
uniform vec3 uLightDir;      // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength; // 0: no shadows
uniform vec4 uCutout;          // x, y in viewport widths; z radius; w soft edge
uniform vec4 uViewport;        // pixels: x, y, width, height
layout(location = 0) out vec4 fragColor;

float Shadow() {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
    return mix(1.0, lit, uShadowStrength);
}

void main() {
#ifdef MESH_SOLID
    vec4 base = uColor * vColor; // no texture: nothing to sample
#else
    vec4 base = uColor * texture(uMainTex, vUv) * vColor;
#endif
    vec3 rgb = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, -uLightDir), 0.0);
        // Faces turned from the light are in their own shade: no map lookup.
        rgb = base.rgb * (uAmbient + uLightColor * (ndl > 0.0 ? ndl * Shadow() : 0.0));
    }
#ifdef MESH_SOLID
    fragColor = vec4(rgb, 1.0);
#else
    float alpha = base.a;
    if (uCutout.z > 0.0) {
        vec2 p = (gl_FragCoord.xy - uViewport.xy) / uViewport.z;
        float d = distance(p, uCutout.xy);
        alpha *= smoothstep(uCutout.z, uCutout.z + max(uCutout.w, 1e-4), d);
    }
    if (alpha < 0.004) discard;
    fragColor = vec4(rgb, alpha);
#endif
}
)";

// Opaque, untextured materials: no texture lookup and no discard, so the depth test can
// run before the shading.
const char* const kMeshSolidDefine = "#define MESH_SOLID\n";

// Must transform positions as kMeshVertex does for vShadowPos, or the depths compared in Shadow()
// no longer match.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0);
}
)";

// Depth is written without any shader output, so the body stays empty.
const char* const kShadowFragment = R"(
void main() {}
)";

// Vertex ids 0, 1, 2 give p = (0,0), (2,0), (0,2), hence corners (-1,-1), (3,-1), (-1,3). No
// vertex attributes are read. Depth is the far plane, so over a cleared depth buffer the test has
// to accept equal values.
const char* const kSkyVertex = R"(
void main() {
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// With a viewport at y 100 and 400 high, a fragment at y 300 gets t = 0.5, halfway between the two
// colours.
const char* const kSkyFragment = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
uniform vec4 uViewport;
layout(location = 0) out vec4 fragColor;
void main() {
    float t = clamp((gl_FragCoord.y - uViewport.y) / uViewport.w, 0.0, 1.0);
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, t), 1.0);
}
)";

const char* const kScaledSceneVertex = R"(
out vec2 vUv;
void main() {
    // One triangle over the screen; uv 0..1 inside it.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so what the scene left in its alpha channel does not reach the screen.
const char* const kScaledSceneFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// A size of 2 puts each corner one unit from the centre along both camera axes, provided those are
// unit vectors.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;   // -0.5..0.5
layout(location = 1) in vec4 aCenter;   // xyz world position, w size
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 world = aCenter.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenter.w;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// kParticleFragment is this same string, so an edit here changes the particles too.
const char* const kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * uColor * texture(uMainTex, vUv);
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// Particles are tinted, textured quads: the unlit colouring serves them as it stands.
const char* const kParticleFragment = kUnlitFragment;

// The locations are the UI's own and differ from the Attribute enum: uv is 1 and colour 2. On a
// 1920x1080 screen, pixel (960, 540) lands on clip position (0, 0).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition; // screen pixels, bottom-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In the text variant a distance of 0.5 is the glyph's outline, and fwidth fits the soft edge to
// the drawn size: a change of 0.1 per pixel gives w = 0.07, a fade from 0.43 to 0.57.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if defined(UI_TEXT)
    float d = texture(uTexture, vUv).r;
    float w = clamp(fwidth(d) * 0.7, 0.01, 0.25);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
#elif defined(UI_PICTURE)
    c *= texture(uTexture, vUv);
#endif
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

const char* const kUiPictureDefine = "#define UI_PICTURE\n";
const char* const kUiTextDefine = "#define UI_TEXT\n";

} // namespace sawfly::shaders
