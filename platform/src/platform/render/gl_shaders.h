#pragma once
// The renderer's shaders, written once for GLSL 3.30 core and GLSL ES 3.00: the bodies carry no
// #version line; glslSource() puts the right one (and ES's precisions) in front, for these and the
// interface renderer's alike.
#include <string>

#include "platform/core/result.h"
#include "platform/render/gl_api.h"

namespace rr::shaders {

// "#version 330 core", or "#version 300 es" with high precision for floats, ints and both sampler
// kinds (ES gives a fragment shader's floats and array samplers none of their own), before `body`.
std::string glslSource(const char* body, bool es);

// Compiles both stages (bodies as glslSource takes them) and links them into a program; fails with
// the driver's log, "<name> did not compile: ..." or "... did not link: ...", freeing what it made.
Result<GLuint> buildProgram(const char* vertex, const char* fragment, bool es, const std::string& name);

// Attribute locations shared by the mesh shader's two vertex layouts (instanced and batched).
enum MeshAttribute {
    aPosition = 0,
    aUv = 1,
    aRow0 = 2,
    aRow1 = 3,
    aRow2 = 4,
    aColor = 5,
    aMaterial = 6,
    aLights0 = 7,
    aLights1 = 8,
    aPieceLights = 9,
    aNormal = 10
};
// Point lights one mesh can take: the ones whose reach touches it, nearest first.
constexpr int kLightsPerMesh = 8;
// The mesh shader is built for each of these counts of point lights, its loop unrolled; a mesh is
// drawn by the build for the least count that holds its list, the rest of the slots naming the
// black light (the last of the point-light uniforms), which adds nothing.
// Each light a pixel sums costs about what the rest of its shading does, so the short lists most
// meshes have (one or two lamps) each have a build of their own.
constexpr int kLightCounts[] = {0, 1, 2, 4, kLightsPerMesh};
constexpr int kLightBuilds = 5;
// Each of those builds again for plain meshes (texture layer 0, white), sampling no texture.
constexpr int kMeshBuilds = 2 * kLightBuilds;
// The build for `lights` listed lights on a mesh textured or plain.
constexpr int meshBuild(int lights, bool plain) {
    return (lights <= 2 ? lights : lights <= 4 ? 3 : 4) + (plain ? kLightBuilds : 0);
}
// Slots for a camera's point lights; the one after them is the black light.
constexpr int kPointLightSlots = 16;
// The sprite shader's (particles, blob shadows, trails).
enum SpriteAttribute { sPosition = 0, sUv = 1, sColor = 2 };

// Flat-shaded, textured, lit and fogged primitives. Each corner carries its face's normal (faces
// of different planes share no vertex), so a face's normal, and its ambient and directional light,
// are worked out once a vertex and held flat across it: a pixel pays only for its texture, its
// point lights and its fog.
inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_row0;
layout(location = 3) in vec4 a_row1;
layout(location = 4) in vec4 a_row2;
layout(location = 5) in vec4 a_color;    // rgb, emission
layout(location = 6) in vec4 a_material; // tiling u, tiling v, texture layer, shadeless
layout(location = 7) in vec4 a_lights0;  // indices of the point lights that reach it
layout(location = 8) in vec4 a_lights1;
// xy: uv offset of a piece of a large plane; z: how many of the lights above are listed (the
// renderer picks the shader's build by it)
layout(location = 9) in vec4 a_pieceLights;
layout(location = 10) in vec3 a_normal; // the face's, in the mesh's own space
uniform mat4 u_viewProjection;
uniform vec3 u_ambient;
uniform vec3 u_directionalDirection[2];
uniform vec3 u_directionalColor[2];
out vec3 v_world;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec4 v_material;
flat out vec4 v_lights0;
flat out vec4 v_lights1;
// The face's light from the ambient and the directional lights, its emission and shadelessness
// folded in: the pixel's colour is its albedo times this plus its point lights.
flat out vec3 v_light;
// The face's world normal scaled by the share of light its point lights give (1 - emission; none
// when shadeless), so the pixel's point-light sums need no further factor.
flat out vec3 v_normal;
void main() {
    v_lights0 = a_lights0;
    v_lights1 = a_lights1;
    vec4 p = vec4(a_position, 1.0);
    v_world = vec3(dot(a_row0, p), dot(a_row1, p), dot(a_row2, p));
    v_uv = a_uv * a_material.xy + a_pieceLights.xy;
    v_color = a_color;
    v_material = a_material;
    gl_Position = u_viewProjection * vec4(v_world, 1.0);
    // The pixel floor's build (UNLIT defined) leaves the light out.
#ifndef UNLIT
    // The normal through the rows' inverse transpose (their cofactors, turned back when the rows
    // mirror), so scaled and mirrored shapes keep their faces' normals facing out.
    vec3 c0 = vec3(a_row0.x, a_row1.x, a_row2.x);
    vec3 c1 = vec3(a_row0.y, a_row1.y, a_row2.y);
    vec3 c2 = vec3(a_row0.z, a_row1.z, a_row2.z);
    vec3 c12 = cross(c1, c2);
    vec3 t = a_normal.x * c12 + a_normal.y * cross(c2, c0) + a_normal.z * cross(c0, c1);
    vec3 n = normalize(dot(c0, c12) < 0.0 ? -t : t);
    vec3 light = u_ambient;
    // Both directional slots, unused ones black: cheaper than a loop.
    light += u_directionalColor[0] * max(dot(n, -u_directionalDirection[0]), 0.0);
    light += u_directionalColor[1] * max(dot(n, -u_directionalDirection[1]), 0.0);
    float emission = clamp(a_color.a, 0.0, 1.0);
    bool shadeless = a_material.w > 0.5;
    v_light = shadeless ? vec3(1.0) : mix(light, vec3(1.0), emission);
    v_normal = shadeless ? vec3(0.0) : n * (1.0 - emission);
#endif
}
)";

inline const char* kMeshFragment = R"(
in vec3 v_world;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec4 v_material;
flat in vec4 v_lights0;
flat in vec4 v_lights1;
flat in vec3 v_light;
flat in vec3 v_normal;
uniform sampler2DArray u_textures;
uniform vec3 u_cameraPosition;
uniform vec4 u_pointPositionRange[17]; // xyz, 1 / range
uniform vec3 u_pointColor[17];
uniform vec4 u_pointSpot[17]; // the cone: direction times sharpness, offset (a point light: 0, 0, 0, -1)
uniform vec3 u_fogColor;
uniform vec3 u_fog; // start, 1 / (end - start), on
out vec4 o_color;
void main() {
    // A plain mesh's layer is white: its build (PLAIN defined) samples nothing.
#ifdef PLAIN
    vec3 albedo = v_color.rgb;
#else
    vec3 albedo = v_color.rgb * texture(u_textures, vec3(v_uv, v_material.z)).rgb;
#endif
    vec3 light = v_light;
    // Only the lights listed for this mesh: POINT_LIGHTS of them (the build's count, defined in
    // front), a fixed count the compiler unrolls, so no pixel pays for a loop; what no light
    // reaches (most) is drawn by the build without any.
#if POINT_LIGHTS > 0
    for (int k = 0; k < POINT_LIGHTS; ++k) {
        int i = int(k < 4 ? v_lights0[k] : v_lights1[k - 4]);
        vec4 pr = u_pointPositionRange[i];
        vec3 d = pr.xyz - v_world;
        float d2 = max(dot(d, d), 1e-8);
        float inv = inversesqrt(d2);
        float fall = clamp(1.0 - d2 * inv * pr.w, 0.0, 1.0);
        vec4 sp = u_pointSpot[i];
        float cone = clamp(-dot(d, sp.xyz) * inv - sp.w, 0.0, 1.0);
        light += u_pointColor[i] * (fall * fall * cone * max(dot(v_normal, d) * inv, 0.0));
    }
#endif
    vec3 c = albedo * light;
    float f = u_fog.z * clamp((distance(v_world, u_cameraPosition) - u_fog.x) * u_fog.y, 0.0, 1.0);
    o_color = vec4(mix(c, u_fogColor, f), 1.0);
}
)";

// The frame benchmark's pixel floor: the mesh shader's geometry, each pixel its flat colour alone.
inline const char* kFloorFragment = R"(
flat in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = vec4(v_color.rgb, 1.0);
}
)";

// One triangle over the whole viewport, from gl_VertexID alone.
inline const char* kFullscreenVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A smaller picture stretched over the viewport, smoothly filtered (one read a pixel).
inline const char* kStretchFragment = R"(
in vec2 v_ndc;
uniform sampler2D u_picture;
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_picture, v_ndc * 0.5 + 0.5).rgb, 1.0);
}
)";

// The gradient sky: horizon to top above, horizon to ground below; a night sky adds a moon (a disc
// with a faint halo) and stars (a few cells of a grid over the directions, each lit or not by a
// hash). The night part sits in a loop run once or never; a software rasterizer (llvmpipe) runs a
// loop's body once even when no pixel enters it, so a sky with neither is drawn with DAY_SKY
// defined, which leaves the night part out.
inline const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
uniform vec2 u_tan; // tan(fov / 2) * aspect, tan(fov / 2)
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform int u_nightSky;
uniform vec4 u_moon;      // towards the moon, cos of its radius
uniform vec4 u_moonColor; // rgb, cos of the radius where its edge is fully lit
uniform float u_stars;
out vec4 o_color;
void main() {
    vec3 dir = normalize(u_forward + v_ndc.x * u_tan.x * u_right + v_ndc.y * u_tan.y * u_up);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_top, sqrt(dir.y))
                          : mix(u_horizon, u_ground, clamp(-dir.y * 6.0, 0.0, 1.0));
#ifndef DAY_SKY
    for (int once = 0; once < u_nightSky; ++once) {
        float m = dot(dir, u_moon.xyz);
        float disc = smoothstep(u_moon.w, u_moonColor.w, m);
        float halo = max(m - 0.9, 0.0) * 1.2;
        c += u_moonColor.rgb * (disc + halo * halo * 8.0);
        vec3 q = floor(dir * 260.0);
        float h = fract(sin(dot(q, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
        float star = step(0.9975, h) * smoothstep(0.02, 0.2, dir.y) * (1.0 - disc);
        c += vec3(star * u_stars * (0.45 + 0.55 * fract(h * 97.0)));
    }
#endif
    o_color = vec4(c, 1.0);
}
)";

// Soft-edged quads: uv runs -1..1 across, and alpha falls off from `u_softness` to the rim.
inline const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline const char* kSpriteFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform float u_softness;
uniform float u_fadeInFog; // 1: fog thins it out (glows, shadows); 0: fog tints it
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec3 u_fog;
out vec4 o_color;
void main() {
    float a = v_color.a * (1.0 - smoothstep(u_softness, 1.0, length(v_uv)));
    float f = u_fog.z * clamp((distance(v_world, u_cameraPosition) - u_fog.x) * u_fog.y, 0.0, 1.0);
    vec3 c = mix(v_color.rgb, u_fogColor, f * (1.0 - u_fadeInFog));
    o_color = vec4(c, a * (1.0 - f * u_fadeInFog));
}
)";

// Edge smoothing after Lottes' FXAA: blend along the local edge direction found from luma, where a
// pixel's neighbourhood spreads enough in luma to be an edge. Where a GPU runs it, one pass into
// the window: each pixel reads its neighbourhood and only an edge's goes on to the blend's reads
// (a GPU skips a branch that none of a group of pixels takes). A software rasterizer (llvmpipe)
// runs both sides of a branch, and a loop's body, for every pixel, so there the blend would cost
// every pixel its four filtered reads; it gets two passes instead: the first writes the picture as
// it is and marks the edges in the depth buffer (0 for an edge, 1 for the rest); the second blends
// only where the mark lets its depth test pass, and llvmpipe skips a block's shading when its early
// depth test leaves no pixel. All find a pixel's neighbourhood with the same code, so they agree on
// every edge and give the same picture.
inline const char* kFxaaNeighbourhood = R"(
in vec2 v_ndc;
uniform sampler2D u_scene;
uniform vec2 u_texel;
out vec4 o_color;
float luma(ivec2 p) {
    return dot(texelFetch(u_scene, p, 0).rgb, vec3(0.299, 0.587, 0.114));
}
ivec2 p;
vec3 rgbM;
float lNW, lNE, lSW, lSE, lMin, lMax;
// Reads the pixel and its diagonal neighbours; returns whether it is on an edge.
bool neighbourhood() {
    // From the varying, not gl_FragCoord: drivers flip the latter for window framebuffers, and
    // one seen here kept that flip for the next framebuffer.
    ivec2 size = textureSize(u_scene, 0);
    ivec2 last = size - 1;
    p = clamp(ivec2((v_ndc * 0.5 + 0.5) * vec2(size)), ivec2(0), last);
    rgbM = texelFetch(u_scene, p, 0).rgb;
    lNW = luma(clamp(p + ivec2(-1, -1), ivec2(0), last));
    lNE = luma(clamp(p + ivec2(1, -1), ivec2(0), last));
    lSW = luma(clamp(p + ivec2(-1, 1), ivec2(0), last));
    lSE = luma(clamp(p + ivec2(1, 1), ivec2(0), last));
    float lM = dot(rgbM, vec3(0.299, 0.587, 0.114));
    lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    return !(lMax - lMin < max(0.0312, lMax * 0.125));
}
// The edge pixel's blend, after neighbourhood().
vec3 blended() {
    vec2 uv = (vec2(p) + 0.5) * u_texel;
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    // The scene has one level: no gradients are needed to pick it (nor allowed, in a branch).
    vec2 g = vec2(0.0);
    vec3 a = 0.5 * (textureGrad(u_scene, uv + dir * (1.0 / 3.0 - 0.5), g, g).rgb +
                    textureGrad(u_scene, uv + dir * (2.0 / 3.0 - 0.5), g, g).rgb);
    vec3 b = a * 0.5 + 0.25 * (textureGrad(u_scene, uv - dir * 0.5, g, g).rgb +
                               textureGrad(u_scene, uv + dir * 0.5, g, g).rgb);
    float lB = dot(b, vec3(0.299, 0.587, 0.114));
    return (lB < lMin || lB > lMax) ? a : b;
}
)";

// Each follows kFxaaNeighbourhood. The one pass:
inline const char* kFxaaMain = R"(
void main() {
    if (neighbourhood())
        o_color = vec4(blended(), 1.0);
    else
        o_color = vec4(rgbM, 1.0);
}
)";

// The software rasterizer's two: the picture with its edges marked, then the blend behind them.
inline const char* kFxaaEdgeMain = R"(
void main() {
    gl_FragDepth = neighbourhood() ? 0.0 : 1.0;
    o_color = vec4(rgbM, 1.0);
}
)";

inline const char* kFxaaBlendMain = R"(
void main() {
    neighbourhood();
    o_color = vec4(blended(), 1.0);
}
)";

} // namespace rr::shaders
