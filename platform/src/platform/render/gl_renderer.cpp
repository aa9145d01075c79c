// The OpenGL renderer behind Renderer::create. Per camera: every MeshRenderer it can see goes into
// one instance buffer, sorted into groups by shape, level of detail and the mesh shader's build for
// its lights (then near to far), and each group is one instanced draw; StaticBatches give runs of
// their culled chunks; groups and runs are drawn near to far, so the depth test rejects what is
// behind before it is shaded; the sky fills what is left (at the far plane, depth-tested); then
// trails, blob shadows and particles are blended on top. A frame with no smoothed camera is drawn
// straight into the window; a smoothed one is drawn into a target and smoothed into the window
// (FXAA in one pass, or two on a software rasterizer; or multisampled and resolved).
//
// What is tuned for a software rasterizer (llvmpipe) costs a GPU nothing: coarse facets far off,
// large planes in pieces, per-mesh light lists, and a flush every so many triangles.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/check.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/png_file.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"

namespace rr {

namespace {

using namespace rr::gl;
using namespace rr::shaders;

// One MeshRenderer (or a piece of a large plane) as the instanced vertex layout reads it: the rows
// of its world matrix, colour and emission, tiling, layer and shadeless, the piece's uv offset with
// the count of its lights, and the lights' indices.
struct Instance {
    float row[3][4];
    float color[4];
    float material[4];
    float pieceLights[4];
    float lights[kLightsPerMesh];
};
static_assert(sizeof(Instance) == 32 * sizeof(float));

struct SpriteVertex {
    Vec3 position;
    float u, v;
    float r, g, b, a;
};

// A mesh instance's sort key shifted by this leaves its group: the fields it is drawn by.
constexpr int kGroupShift = 52;

struct GpuBatch;

// One draw of the opaque scene: a run of a static batch's chunks, or a group of mesh instances
// (`first` and `count` instances of the sorted instance buffer).
struct Opaque {
    float depth = 0; // of its nearest part, for drawing near to far
    const GpuBatch* batch = nullptr;
    uint64_t group = 0;
    uint32_t first = 0, count = 0; // indices of the batch, or instances
    bool mirrored = false;
    bool plain = false; // a batch run of plain members
    int lit = 0;
    float rows[3][4];
    float lights[kLightsPerMesh];
};

struct SortItem {
    uint64_t key;
    uint32_t index;
    bool operator<(const SortItem& o) const { return key < o.key; }
};

// Planes larger than this (in x or z) are drawn in pieces of about this size, so each piece is culled
// and lit on its own: a road's few lamps then cost only the pieces they reach.
constexpr float kPlanePiece = 16.0f;
constexpr int kMaxPlanePieces = 24; // along each side

// See pacedFlush().
constexpr size_t kFlushTriangles = 10000;

// Below this many pixels of radius on screen a shape is drawn with its coarse facets.
constexpr float kCoarsePixels = 24.0f;

// Lift of ground decals above the ground, against depth fighting with the road.
constexpr float kDecalLift = 0.01f;

const void* byteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuBatch {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    int64_t seenFrame = 0;
};

struct MeshUniforms {
    GLint viewProjection, cameraPosition, ambient, directionalDirection, directionalColor, pointPositionRange,
        pointColor, pointSpot, fogColor, fog, textures;
};
struct SkyUniforms {
    GLint right, up, forward, tan, top, horizon, ground, nightSky, moon, moonColor, stars;
};
struct SpriteUniforms {
    GLint viewProjection, softness, fadeInFog, cameraPosition, fogColor, fog;
};

// What one camera's passes share.
struct View {
    Mat4 viewProjection;
    Frustum frustum;
    WorldPose pose;
    Vec3 forward, right, up;
    float tanHalf, aspect;
    float fog[3];
    Vec3 fogColor;
};

class GlRenderer final : public Renderer {
  public:
    ~GlRenderer() override;
    Status init(Smoothing smoothing);
    void render(const Scene& scene, int width, int height) override;
    void renderPixelFloor(const Scene& scene, int width, int height) override;
    Status screenshot(const std::string& file) override;
    const RenderStats& stats() const override { return stats_; }
    bool softwareRasterizer() const override { return software_; }

  private:
    Result<GLuint> compile(const char* vertex, const char* fragment);
    void makeShapes();
    void makeTextures();
    GLuint secondTarget();
    void makeMultisampled();
    // Smooths the frame's picture (the multisampled target's, or target `from`'s) into a
    // framebuffer (0: the window).
    void smooth(GLuint toFramebuffer, int from);
    // A picture and depth of the window's size, or of width x height when given.
    void makeTarget(Target& t, int width = 0, int height = 0);
    // The backdrop's pixels (of drawWidth x drawHeight) where what it shows and `now` differ, as the
    // frame's cameras see them: an empty area when nothing does; none (all of them) when more than
    // meshes changed, or a changed mesh reaches behind a camera.
    std::optional<PixelArea> changedArea(const SceneParts& now, int drawWidth, int drawHeight) const;
    // Draws the backdrop's smaller picture over the whole window.
    void stretchBackdrop(int width, int height);
    // The scene's opaque depth as the camera sees it, drawn into the window's depth buffer alone.
    void drawDepthOnly(const Scene& scene, const Camera& cam, const RenderSettings& look,
                       const PixelArea& area);
    void freeTargets();
    void prepareBatches(const Scene& scene);
    void gatherLights(const Scene& scene, const RenderSettings& look);
    View makeView(const Camera& cam, const RenderSettings& look) const;
    void drawCamera(const Scene& scene, const Camera& cam, const RenderSettings& look);
    // Fill opaque_ with the draws of the camera's mesh instances and static batches; drawOpaque
    // draws them all, near to far.
    void gatherMeshes(const Scene& scene, const View& view);
    void gatherBatches(const Scene& scene, const View& view);
    void drawOpaque(const Scene& scene, const View& view);
    void addInstance(const View& view, const MeshRenderer& r, const Mat4& m, const Bounds& b,
                     const float* uvScale, const float* uvOffset);
    void drawSky(const View& view, const RenderSettings& look);
    void drawSprites(const Scene& scene, const View& view);
    void flushSprites(const View& view, float softness, float fadeInFog, bool additive);
    // The camera's point lights that reach `b`, nearest first, as the mesh shader's list; returns how many.
    int listLights(const Bounds& b, float* out);
    void addQuad(Vec3 c, Vec3 halfU, Vec3 halfV, float r, float g, float b, float a);
    void ensureQuadIndices(size_t quads);
    // FXAA from a target's colour into a framebuffer (0: the window): one pass, or two with the
    // edges marked in the framebuffer's depth buffer.
    void antiAlias(GLuint toFramebuffer, int from);
    void restoreState();
    // Hands what is queued to the rasterizer every so many triangles: on a software rasterizer
    // (llvmpipe) its threads then shade the first part while the rest is still being set up.
    void pacedFlush(size_t triangles) {
        sinceFlush_ += triangles;
        if (sinceFlush_ < kFlushTriangles) return;
        glFlush();
        sinceFlush_ = 0;
    }

    bool loaded_ = false;
    bool es_ = false;
    bool software_ = false;
    // The mesh shader's builds, one for each count of point lights (kLightCounts), textured and plain.
    GLuint meshPrograms_[kMeshBuilds] = {};
    MeshUniforms meshUniforms_[kMeshBuilds] = {};
    // The pixel floor's: the mesh shader's vertices, each pixel only its colour.
    GLuint floorProgram_ = 0;
    GLint floorViewProjection_ = -1;
    bool floor_ = false; // drawing the pixel floor
    GLuint skyProgram_ = 0, spriteProgram_ = 0, fxaaProgram_ = 0, fxaaEdgeProgram_ = 0;
    SkyUniforms su_{};
    GLuint daySkyProgram_ = 0;  // the sky without moon and stars
    GLuint stretchProgram_ = 0; // a backdrop drawn smaller, over the window
    SkyUniforms daySky_{};
    SpriteUniforms pu_{};
    GLint fxaaScene_ = -1, fxaaTexel_ = -1, fxaaEdgeTexel_ = -1;
    // The window has a depth buffer: an unsmoothed frame is drawn there, and the marked edges'
    // smoothing marks them there.
    bool windowDepth_ = false;
    bool multisample_ = false; // smoothing by multisampling (chosen at start)
    bool markedEdges_ = false; // FXAA in two passes, the blend only behind the marked edges (chosen at start)
    // The multisampled picture and depth, made the first time a smoothed frame needs them.
    struct {
        GLuint fbo = 0, color = 0, depth = 0;
    } multisampled_;
    bool multisampledFrame_ = false; // the last frame was drawn into it
    GpuMesh shapes_[kMeshDetailLevels][kMeshShapeCount];
    GLuint instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    GLuint textures_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, quadIbo_ = 0;
    size_t spriteBytes_ = 0, quadCapacity_ = 0;
    GLuint emptyVao_ = 0;
    Target targets_[2];
    // The 3D picture of a frame drawn smaller than the window (RenderSettings::backdropScale), and
    // its size; stretched over the window after the cameras.
    Target backdrop_;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    // What the backdrop's texture shows, while it shows a whole frame's scene.
    SceneParts backdropShown_;
    bool backdropShows_ = false;
    int width_ = 0, height_ = 0;
    // Where the last frame's picture is: a target, the window alone (kWindow), or nowhere yet (-1).
    static constexpr int kWindow = 2;
    int lastTarget_ = -1;
    bool smoothedToWindow_ = false; // the last frame's smoothing went to the window, not a target
    int lastWidth_ = 0, lastHeight_ = 0;
    std::unordered_map<uint64_t, GpuBatch> batches_;
    int64_t frame_ = 0;
    size_t sinceFlush_ = 0;
    RenderStats stats_;

    // Scratch kept from frame to frame so drawing allocates nothing once warmed up.
    std::vector<const Camera*> cameras_;
    std::vector<Instance> instances_;
    std::vector<Instance> sorted_;
    std::vector<SortItem> order_;
    std::vector<Opaque> opaque_;
    std::vector<SpriteVertex> sprites_;
    std::vector<const Light*> points_, directionalLights_;
    std::vector<float> directional_, directionalColor_, pointData_, pointColor_, pointSpot_;
    // Per taken light: a spot's unit axis and the cosine and sine of its half angle (a point
    // light's cosine is -2), for judging which meshes its cone can reach.
    std::vector<float> spotCone_;
    std::vector<uint8_t> pixels_;
};

uint64_t batchKey(const StaticBatch& b) {
    return (static_cast<uint64_t>(b.id().index) << 32) | b.id().generation;
}

Result<GLuint> GlRenderer::compile(const char* vertex, const char* fragment) {
    return buildProgram(vertex, fragment, es_, "shader");
}

Status GlRenderer::init(Smoothing smoothing) {
    if (Status loaded = gl::load(); !loaded) return loaded;
    loaded_ = true;
    Version version;
    std::string v;
    if (!currentVersion(version, v) && v.empty()) return fail("no current OpenGL context");
    es_ = version.es;
    if (!version.enough())
        return fail("OpenGL " + std::string(version.needed()) + " is needed, this context has " + v);

    // A software rasterizer names itself in the renderer's string.
    const GLubyte* name = glGetString(GL_RENDERER);
    const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    for (const char* kind : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software"})
        software_ = software_ || renderer.find(kind) != std::string::npos;
    if (smoothing == Smoothing::automatic) {
        const bool software = software_;
        GLint samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
        multisample_ = !es_ && !software && samples >= 4;
        markedEdges_ = software;
    } else {
        multisample_ = smoothing == Smoothing::multisample;
        markedEdges_ = smoothing == Smoothing::fxaaMarkedEdges;
    }

    // Built in turn; the first that fails stops the rest, and the destructor frees those built.
    std::string meshBuilds[kMeshBuilds];
    for (int b = 0; b < kMeshBuilds; ++b)
        meshBuilds[b] = "#define POINT_LIGHTS " + std::to_string(kLightCounts[b % kLightBuilds]) +
                        (b >= kLightBuilds ? "\n#define PLAIN\n" : "\n") + kMeshFragment;
    const std::string daySky = std::string("#define DAY_SKY\n") + kSkyFragment;
    // The pixel floor's geometry costs what the scene's does before any of its light.
    const std::string unlitVertex = std::string("#define UNLIT\n") + kMeshVertex;
    const std::string blend = std::string(kFxaaNeighbourhood) + (markedEdges_ ? kFxaaBlendMain : kFxaaMain),
                      edges = std::string(kFxaaNeighbourhood) + kFxaaEdgeMain;
    struct Build {
        GLuint* program;
        const char* vertex;
        const char* fragment;
    };
    std::vector<Build> programs;
    for (int b = 0; b < kMeshBuilds; ++b)
        programs.push_back({&meshPrograms_[b], kMeshVertex, meshBuilds[b].c_str()});
    programs.insert(programs.end(), {{&skyProgram_, kFullscreenVertex, kSkyFragment},
                                     {&daySkyProgram_, kFullscreenVertex, daySky.c_str()},
                                     {&spriteProgram_, kSpriteVertex, kSpriteFragment},
                                     {&fxaaProgram_, kFullscreenVertex, blend.c_str()},
                                     {&floorProgram_, unlitVertex.c_str(), kFloorFragment},
                                     {&stretchProgram_, kFullscreenVertex, kStretchFragment}});
    if (markedEdges_) programs.push_back({&fxaaEdgeProgram_, kFullscreenVertex, edges.c_str()});
    for (const Build& p : programs) {
        Result<GLuint> built = compile(p.vertex, p.fragment);
        if (!built) return fail(built.error());
        *p.program = *built;
    }

    auto loc = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    auto meshUniforms = [&](GLuint p) {
        return MeshUniforms{loc(p, "u_viewProjection"),   loc(p, "u_cameraPosition"),
                            loc(p, "u_ambient"),          loc(p, "u_directionalDirection"),
                            loc(p, "u_directionalColor"), loc(p, "u_pointPositionRange"),
                            loc(p, "u_pointColor"),       loc(p, "u_pointSpot"),
                            loc(p, "u_fogColor"),         loc(p, "u_fog"),
                            loc(p, "u_textures")};
    };
    for (int b = 0; b < kMeshBuilds; ++b)
        meshUniforms_[b] = meshUniforms(meshPrograms_[b]);
    auto skyUniforms = [&](GLuint p) {
        return SkyUniforms{loc(p, "u_right"),     loc(p, "u_up"),       loc(p, "u_forward"),
                           loc(p, "u_tan"),       loc(p, "u_top"),      loc(p, "u_horizon"),
                           loc(p, "u_ground"),    loc(p, "u_nightSky"), loc(p, "u_moon"),
                           loc(p, "u_moonColor"), loc(p, "u_stars")};
    };
    su_ = skyUniforms(skyProgram_);
    daySky_ = skyUniforms(daySkyProgram_);
    pu_ = {loc(spriteProgram_, "u_viewProjection"), loc(spriteProgram_, "u_softness"),
           loc(spriteProgram_, "u_fadeInFog"),      loc(spriteProgram_, "u_cameraPosition"),
           loc(spriteProgram_, "u_fogColor"),       loc(spriteProgram_, "u_fog")};
    floorViewProjection_ = loc(floorProgram_, "u_viewProjection");
    fxaaScene_ = loc(fxaaProgram_, "u_scene");
    fxaaTexel_ = loc(fxaaProgram_, "u_texel");
    for (int b = 0; b < kMeshBuilds; ++b) {
        glUseProgram(meshPrograms_[b]);
        glUniform1i(meshUniforms_[b].textures, 0);
    }
    glUseProgram(fxaaProgram_);
    glUniform1i(fxaaScene_, 0);
    if (markedEdges_) {
        glUseProgram(fxaaEdgeProgram_);
        glUniform1i(loc(fxaaEdgeProgram_, "u_scene"), 0);
        fxaaEdgeTexel_ = loc(fxaaEdgeProgram_, "u_texel");
    }
    glUseProgram(stretchProgram_);
    glUniform1i(loc(stretchProgram_, "u_picture"), 0);
    glUseProgram(0);
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    // A window without a depth buffer may answer with an error: none stays behind for the check below.
    while (glGetError() != GL_NO_ERROR) {
    }
    windowDepth_ = depthBits > 0;
    glGenBuffers(1, &instanceVbo_);
    makeShapes();
    makeTextures();

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glEnableVertexAttribArray(sPosition);
    glVertexAttribPointer(sPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), byteOffset(0));
    glEnableVertexAttribArray(sUv);
    glVertexAttribPointer(sUv, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          byteOffset(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(sColor);
    glVertexAttribPointer(sColor, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          byteOffset(offsetof(SpriteVertex, r)));
    glBindVertexArray(0);
    ensureQuadIndices(1024);

    glGenVertexArrays(1, &emptyVao_);
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        return fail("OpenGL error " + std::to_string(e) + " while setting up the renderer");
    return {};
}

GlRenderer::~GlRenderer() {
    if (!loaded_) return;
    for (GLuint p : {skyProgram_, daySkyProgram_, spriteProgram_, fxaaProgram_, fxaaEdgeProgram_,
                     floorProgram_, stretchProgram_})
        if (p) glDeleteProgram(p);
    for (GLuint p : meshPrograms_)
        if (p) glDeleteProgram(p);
    for (auto& level : shapes_)
        for (GpuMesh& m : level) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    for (auto& [key, b] : batches_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &textures_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    freeTargets();
}

// Points the instanced attributes at `first` in the instance buffer (ES 3.0 has no base instance).
void pointInstances(size_t first) {
    size_t base = first * sizeof(Instance);
    for (int k = 0; k < 3; ++k)
        glVertexAttribPointer(aRow0 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              byteOffset(base + offsetof(Instance, row) + k * 4 * sizeof(float)));
    glVertexAttribPointer(aColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          byteOffset(base + offsetof(Instance, color)));
    glVertexAttribPointer(aMaterial, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          byteOffset(base + offsetof(Instance, material)));
    glVertexAttribPointer(aPieceLights, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          byteOffset(base + offsetof(Instance, pieceLights)));
    for (int k = 0; k < 2; ++k)
        glVertexAttribPointer(aLights0 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              byteOffset(base + offsetof(Instance, lights) + k * 4 * sizeof(float)));
}

void GlRenderer::makeShapes() {
    for (int i = 0; i < kMeshDetailLevels * kMeshShapeCount; ++i) {
        int level = i / kMeshShapeCount, s = i % kMeshShapeCount;
        const MeshData& mesh = primitiveMesh(static_cast<MeshShape>(s), level);
        GpuMesh& g = shapes_[level][s];
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(aPosition);
        glVertexAttribPointer(aPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(0));
        glEnableVertexAttribArray(aUv);
        glVertexAttribPointer(aUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              byteOffset(offsetof(MeshVertex, u)));
        glEnableVertexAttribArray(aNormal);
        glVertexAttribPointer(aNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              byteOffset(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int a = aRow0; a <= aPieceLights; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
            glVertexAttribDivisor(static_cast<GLuint>(a), 1);
        }
        pointInstances(0);
    }
    glBindVertexArray(0);
}

void GlRenderer::makeTextures() {
    const auto& names = textureNames();
    // Painted ahead where the app asked for that, each layer on a thread of its own.
    std::vector<uint8_t> all = takeTextureArray();
    glGenTextures(1, &textures_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The smaller levels are averaged here, 2x2 texels to one: the driver's own mipmap generation
    // compiles and runs a blit for every level, which costs a software renderer more than the
    // painting itself.
    const GLsizei layers = static_cast<GLsizei>(names.size());
    std::vector<uint8_t> half;
    for (int level = 0, size = kTextureSize;; ++level, size /= 2) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     all.data());
        if (size == 1) break;
        const int h = size / 2;
        half.resize(static_cast<size_t>(h) * h * 4 * names.size());
        for (size_t layer = 0; layer < names.size(); ++layer) {
            const uint8_t* from = all.data() + layer * static_cast<size_t>(size) * size * 4;
            uint8_t* to = half.data() + layer * static_cast<size_t>(h) * h * 4;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < h; ++x)
                    for (int c = 0; c < 4; ++c) {
                        auto at = [&](int dx, int dy) {
                            return from[((static_cast<size_t>(2 * y + dy) * size) + 2 * x + dx) * 4 + c];
                        };
                        to[(static_cast<size_t>(y) * h + x) * 4 + c] =
                            static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
                    }
        }
        all.swap(half);
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void freeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GlRenderer::freeTargets() {
    if (multisampled_.fbo) glDeleteFramebuffers(1, &multisampled_.fbo);
    if (multisampled_.color) glDeleteRenderbuffers(1, &multisampled_.color);
    if (multisampled_.depth) glDeleteRenderbuffers(1, &multisampled_.depth);
    multisampled_ = {};
    for (Target* t : {&targets_[0], &targets_[1], &backdrop_})
        freeTarget(*t);
    backdropWidth_ = backdropHeight_ = 0;
    backdropShows_ = false;
}

// The second target holds a smoothed picture for cameras drawn after it, or the screenshot's: most
// frames smooth straight into the window and never need it, so it is made (a window's size of
// colour and depth) the first time it is.
GLuint GlRenderer::secondTarget() {
    if (!targets_[1].fbo) makeTarget(targets_[1]);
    return targets_[1].fbo;
}

void GlRenderer::makeMultisampled() {
    auto& m = multisampled_;
    glGenRenderbuffers(1, &m.color);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::smooth(GLuint toFramebuffer, int from) {
    if (!multisampledFrame_) return antiAlias(toFramebuffer, from);
    // The resolve: each pixel the mean of its samples.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toFramebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, toFramebuffer);
    glDepthMask(GL_TRUE);
    if (toFramebuffer) glClear(GL_DEPTH_BUFFER_BIT); // later cameras draw over the smoothed picture
}

void GlRenderer::makeTarget(Target& t, int width, int height) {
    if (width <= 0 || height <= 0) width = width_, height = height_;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ensureQuadIndices(size_t quads) {
    if (quads <= quadCapacity_) return;
    size_t n = std::max(quads, quadCapacity_ * 2);
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
        uint32_t b = static_cast<uint32_t>(q * 4);
        uint32_t* i = &idx[q * 6];
        i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
    }
    glBindVertexArray(spriteVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadCapacity_ = n;
}

void GlRenderer::prepareBatches(const Scene& scene) {
    for (StaticBatch* b : StaticBatch::enabledBatches(scene)) {
        if (!b->started()) continue;
        b->refresh();
        GpuBatch& g = batches_[batchKey(*b)];
        g.seenFrame = frame_;
        if (g.vao && g.version == b->version()) continue;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            auto attrib = [](GLuint loc, GLint n, size_t offset) {
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), byteOffset(offset));
            };
            attrib(aPosition, 3, offsetof(BatchVertex, position));
            attrib(aUv, 2, offsetof(BatchVertex, u));
            attrib(aColor, 4, offsetof(BatchVertex, r));
            attrib(aMaterial, 4, offsetof(BatchVertex, tileU));
            attrib(aNormal, 3, offsetof(BatchVertex, normal));
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->vertices().size() * sizeof(BatchVertex)),
                     b->vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->indices().size() * sizeof(uint32_t)),
                     b->indices().data(), GL_STATIC_DRAW);
        g.version = b->version();
    }
    glBindVertexArray(0);
    // Batches gone or switched off since the last frame give their buffers back.
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->second.seenFrame == frame_) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = batches_.erase(it);
    }
}

void GlRenderer::gatherLights(const Scene& scene, const RenderSettings& look) {
    directional_.clear();
    directionalColor_.clear();
    Light::directionalLights(scene, look.night, directionalLights_);
    for (const Light* l : directionalLights_) {
        Vec3 d = worldPose(l->entity()).rotation * Vec3::forward();
        Vec3 c = l->color * l->intensity;
        directional_.insert(directional_.end(), {d.x, d.y, d.z});
        directionalColor_.insert(directionalColor_.end(), {c.x, c.y, c.z});
    }
    // The shader always takes every slot; empty ones shine black.
    directional_.resize(3 * Light::kMaxDirectionalLights, 0.0f);
    directionalColor_.resize(3 * Light::kMaxDirectionalLights, 0.0f);
}

void GlRenderer::render(const Scene& scene, int width, int height) {
    stats_ = {};
    windowArea_.reset();
    if (width <= 0 || height <= 0) return;
    ++frame_;
    Camera::setDrawableSize(width, height);
    if (width != width_ || height != height_) {
        freeTargets();
        width_ = width;
        height_ = height;
    }
    prepareBatches(scene);
    const RenderSettings* settings = RenderSettings::of(scene);
    const RenderSettings& look = settings ? *settings : RenderSettings::defaults();
    gatherLights(scene, look);

    const std::vector<Camera*>& enabled = Camera::enabledCameras(scene);
    cameras_.assign(enabled.begin(), enabled.end());
    // Equal depths keep scene order, so the picture never flickers between two orders.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->id().index < b->id().index;
    });
    int lastSmoothed = -1;
    for (size_t i = 0; i < cameras_.size(); ++i)
        if (const auto* aa = cameras_[i]->entity().getComponent<AntiAliasing>(); aa && aa->smooths())
            lastSmoothed = static_cast<int>(i);

    // With nothing smoothed, no camera's picture is needed as a texture: all of them are drawn
    // straight into the window (which needs its depth buffer for that).
    const bool direct = windowDepth_ && lastSmoothed < 0;
    multisampledFrame_ = multisample_ && lastSmoothed >= 0;
    if (multisampledFrame_ && !multisampled_.fbo) makeMultisampled();
    // A backdrop drawn smaller: only a frame with nothing smoothed, whose picture would otherwise
    // go straight to the window.
    const float scale = std::clamp(look.backdropScale, RenderSettings::kMinBackdropScale, 1.0f);
    const int drawWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int drawHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const Camera* mainCamera = Camera::main(scene);
    // What stands in the world but is drawn by the hook (3D text) is drawn at the window's size over
    // the stretched picture, against the scene's depth drawn again into the window's depth buffer.
    const bool smaller = lastSmoothed < 0 && (drawWidth < width || drawHeight < height);
    std::optional<PixelArea> lateWorldArea;
    if (smaller && mainCamera && mainCameraPass_)
        lateWorldArea = mainCameraPassArea_ ? mainCameraPassArea_(scene, *mainCamera, width, height)
                                            : PixelArea{0, 0, width, height};
    const bool scaled = smaller && (windowDepth_ || !lateWorldArea);
    if (!scaled && !direct && !multisampledFrame_ && !targets_[0].fbo) makeTarget(targets_[0]);
    if (scaled && (drawWidth != backdropWidth_ || drawHeight != backdropHeight_)) {
        freeTarget(backdrop_);
        makeTarget(backdrop_, drawWidth, drawHeight);
        backdropWidth_ = drawWidth;
        backdropHeight_ = drawHeight;
        backdropShows_ = false;
    }
    // The backdrop's texture outlives the frame: while what it shows is unchanged, the frame only
    // stretches it again (and draws the interface over it); where only some meshes changed, it is
    // drawn again only inside the rectangle they cover, before and after.
    std::optional<PixelArea> redraw; // of the backdrop; none: all of it
    if (scaled) {
        const SceneParts& now = takeFingerprint(scene, width, height);
        if (!redrawAlways_) redraw = changedArea(now, drawWidth, drawHeight);
        backdropShown_.rest = now.rest;
        backdropShown_.meshes.assign(now.meshes.begin(), now.meshes.end());
        backdropShows_ = true;
    }
    const bool keepBackdrop = redraw && (redraw->width <= 0 || redraw->height <= 0);
    stats_.backdrop = scaled;
    // The window's own picture kept too: only the union of what changed in the backdrop (each of
    // its pixels reaches a window pixel and the stretch's filter a pixel round it) and in the
    // interface is drawn into the window.
    windowArea_.reset();
    if (scaled && keepWindow_ && redraw && interfaceChanged_) {
        PixelArea a = *interfaceChanged_;
        if (!keepBackdrop) {
            const int x0 = redraw->x * width / drawWidth - 2, y0 = redraw->y * height / drawHeight - 2;
            const int x1 = ((redraw->x + redraw->width) * width + drawWidth - 1) / drawWidth + 2;
            const int y1 = ((redraw->y + redraw->height) * height + drawHeight - 1) / drawHeight + 2;
            if (a.width <= 0 || a.height <= 0)
                a = {x0, y0, x1 - x0, y1 - y0};
            else {
                const int ax1 = std::max(a.x + a.width, x1), ay1 = std::max(a.y + a.height, y1);
                a.x = std::min(a.x, x0);
                a.y = std::min(a.y, y0);
                a.width = ax1 - a.x;
                a.height = ay1 - a.y;
            }
        }
        const int x0 = std::clamp(a.x, 0, width), y0 = std::clamp(a.y, 0, height);
        const int x1 = std::clamp(a.x + a.width, 0, width), y1 = std::clamp(a.y + a.height, 0, height);
        windowArea_ = PixelArea{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    keepWindow_ = false;
    stats_.backdropRedrawn = !scaled || !redraw ? 1.0f
                             : keepBackdrop
                                 ? 0.0f
                                 : static_cast<float>(redraw->width) * static_cast<float>(redraw->height) /
                                       (static_cast<float>(drawWidth) * static_cast<float>(drawHeight));
    int target = 0;
    bool mainCameraDrawn = false;
    // Smoothing after the last camera goes straight to the window (the usual case: the smoothing is
    // the copy), where the window has a depth buffer for edge marks if they are wanted; cameras
    // drawn after a smoothed one draw over its result in the second target.
    // (A resolve and the one-pass FXAA need no depth buffer in the window.)
    const bool smoothLast = (windowDepth_ || multisampledFrame_ || !markedEdges_) && lastSmoothed >= 0 &&
                            lastSmoothed == static_cast<int>(cameras_.size()) - 1;
    if (keepBackdrop) {
        mainCameraDrawn = std::find(cameras_.begin(), cameras_.end(), mainCamera) != cameras_.end();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, scaled               ? backdrop_.fbo
                                          : direct             ? 0
                                          : multisampledFrame_ ? multisampled_.fbo
                                                               : targets_[0].fbo);
        if (scaled)
            glViewport(0, 0, drawWidth, drawHeight);
        else
            glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // A pixel drawn inside the rectangle is the one a whole draw gives: only which are drawn
        // changes.
        if (redraw) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(redraw->x, redraw->y, redraw->width, redraw->height);
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFrontFace(GL_CW); // outward faces wind clockwise in the left-handed view
        glCullFace(GL_BACK);
        for (size_t i = 0; i < cameras_.size(); ++i) {
            drawCamera(scene, *cameras_[i], look);
            ++stats_.cameras;
            if (cameras_[i] == mainCamera) mainCameraDrawn = true;
            if (cameras_[i] == mainCamera && mainCameraPass_ && !scaled) {
                mainCameraPass_(*cameras_[i], width, height);
                glFrontFace(GL_CW);
            }
            if (static_cast<int>(i) == lastSmoothed && !smoothLast) {
                smooth(secondTarget(), 0);
                target = 1;
            }
        }
        if (redraw) glDisable(GL_SCISSOR_TEST);
    }
    stats_.antiAliased = lastSmoothed >= 0;
    stats_.multisampled = multisampledFrame_;

    if (smoothLast) {
        smooth(0, 0);
    } else if (scaled) {
        if (windowArea_) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(windowArea_->x, windowArea_->y, windowArea_->width, windowArea_->height);
        }
        stretchBackdrop(width, height);
        glDisable(GL_SCISSOR_TEST);
        std::optional<PixelArea> textArea = lateWorldArea;
        if (textArea && windowArea_) {
            // Only where the window is drawn again; the hook draws inside windowArea() alone.
            const int x0 = std::max(textArea->x, windowArea_->x), y0 = std::max(textArea->y, windowArea_->y);
            const int x1 = std::min(textArea->x + textArea->width, windowArea_->x + windowArea_->width);
            const int y1 = std::min(textArea->y + textArea->height, windowArea_->y + windowArea_->height);
            textArea = x1 > x0 && y1 > y0 ? std::optional(PixelArea{x0, y0, x1 - x0, y1 - y0}) : std::nullopt;
        }
        if (mainCameraDrawn && textArea) {
            drawDepthOnly(scene, *mainCamera, look, *textArea);
            mainCameraPass_(*mainCamera, width, height);
            glFrontFace(GL_CW);
        }
    } else if (!direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_[target].fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    lastTarget_ = direct || scaled ? kWindow : target;
    smoothedToWindow_ = smoothLast;
    lastWidth_ = width;
    lastHeight_ = height;
    restoreState();
}

std::optional<Renderer::PixelArea> GlRenderer::changedArea(const SceneParts& now, int drawWidth,
                                                           int drawHeight) const {
    if (!backdropShows_ || backdropShown_.rest != now.rest) return std::nullopt;
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    Mat4 views[4];
    const size_t cameras = cameras_.size();
    if (cameras > std::size(views)) return std::nullopt;
    for (size_t i = 0; i < cameras; ++i) {
        const WorldPose& pose = worldPose(cameras_[i]->entity());
        views[i] = cameras_[i]->projectionMatrix(aspect) * Mat4::view(pose.position, pose.rotation);
    }
    int x0 = drawWidth, y0 = drawHeight, x1 = 0, y1 = 0;
    bool all = false;
    auto add = [&](const Bounds& b) {
        for (size_t i = 0; i < cameras && !all; ++i) {
            float nx0 = 1, ny0 = 1, nx1 = -1, ny1 = -1;
            for (int k = 0; k < 8; ++k) {
                const Vec4 c = views[i].transform(
                    {k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z, 1});
                if (c.w <= 1e-4f) {
                    all = true;
                    return;
                }
                nx0 = std::min(nx0, c.x / c.w), nx1 = std::max(nx1, c.x / c.w);
                ny0 = std::min(ny0, c.y / c.w), ny1 = std::max(ny1, c.y / c.w);
            }
            if (nx1 < -1 || ny1 < -1 || nx0 > 1 || ny0 > 1) continue; // beside the view
            // A pixel more each way than the box's corners reach.
            auto pixel = [](float ndc, int size, float round) {
                const float p = (std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size);
                return static_cast<int>(round < 0 ? std::floor(p) : std::ceil(p)) + static_cast<int>(round);
            };
            x0 = std::min(x0, std::max(0, pixel(nx0, drawWidth, -1)));
            y0 = std::min(y0, std::max(0, pixel(ny0, drawHeight, -1)));
            x1 = std::max(x1, std::min(drawWidth, pixel(nx1, drawWidth, 1)));
            y1 = std::max(y1, std::min(drawHeight, pixel(ny1, drawHeight, 1)));
        }
    };
    // Both lists run by id: a mesh in one alone came or went, one in both with another value changed.
    const auto& before = backdropShown_.meshes;
    size_t i = 0, j = 0;
    while ((i < before.size() || j < now.meshes.size()) && !all) {
        if (j == now.meshes.size() || (i < before.size() && before[i].id < now.meshes[j].id)) {
            add(before[i++].bounds);
        } else if (i == before.size() || now.meshes[j].id < before[i].id) {
            add(now.meshes[j++].bounds);
        } else {
            if (before[i].value != now.meshes[j].value) {
                add(before[i].bounds);
                add(now.meshes[j].bounds);
            }
            ++i, ++j;
        }
    }
    if (all) return std::nullopt;
    if (x1 <= x0 || y1 <= y0) return PixelArea{};
    return PixelArea{x0, y0, x1 - x0, y1 - y0};
}

void GlRenderer::renderPixelFloor(const Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0 || width != width_ || height != height_) return;
    const RenderSettings* settings = RenderSettings::of(scene);
    const RenderSettings& look = settings ? *settings : RenderSettings::defaults();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const RenderStats frameStats = stats_; // the frame's, not the floor's
    floor_ = true;
    // The cameras the last frame drew, in its order.
    for (const Camera* cam : cameras_) {
        const View view = makeView(*cam, look);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(floorProgram_);
        glUniformMatrix4fv(floorViewProjection_, 1, GL_FALSE, view.viewProjection.m);
        drawOpaque(scene, view);
    }
    floor_ = false;
    stats_ = frameStats;
    restoreState();
}

void GlRenderer::antiAlias(GLuint toFramebuffer, int from) {
    glBindFramebuffer(GL_FRAMEBUFFER, toFramebuffer);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_[from].color);
    glBindVertexArray(emptyVao_);
    const float texel[2] = {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
    if (markedEdges_) {
        // The picture, with its edges marked (every pixel's depth is written: nothing to clear first).
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
        glUseProgram(fxaaEdgeProgram_);
        glUniform2f(fxaaEdgeTexel_, texel[0], texel[1]);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The blend, at the far plane: in front of the edges' marks only.
        glDepthFunc(GL_GREATER);
        glDepthMask(GL_FALSE);
        ++stats_.drawCalls;
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glUseProgram(fxaaProgram_);
    glUniform2f(fxaaTexel_, texel[0], texel[1]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (toFramebuffer) glClear(GL_DEPTH_BUFFER_BIT); // later cameras draw over the smoothed picture
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::stretchBackdrop(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(stretchProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backdrop_.color);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

void GlRenderer::drawDepthOnly(const Scene& scene, const Camera& cam, const RenderSettings& look,
                               const PixelArea& area) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // The rest of the window's depth is never read: what draws there is the stretched picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const View view = makeView(cam, look);
    const RenderStats kept = stats_; // the frame's meshes were counted once already
    floor_ = true;
    glUseProgram(floorProgram_);
    glUniformMatrix4fv(floorViewProjection_, 1, GL_FALSE, view.viewProjection.m);
    drawOpaque(scene, view);
    floor_ = false;
    const int draws = stats_.drawCalls - kept.drawCalls;
    stats_ = kept;
    stats_.drawCalls += draws;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::restoreState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rest();
}

View GlRenderer::makeView(const Camera& cam, const RenderSettings& look) const {
    View view;
    view.aspect = static_cast<float>(width_) / static_cast<float>(height_);
    view.pose = worldPose(cam.entity());
    view.viewProjection =
        cam.projectionMatrix(view.aspect) * Mat4::view(view.pose.position, view.pose.rotation);
    view.frustum = Frustum::fromViewProjection(view.viewProjection);
    view.forward = view.pose.rotation * Vec3::forward();
    view.right = view.pose.rotation * Vec3::right();
    view.up = view.pose.rotation * Vec3::up();
    view.tanHalf = std::tan(cam.verticalFieldOfView(view.aspect) * kDegToRad * 0.5f);
    float span = std::max(look.fogEnd - look.fogStart, 1e-3f);
    view.fog[0] = look.fogStart;
    view.fog[1] = 1.0f / span;
    view.fog[2] = look.fog ? 1.0f : 0.0f;
    view.fogColor = look.fogColor;
    return view;
}

static_assert(Light::kMaxPointLights == kPointLightSlots, "each point light the camera takes has a slot");

void GlRenderer::drawCamera(const Scene& scene, const Camera& cam, const RenderSettings& look) {
    const View view = makeView(cam, look);
    switch (cam.clearFlags) {
    case Camera::ClearFlags::color:
        glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::skybox:
    case Camera::ClearFlags::depthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);

    // The mesh program's per-camera uniforms: one upload each per camera.
    for (int b = 0; b < kMeshBuilds; ++b) {
        const MeshUniforms& u = meshUniforms_[b];
        glUseProgram(meshPrograms_[b]);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, view.viewProjection.m);
        glUniform3f(u.cameraPosition, view.pose.position.x, view.pose.position.y, view.pose.position.z);
        glUniform3f(u.ambient, look.ambientColor.x, look.ambientColor.y, look.ambientColor.z);
        glUniform3f(u.fogColor, look.fogColor.x, look.fogColor.y, look.fogColor.z);
        glUniform3f(u.fog, view.fog[0], view.fog[1], view.fog[2]);
        glUniform3fv(u.directionalDirection, Light::kMaxDirectionalLights, directional_.data());
        glUniform3fv(u.directionalColor, Light::kMaxDirectionalLights, directionalColor_.data());
    }
    // The point and spot lights nearest this camera, when there are more than the shader takes.
    Light::localLights(scene, look.night, view.pose.position, points_);
    pointData_.clear();
    pointColor_.clear();
    pointSpot_.clear();
    spotCone_.clear();
    for (const Light* l : points_) {
        const WorldPose& pose = worldPose(l->entity());
        Vec3 p = pose.position;
        Vec3 c = l->color * l->intensity;
        Vec4 sp = l->spotFactors(pose.rotation * Vec3::forward());
        pointData_.insert(pointData_.end(), {p.x, p.y, p.z, 1.0f / l->range});
        pointColor_.insert(pointColor_.end(), {c.x, c.y, c.z});
        pointSpot_.insert(pointSpot_.end(), {sp.x, sp.y, sp.z, sp.w});
        if (l->type == Light::Type::spot) {
            Vec3 axis = (pose.rotation * Vec3::forward()).normalized();
            float half = l->spotHalfAngle();
            spotCone_.insert(spotCone_.end(), {axis.x, axis.y, axis.z, std::cos(half), std::sin(half)});
        } else {
            spotCone_.insert(spotCone_.end(), {0, 0, 0, -2, 0});
        }
    }
    // The black light after them, for the slots of a list shorter than its build's count: at the
    // far plane of its reach (1 / range 0) for every pixel, in every direction, shining black.
    const size_t taken = points_.size();
    pointData_.resize(kPointLightSlots * 4, 0.0f);
    pointColor_.resize(kPointLightSlots * 3, 0.0f);
    pointSpot_.resize(kPointLightSlots * 4, 0.0f);
    pointData_.insert(pointData_.end(), {0, 0, 0, 0});
    pointColor_.insert(pointColor_.end(), {0, 0, 0});
    pointSpot_.insert(pointSpot_.end(), {0, 0, 0, -1});
    RR_ASSERT(taken <= static_cast<size_t>(kPointLightSlots), "more point lights than the shader has slots");
    for (int b = 0; b < kMeshBuilds; ++b) {
        if (b % kLightBuilds == 0) continue; // no point lights
        const MeshUniforms& u = meshUniforms_[b];
        glUseProgram(meshPrograms_[b]);
        glUniform4fv(u.pointPositionRange, kPointLightSlots + 1, pointData_.data());
        glUniform3fv(u.pointColor, kPointLightSlots + 1, pointColor_.data());
        glUniform4fv(u.pointSpot, kPointLightSlots + 1, pointSpot_.data());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);

    drawOpaque(scene, view);
    if (cam.clearFlags == Camera::ClearFlags::skybox) drawSky(view, look);
    drawSprites(scene, view);
}

void GlRenderer::addInstance(const View& view, const MeshRenderer& r, const Mat4& m, const Bounds& b,
                             const float* uvScale, const float* uvOffset) {
    float depth = dot(b.center() - view.pose.position, view.forward);
    // Shapes a few pixels across take the coarse facets: llvmpipe's cost is mostly triangles.
    float pixels = depth > 0 ? b.extents().length() / (depth * view.tanHalf) * (0.5f * height_) : 1e9f;
    uint64_t coarse = pixels < kCoarsePixels ? 1 : 0;
    // Near first within a group, so the depth test rejects what is behind: 16 bits over 1000 units.
    uint64_t d = static_cast<uint64_t>(clamp(depth, 0.0f, 1000.0f) * 65.0f);
    bool mirrored = m.determinant3() < 0;
    Instance in;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c)
            in.row[row][c] = m.at(row, c);
    in.color[0] = r.color.x, in.color[1] = r.color.y, in.color[2] = r.color.z, in.color[3] = r.emission;
    in.material[0] = uvScale[0], in.material[1] = uvScale[1];
    in.material[2] = static_cast<float>(r.texture.layer), in.material[3] = r.shadeless ? 1.0f : 0.0f;
    in.pieceLights[0] = uvOffset[0], in.pieceLights[1] = uvOffset[1], in.pieceLights[3] = 0;
    const int lights = listLights(b, in.lights);
    in.pieceLights[2] = static_cast<float>(lights);
    // The key's fields, high bits first: shape (6 bits), coarse, mirrored, the shader's build for
    // its lights and texture (4 bits), depth (16 bits), and the instance's place in this frame's list (32
    // bits); a group is what shares the fields above the depth. One outgrowing its bits would sort
    // into its neighbour's and draw with the wrong mesh.
    static_assert(kMeshShapeCount <= 64, "the sort key holds the shape in 6 bits");
    static_assert(kMeshDetailLevels <= 2, "the sort key holds the detail level in 1 bit");
    static_assert(kMeshBuilds <= 16, "the sort key holds the shader's build in 4 bits");
    RR_ASSERT(static_cast<unsigned>(r.shape) < static_cast<unsigned>(kMeshShapeCount), "no such mesh shape");
    RR_ASSERT(instances_.size() <= 0xffffffffu, "the sort key holds the instance's place in 32 bits");
    uint64_t key = (static_cast<uint64_t>(r.shape) << 58) | (coarse << 57) |
                   (static_cast<uint64_t>(mirrored) << 56) |
                   (static_cast<uint64_t>(meshBuild(lights, r.texture.layer == 0)) << kGroupShift) |
                   (std::min<uint64_t>(d, 0xffff) << 32) | instances_.size();
    order_.push_back({key, static_cast<uint32_t>(instances_.size())});
    instances_.push_back(in);
}

void GlRenderer::gatherMeshes(const Scene& scene, const View& view) {
    instances_.clear();
    order_.clear();
    const float noOffset[2] = {0, 0};
    for (const MeshRenderer* r : MeshRenderer::enabledRenderers(scene)) {
        if (r->batched()) continue;
        Mat4 m = r->worldMatrix();
        Bounds b = r->worldBounds();
        if (!view.frustum.intersects(b)) continue;
        ++stats_.meshes;
        const float tiling[2] = {r->tiling.x, r->tiling.y};
        int nx = 1, nz = 1;
        if (r->shape == MeshShape::plane) {
            float sx = m.transformVector({1, 0, 0}).length(), sz = m.transformVector({0, 0, 1}).length();
            nx = std::clamp(static_cast<int>(std::ceil(sx / kPlanePiece)), 1, kMaxPlanePieces);
            nz = std::clamp(static_cast<int>(std::ceil(sz / kPlanePiece)), 1, kMaxPlanePieces);
        }
        if (nx * nz == 1) {
            addInstance(view, *r, m, b, tiling, noOffset);
            continue;
        }
        const float scaleUv[2] = {tiling[0] / nx, tiling[1] / nz};
        const Bounds& unit = primitiveMesh(MeshShape::plane).bounds;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < nz; ++j) {
                Mat4 piece = m * Mat4::trs({(i + 0.5f) / nx - 0.5f, 0, (j + 0.5f) / nz - 0.5f},
                                           Quat::identity(), {1.0f / nx, 1, 1.0f / nz});
                Bounds pb = transformBounds(piece, unit);
                if (!view.frustum.intersects(pb)) continue;
                const float offset[2] = {tiling[0] * i / nx, tiling[1] * j / nz};
                addInstance(view, *r, piece, pb, scaleUv, offset);
            }
    }
    if (instances_.empty()) return;
    std::sort(order_.begin(), order_.end());
    sorted_.resize(instances_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        sorted_[i] = instances_[order_[i].index];

    size_t bytes = sorted_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceBytes_) instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());

    // Each group one instanced draw, placed by its nearest member (it comes first).
    for (size_t start = 0; start < order_.size();) {
        uint64_t group = order_[start].key >> kGroupShift;
        size_t end = start + 1;
        while (end < order_.size() && (order_[end].key >> kGroupShift) == group)
            ++end;
        Opaque o;
        o.depth = static_cast<float>((order_[start].key >> 32) & 0xffff) / 65.0f;
        o.group = group;
        o.first = static_cast<uint32_t>(start);
        o.count = static_cast<uint32_t>(end - start);
        opaque_.push_back(o);
        start = end;
    }
}

void GlRenderer::gatherBatches(const Scene& scene, const View& view) {
    for (const StaticBatch* b : StaticBatch::enabledBatches(scene)) {
        if (b->indices().empty()) continue;
        auto it = batches_.find(batchKey(*b));
        if (it == batches_.end()) continue;
        Mat4 m = worldMatrix(b->entity());
        const auto& chunks = b->chunks();
        // Neighbouring visible chunks at the same level of detail go out as one draw.
        size_t i = 0;
        int level = 0;
        float nearest = 0;
        auto visible = [&](size_t k, int& lvl, float& dist) {
            Bounds wb = transformBounds(m, chunks[k].bounds);
            if (!view.frustum.intersects(wb)) return false;
            // The chunk's nearest point decides, so no member close by is drawn coarse.
            Vec3 c = wb.center(), e = wb.extents(), eye = view.pose.position;
            Vec3 gap{std::max(std::fabs(eye.x - c.x) - e.x, 0.0f),
                     std::max(std::fabs(eye.y - c.y) - e.y, 0.0f),
                     std::max(std::fabs(eye.z - c.z) - e.z, 0.0f)};
            dist = std::max(gap.length(), 1e-3f);
            lvl = chunks[k].radius / (dist * view.tanHalf) * (0.5f * height_) < kCoarsePixels ? 1 : 0;
            return true;
        };
        while (i < chunks.size()) {
            if (!visible(i, level, nearest)) {
                ++i;
                continue;
            }
            Opaque o;
            o.batch = &it->second;
            o.depth = nearest;
            o.first = chunks[i].firstIndex[level];
            o.count = chunks[i].indexCount[level];
            uint32_t plainFirst = chunks[i].plainFirst[level], plainCount = chunks[i].plainCount[level];
            o.mirrored = m.determinant3() < 0;
            for (int row = 0; row < 3; ++row)
                for (int c = 0; c < 4; ++c)
                    o.rows[row][c] = m.at(row, c);
            int lit = listLights(transformBounds(m, chunks[i].bounds), o.lights);
            o.lit = lit;
            ++stats_.batchChunks;
            ++i;
            // A chunk that lights reach goes alone with its own list: merged, every pixel of the
            // run would pay for the lights of all of it. Unlit neighbours merge.
            int nextLevel = 0;
            float dist = 0;
            float none[kLightsPerMesh];
            while (lit == 0 && i < chunks.size() && visible(i, nextLevel, dist) && nextLevel == level &&
                   listLights(transformBounds(m, chunks[i].bounds), none) == 0) {
                o.count += chunks[i].indexCount[level];
                plainCount += chunks[i].plainCount[level];
                o.depth = std::min(o.depth, dist);
                ++stats_.batchChunks;
                ++i;
            }
            // The run's textured members, then its plain ones.
            if (o.count > 0) opaque_.push_back(o);
            if (plainCount > 0) {
                o.first = plainFirst;
                o.count = plainCount;
                o.plain = true;
                opaque_.push_back(o);
            }
        }
    }
}

void GlRenderer::drawOpaque(const Scene& scene, const View& view) {
    opaque_.clear();
    gatherBatches(scene, view);
    gatherMeshes(scene, view);
    // Near to far, so the depth test rejects what is behind before it is shaded.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Opaque& a, const Opaque& b) { return a.depth < b.depth; });
    GLuint bound = 0;
    auto use = [&](GLuint program) {
        if (program != bound) glUseProgram(bound = program);
    };
    bool instancedBuffer = false;
    for (const Opaque& o : opaque_) {
        if (o.batch) {
            // With the vertex arrays for the rows switched off, every vertex reads these constants.
            for (int row = 0; row < 3; ++row)
                glVertexAttrib4fv(static_cast<GLuint>(aRow0 + row), o.rows[row]);
            const float pieceLights[4] = {0, 0, static_cast<float>(o.lit), 0};
            glVertexAttrib4fv(aLights0, o.lights);
            glVertexAttrib4fv(aLights1, o.lights + 4);
            glVertexAttrib4fv(aPieceLights, pieceLights);
            use(floor_ ? floorProgram_ : meshPrograms_[meshBuild(o.lit, o.plain)]);
            glFrontFace(o.mirrored ? GL_CCW : GL_CW);
            glBindVertexArray(o.batch->vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(o.count), GL_UNSIGNED_INT,
                           byteOffset(o.first * sizeof(uint32_t)));
            ++stats_.drawCalls;
            pacedFlush(o.count / 3);
            continue;
        }
        if (!instancedBuffer) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            instancedBuffer = true;
        }
        const uint64_t group = o.group;
        RR_ASSERT((group >> 6) < static_cast<uint64_t>(kMeshShapeCount), "a sort key with no mesh shape");
        const GpuMesh& mesh = shapes_[(group >> 5) & 1][group >> 6];
        use(floor_ ? floorProgram_ : meshPrograms_[group & 15]);
        glFrontFace(((group >> 4) & 1) ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.vao);
        pointInstances(o.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(o.count));
        ++stats_.drawCalls;
        pacedFlush(static_cast<size_t>(mesh.indexCount / 3) * o.count);
    }
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

int GlRenderer::listLights(const Bounds& b, float* out) {
    int n = 0;
    float dist[kLightsPerMesh];
    for (size_t i = 0; i < points_.size(); ++i) {
        const float* p = &pointData_[i * 4];
        // Squared distance from the light to the box, against its reach.
        float d2 = 0;
        for (int a = 0; a < 3; ++a) {
            float lo = (&b.min.x)[a], hi = (&b.max.x)[a];
            float v = p[a] < lo ? lo - p[a] : (p[a] > hi ? p[a] - hi : 0);
            d2 += v * v;
        }
        if (d2 * p[3] * p[3] >= 1.0f) continue; // p[3] is 1 / range
        // A spot reaches only what its cone meets: the box's bounding sphere against the cone.
        const float* cone = &spotCone_[i * 5];
        if (cone[3] > -1.5f) {
            Vec3 c = b.center(), axis{cone[0], cone[1], cone[2]};
            float radius = b.extents().length();
            Vec3 v = c - Vec3{p[0], p[1], p[2]};
            float along = dot(v, axis), len2 = v.lengthSquared();
            if (len2 > radius * radius) {
                float off = std::sqrt(std::max(len2 - along * along, 0.0f)); // from the axis
                // The centre's distance to the cone's surface (negative inside it).
                float outside = off * cone[3] - along * cone[4];
                if (outside >= radius || along < -radius) continue;
            }
        }
        // Insertion into the nearest kLightsPerMesh.
        int at = n < kLightsPerMesh ? n++ : kLightsPerMesh;
        while (at > 0 && dist[at - 1] > d2) {
            if (at < kLightsPerMesh) dist[at] = dist[at - 1], out[at] = out[at - 1];
            --at;
        }
        if (at < kLightsPerMesh) dist[at] = d2, out[at] = static_cast<float>(i);
    }
    for (int k = n; k < kLightsPerMesh; ++k)
        out[k] = static_cast<float>(kPointLightSlots); // the black light
    return n;
}

void GlRenderer::drawSky(const View& view, const RenderSettings& look) {
    // Behind everything: only where nothing was drawn is the depth still at the far plane.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    bool nightSky = look.moonSize > 0 || look.stars > 0;
    const SkyUniforms& su = nightSky ? su_ : daySky_;
    glUseProgram(nightSky ? skyProgram_ : daySkyProgram_);
    glUniform3f(su.right, view.right.x, view.right.y, view.right.z);
    glUniform3f(su.up, view.up.x, view.up.y, view.up.z);
    glUniform3f(su.forward, view.forward.x, view.forward.y, view.forward.z);
    glUniform2f(su.tan, view.tanHalf * view.aspect, view.tanHalf);
    glUniform3f(su.top, look.skyTop.x, look.skyTop.y, look.skyTop.z);
    glUniform3f(su.horizon, look.skyHorizon.x, look.skyHorizon.y, look.skyHorizon.z);
    glUniform3f(su.ground, look.groundColor.x, look.groundColor.y, look.groundColor.z);
    glUniform1i(su.nightSky, nightSky ? 1 : 0);
    if (nightSky) {
        Vec3 m = look.moonDirection.normalized();
        float r = std::clamp(look.moonSize, 0.0f, 45.0f) * kDegToRad;
        // No moon: a disc that no direction reaches.
        float outer = look.moonSize > 0 ? std::cos(r) : 2.0f,
              inner = look.moonSize > 0 ? std::cos(r * 0.85f) : 3.0f;
        glUniform4f(su.moon, m.x, m.y, m.z, outer);
        glUniform4f(su.moonColor, look.moonColor.x, look.moonColor.y, look.moonColor.z, inner);
        glUniform1f(su.stars, std::clamp(look.stars, 0.0f, 1.0f));
    }
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::addQuad(Vec3 c, Vec3 halfU, Vec3 halfV, float r, float g, float b, float a) {
    Vec3 p[4] = {c - halfU - halfV, c + halfU - halfV, c + halfU + halfV, c - halfU + halfV};
    const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        sprites_.push_back({p[i], uv[i][0], uv[i][1], r, g, b, a});
}

void GlRenderer::flushSprites(const View& view, float softness, float fadeInFog, bool additive) {
    if (sprites_.empty()) return;
    size_t quads = sprites_.size() / 4;
    stats_.sprites += static_cast<int>(quads);
    ensureQuadIndices(quads);
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(pu_.viewProjection, 1, GL_FALSE, view.viewProjection.m);
    glUniform1f(pu_.softness, softness);
    glUniform1f(pu_.fadeInFog, fadeInFog);
    glUniform3f(pu_.cameraPosition, view.pose.position.x, view.pose.position.y, view.pose.position.z);
    glUniform3f(pu_.fogColor, view.fogColor.x, view.fogColor.y, view.fogColor.z);
    glUniform3f(pu_.fog, view.fog[0], view.fog[1], view.fog[2]);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(spriteVao_);
    size_t bytes = sprites_.size() * sizeof(SpriteVertex);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    if (bytes > spriteBytes_) spriteBytes_ = std::max(bytes, spriteBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    sprites_.clear();
}

void GlRenderer::drawSprites(const Scene& scene, const View& view) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    sprites_.clear();

    // Trails: a strip per piece, each point's cross direction halfway between its two segments.
    double now = Time::time();
    for (const TrailRenderer* t : TrailRenderer::allTrails(scene)) {
        if (!t->entity().activeInHierarchy()) continue;
        const auto& pts = t->points();
        if (pts.size() < 2) continue;
        Bounds b = t->worldBounds(now);
        if (b.isEmpty() || !view.frustum.intersects(b)) continue;
        auto flatDir = [](Vec3 a, Vec3 c) { return Vec3{c.x - a.x, 0, c.z - a.z}.normalized(); };
        auto across = [&](size_t i) {
            Vec3 d;
            if (i > 0 && !pts[i].startsPiece) d += flatDir(pts[i - 1].position, pts[i].position);
            if (i + 1 < pts.size() && !pts[i + 1].startsPiece)
                d += flatDir(pts[i].position, pts[i + 1].position);
            d = d.normalized();
            return Vec3{d.z, 0, -d.x} * (t->width * 0.5f);
        };
        Vec3 lift{0, kDecalLift, 0};
        Vec3 prevAcross = across(0);
        for (size_t i = 1; i < pts.size(); ++i) {
            Vec3 nextAcross = across(i);
            float fa = t->fade(pts[i - 1], now), fb = t->fade(pts[i], now);
            if (!pts[i].startsPiece && (fa > 0 || fb > 0)) {
                Vec3 a = pts[i - 1].position + lift, c = pts[i].position + lift;
                const Vec3 corner[4] = {a - prevAcross, a + prevAcross, c + nextAcross, c - nextAcross};
                const float u[4] = {-1, 1, 1, -1};
                float a0 = fa * clamp01(t->alpha), a1 = fb * clamp01(t->alpha);
                const float alpha[4] = {a0, a0, a1, a1};
                for (int k = 0; k < 4; ++k)
                    sprites_.push_back({corner[k], u[k], 0, t->color.x, t->color.y, t->color.z, alpha[k]});
            }
            prevAcross = nextAcross;
        }
    }
    flushSprites(view, 0.6f, 1.0f, false);

    // Blob shadows, and the ones renderers cast from their bounds.
    for (const BlobShadow* s : BlobShadow::drawnShadows(scene)) {
        if (s->radius <= 0) continue;
        WorldPose p = worldPose(s->entity());
        Vec3 f = p.rotation * Vec3::forward();
        f = Vec3{f.x, 0, f.z}.normalized();
        if (f.lengthSquared() == 0) f = Vec3::forward();
        Vec3 r{f.z, 0, -f.x};
        Vec3 c{p.position.x, s->groundY + kDecalLift, p.position.z};
        float along = s->radius + std::max(s->length, 0.0f) * 0.5f;
        Bounds b = Bounds::fromCenterExtents(c, {along, 0.01f, along});
        if (!view.frustum.intersects(b)) continue;
        addQuad(c, r * s->radius, f * along, 0, 0, 0, clamp01(s->strength));
    }
    for (const MeshRenderer* m : MeshRenderer::enabledRenderers(scene)) {
        if (!m->castBlobShadow || !RenderQuality::blobShadows()) continue;
        Bounds wb = m->worldBounds();
        Vec3 e = wb.extents() * 1.2f;
        Vec3 c{wb.center().x, BlobShadow::kDefaultGroundY + kDecalLift, wb.center().z};
        if (!view.frustum.intersects(Bounds::fromCenterExtents(c, {e.x, 0.01f, e.z}))) continue;
        addQuad(c, {e.x, 0, 0}, {0, 0, e.z}, 0, 0, 0, 0.5f);
    }
    flushSprites(view, 0.0f, 1.0f, false);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Particles: covering ones first, glowing ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        bool additive = pass == 1;
        for (const ParticleEmitter* e : ParticleEmitter::enabledEmitters(scene)) {
            if (e->additive != additive || e->particles().empty()) continue;
            if (!view.frustum.intersects(e->worldBounds())) continue;
            WorldPose pose = worldPose(e->entity());
            float life = std::max(e->lifetime, 1e-4f);
            for (const Particle& p : e->particles()) {
                float t = clamp01(p.age / life);
                float size = lerp(e->size, e->sizeEnd, t) * 0.5f;
                Vec3 col = lerp(e->colorStart, e->colorEnd, t);
                Vec3 pos = e->worldSpace ? p.position : pose.position + pose.rotation * p.position;
                addQuad(pos, view.right * size, view.up * size, col.x, col.y, col.z, 1.0f - t);
            }
        }
        flushSprites(view, 0.35f, additive ? 1.0f : 0.0f, additive);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

Status GlRenderer::screenshot(const std::string& file) {
    if (lastTarget_ < 0) return fail("nothing has been drawn yet");
    int w = lastWidth_, h = lastHeight_;
    int from = lastTarget_;
    if (from == kWindow) {
        // Drawn straight into the window: read from there, before the frame is shown.
    } else if (smoothedToWindow_) {
        // The window may have swapped since; smoothing the kept picture again gives the same pixels.
        smooth(secondTarget(), lastTarget_);
        restoreState();
        from = 1;
    }
    pixels_.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from == kWindow ? 0 : targets_[from].fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL's rows run bottom up; the file's top down.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &pixels_[static_cast<size_t>(h - 1 - y) * w * 4];
        uint8_t* dst = &rgb[static_cast<size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return writePngRgb(file, w, h, rgb.data());
}

} // namespace

Result<std::unique_ptr<Renderer>> Renderer::create(Smoothing smoothing) {
    auto r = std::make_unique<GlRenderer>();
    if (Status ready = r->init(smoothing); !ready) return fail(ready.error());
    return std::unique_ptr<Renderer>(std::move(r));
}

} // namespace rr
