/*
 * Turns the scene's canvases, the immediate-mode GUI's commands and 3D text into one list of
 * coloured, textured triangles, and draws it with OpenGL in runs that share a picture texture and
 * a shader. A frame may start with prepare(), which gathers both passes (game, then overlay),
 * keeps their geometry and returns a digest of it; changedArea() then compares what is kept with
 * what was last drawn, so it must run before the draws take the kept geometry away. A pass with
 * nothing kept gathers its own geometry as it draws. Gathering lays out text, which may add
 * letters to the glyph atlas, so the atlas is uploaded after gathering and before drawing. The
 * passes, prepare() and the 3D text share the same working vectors, so each starts by clearing or
 * replacing them.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/frame_fingerprint.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/render_math.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui.h"

namespace rr {

using namespace rr::gl;

namespace {

// Vertex layout shared by screen and world drawing.
struct Vertex {
    // Screen geometry holds pixels with y down and z 0; 3D text holds world positions. The matrix
    // given to draw() makes up the difference.
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    // These reach the shader as aParams, scaled to 0..1, so it multiplies the mode by 255 to get
    // it back. The two unused bytes fill the attribute up to four.
    uint8_t mode, outline, unused0, unused1;
};
// Five floats and eight bytes make 28 with no padding. Vertices are hashed and compared as raw
// bytes, and padding would make equal vertices look different.
static_assert(sizeof(Vertex) == 28);

// The letters' shader tells the two glyph modes apart at 1.5. An outlined letter is filled where
// the distance field passes 0.5 and keeps its outline down to 0.5 - 0.2 = 0.3.
enum Mode : uint8_t { kPicture = 0, kGlyph = 1, kOutlinedGlyph = 2 };

// How far outside a letter's edge its outline reaches, in distance-field units (the field spans
// Font::kSpread base pixels per half unit): about a fifteenth of an em.
constexpr float kOutlineWidth = 0.2f;
// A rounded rectangle's corner on screen, in reference pixels.
constexpr float kCornerReferencePixels = 12;
// How far the focus ring's outer edge stands out from the focused button's rect, in reference
// pixels (its band of 8 overlaps the button's edge by 2, so no gap shows), and its colour: the
// HUD's amber.
constexpr float kFocusRingReach = 6;
constexpr Vec3 kFocusRingColor{1, 0.72f, 0.15f};

// The attribute locations must match the indices that Impl::init() gives to glVertexAttribPointer.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Two builds: pictures, which read the picture alone, and letters (GLYPHS defined), which read
// the distance field alone. Each pixel then samples one texture, where one shader for both would
// sample both (a derivative needs uniform control flow, and a software rasterizer runs both sides
// of a branch anyway).
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
#ifndef GLYPHS
    fragColor = texture(uImage, vUv) * vColor;
#else
    float d = texture(uGlyphs, vUv).r;
    float w = max(fwidth(d) * 0.7, 1.0 / 255.0);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (vParams.x * 255.0 < 1.5) {
        fragColor = vec4(vColor.rgb, vColor.a * fill);
    } else {
        float edge = 0.5 - vParams.y;
        float ring = smoothstep(edge - w, edge + w, d);
        fragColor = vec4(vColor.rgb * fill, vColor.a * ring);
    }
#endif
}
)";

uint8_t unit(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color of(Vec3 c, float alpha) { return {unit(c.x), unit(c.y), unit(c.z), unit(alpha)}; }
};

// A texture's place: u and v of its top-left and bottom-right corners.
struct UvRect {
    // The defaults cover a whole texture, which is how a RawImage is drawn.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The UI textures side by side in one atlas, the focus ring last, each with a margin of its own
// edge pixels so that filtering never reaches a neighbour.
class SpriteAtlas {
  public:
    static constexpr int kMargin = 2;
    // Cells stand in one row, so a texture's index times kCell is its cell's left edge in the
    // atlas.
    static constexpr int kCell = kUiTextureSize + 2 * kMargin;

    // Works in memory alone and makes no GL call, so it can run as a member of Impl before the GL
    // functions are loaded.
    SpriteAtlas() {
        const auto& names = uiTextureNames();
        width_ = kCell * static_cast<int>(names.size() + 1);
        height_ = kCell;
        pixels_.assign(static_cast<size_t>(width_ * height_ * 4), 0);
        for (size_t i = 0; i <= names.size(); ++i) {
            // The loop goes one past the names: that last cell is the focus ring's, which
            // focusRing() finds by the same index.
            std::vector<uint8_t> px = i < names.size() ? makeUiTexture(names[i]) : makeFocusRingTexture();
            int ox = static_cast<int>(i) * kCell;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    // Clamping the source pixel fills the margin: with a margin of 2, columns 0, 1
                    // and 2 of the cell all copy column 0 of the texture.
                    int sx = std::clamp(x - kMargin, 0, kUiTextureSize - 1);
                    int sy = std::clamp(y - kMargin, 0, kUiTextureSize - 1);
                    std::memcpy(&pixels_[static_cast<size_t>((y * width_ + ox + x) * 4)],
                                &px[static_cast<size_t>((sy * kUiTextureSize + sx) * 4)], 4);
                }
        }
    }
    // Gives the texture without its margin. Linear filtering at the border reads half a pixel
    // further, into the copied edge.
    UvRect uv(int index) const {
        const float x0 = static_cast<float>(index * kCell + kMargin), y0 = static_cast<float>(kMargin);
        const float size = static_cast<float>(kUiTextureSize);
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        return {x0 / w, y0 / h, (x0 + size) / w, (y0 + size) / h};
    }
    UvRect focusRing() const { return uv(static_cast<int>(uiTextureNames().size())); }
    // The middle of the plain texture: white whatever the filtering.
    UvRect white() const {
        // All four corners get the same point, so a quad of any size samples one spot and no edge
        // of the texture shows.
        UvRect r = uv(0);
        float u = (r.u0 + r.u1) * 0.5f, v = (r.v0 + r.v1) * 0.5f;
        return {u, v, u, v};
    }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace

// Owns the GL objects and the geometry. It must be created, used and destroyed with the same
// context current, because the destructor deletes GL names.
struct UiRenderer::Impl {
    // The shader's builds for pictures and for letters.
    GLuint programs[2] = {0, 0};
    GLint matrixLocations[2] = {-1, -1};
    GLuint vao = 0, vbo = 0;
    GLuint spriteTexture = 0, glyphTexture = 0;
    SpriteAtlas sprites;
    // What glyphTexture holds: the atlas's version, the font library's serial and the atlas's
    // height at the last upload. uploadGlyphs() compares them to choose between no upload, some
    // rows and a new texture.
    uint64_t glyphVersion = 0;
    uint64_t glyphSerial = 0;
    int glyphHeight = 0;

    struct RawTexture {
        GLuint texture = 0;
        uint64_t version = 0;
        // Set when a gather uses the texture, cleared by dropUnusedRawTextures().
        bool used = false;
    };
    // Keyed by the RawImage's object id, index in the high half and generation in the low, so a
    // new object at a reused index does not find the old one's texture.
    std::unordered_map<uint64_t, RawTexture> rawTextures;

    // This frame's geometry: vertices, and runs of them that share the picture texture and are
    // all pictures or all letters.
    struct Batch {
        // The picture texture. A batch of letters carries one too, but draw() ignores it there and
        // uses the glyph texture.
        GLuint texture;
        // A range of `vertices`, counted in vertices and not in triangles.
        size_t first, count;
        bool glyphs = false;
    };
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    // The pictures' textures this frame's geometry uses, each with the version of its pixels: a
    // texture's name may come back for other pixels.
    std::vector<uint64_t> rawUsed, rawUsedPrepared[2];
    // What prepare() gathered for the game's pass (0) and the overlay's (1), until drawn.
    struct Kept {
        std::vector<Vertex> vertices;
        std::vector<Batch> batches;
        bool ready = false;
    } kept[2];
    // What each pass drew last, and the 3D text's and atlas's digest then and as prepared now.
    struct Drawn {
        std::vector<Vertex> vertices;
        std::vector<Batch> batches;
        std::vector<uint64_t> rawUsed, rawUsedPrepared[2];
        // False until the pass has drawn a prepared frame, and again after it draws an unprepared
        // one; changedArea() then gives no answer.
        bool valid = false;
    } drawn[2];
    uint64_t drawnWorld = 0, preparedWorld = 0;
    int drawnWidth = 0, drawnHeight = 0, preparedWidth = 0, preparedHeight = 0;
    // Set by renderWorldText() and cleared by the game's pass, which draws the 3D text itself when
    // nobody has done so since the last one.
    bool worldTextDrawn = false;
    // The turn and scale of the widget being drawn (Canvas::placements), applied to each vertex.
    UiPlacement placement;
    // False for an identity placement, which spares vertex() the work, and outside canvas(), so
    // that immediate-mode and 3D text vertices are left as they are.
    bool placing = false;

    ~Impl() {
        for (auto& [id, raw] : rawTextures)
            glDeleteTextures(1, &raw.texture);
        if (spriteTexture) glDeleteTextures(1, &spriteTexture);
        if (glyphTexture) glDeleteTextures(1, &glyphTexture);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        for (GLuint p : programs)
            if (p) glDeleteProgram(p);
    }

    Status init() {
        // The GL functions must be loaded before any other call here. A failure further down
        // leaves names behind that the destructor frees, as those not yet made are still 0.
        if (Status loaded = gl::load(); !loaded) return loaded;
        Version version;
        std::string text;
        if (!currentVersion(version, text) || !version.enough())
            return fail("OpenGL " + std::string(version.needed()) + " is needed, this context has " +
                        (text.empty() ? std::string("no version") : text));
        if (Status linked = link(version.es); !linked) return linked;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        // The vertex array records the buffer and the layout below, so draw() needs to bind only
        // the array to get them back.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        // Normalised: the bytes arrive in the shader as 0..1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, mode)));
        glBindVertexArray(0);
        // The sprite atlas does not change after this, so it is uploaded once.
        spriteTexture =
            makeTexture(GL_RGBA8, GL_RGBA, sprites.width(), sprites.height(), sprites.pixels().data());
        return {};
    }

    Status link(bool es) {
        for (int glyphs = 0; glyphs < 2; ++glyphs) {
            // The same source gives both programs; the define in front selects the letters' half.
            // Index 0 is pictures and 1 is letters, the order a batch's `glyphs` flag relies on
            // when draw() picks a program.
            const std::string fragment = std::string(glyphs ? "#define GLYPHS\n" : "") + kFragmentShader;
            Result<GLuint> built =
                shaders::buildProgram(kVertexShader, fragment.c_str(), es, "the UI shader");
            if (!built) return fail(built.error());
            // Stored at once, so that the destructor frees the first program if the second fails
            // to build.
            GLuint program = programs[glyphs] = *built;
            matrixLocations[glyphs] = glGetUniformLocation(program, "uMatrix");
            glUseProgram(program);
            // Pictures are read from texture unit 0 and letters from unit 1, where draw() binds
            // them. A sampler's unit stays with its program, so setting it once is enough.
            glUniform1i(glGetUniformLocation(program, glyphs ? "uGlyphs" : "uImage"), glyphs ? 1 : 0);
        }
        glUseProgram(0);
        return {};
    }

    // After an upload, the texture binding and the rows' alignment as they rest between passes.
    static void uploaded() {
        glBindTexture(GL_TEXTURE_2D, 0);
        // 4 is OpenGL's default, which other uploads may count on.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }

    GLuint makeTexture(GLint internal, GLenum format, int w, int h, const void* pixels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel glyph
        // atlas whose width is not a multiple of 4 would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
        // There are no mipmaps, and the default minifying filter wants them: without this line the
        // texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        uploaded();
        return t;
    }

    // The atlas as the layouts of this frame left it (they rasterise what they newly need): only
    // the rows new glyphs went into, unless the atlas grew or the fonts are new.
    void uploadGlyphs(FontLibrary& fonts) {
        // Must follow the layouts whose letters are to be drawn, as they may put new glyphs into
        // the atlas.
        GlyphAtlas& atlas = fonts.atlas();
        if (glyphTexture && glyphVersion == atlas.version() && glyphSerial == fonts.serial()) return;
        // Same fonts and same height: the texture on the GPU still fits, and the changed rows can
        // be written into it.
        if (glyphTexture && glyphSerial == fonts.serial() && glyphHeight == atlas.height()) {
            const int top = atlas.dirtyTop(), rows = atlas.dirtyBottom() - atlas.dirtyTop();
            if (rows > 0) {
                glBindTexture(GL_TEXTURE_2D, glyphTexture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                // Whole rows are sent, so the source starts at `top` times the atlas width. If
                // rows 40 to 56 are dirty, 16 rows go up from row 40.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas.width(), rows, GL_RED, GL_UNSIGNED_BYTE,
                                atlas.pixels().data() +
                                    static_cast<size_t>(top) * static_cast<size_t>(atlas.width()));
                uploaded();
            }
        } else {
            if (glyphTexture) glDeleteTextures(1, &glyphTexture);
            glyphTexture = makeTexture(GL_R8, GL_RED, atlas.width(), atlas.height(), atlas.pixels().data());
        }
        // Clearing after each upload makes the dirty range mean "since the last upload", which the
        // partial path above depends on.
        atlas.clearDirty();
        glyphVersion = atlas.version();
        glyphSerial = fonts.serial();
        glyphHeight = atlas.height();
    }

    // Gives the texture for a RawImage's current pixels, uploading when there is none yet or the
    // version has moved on. It makes GL calls, so gathering needs the context as much as drawing
    // does.
    GLuint rawTexture(const RawImage& raw) {
        const ObjectId id = raw.id();
        const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
        RawTexture& t = rawTextures[key];
        t.used = true;
        if (!t.texture || t.version != raw.pixelsVersion()) {
            // The new pixels may have another size, so the texture is made anew instead of being
            // written over.
            if (t.texture) glDeleteTextures(1, &t.texture);
            t.texture =
                makeTexture(GL_RGBA8, GL_RGBA, raw.pixelWidth(), raw.pixelHeight(), raw.pixels().data());
            t.version = raw.pixelsVersion();
        }
        // Key and version go in as a pair, so two frames' lists are equal only if the same
        // pictures with the same pixels were used in the same order.
        rawUsed.insert(rawUsed.end(), {key, t.version});
        return t.texture;
    }

    // Textures of RawImages not drawn this frame go; a picture shown again is uploaded again.
    void dropUnusedRawTextures() {
        // Runs after the game's gather and before the overlay's. An overlay picture marked in the
        // last frame therefore still has its flag here, survives, and is marked again when the
        // overlay is gathered.
        for (auto it = rawTextures.begin(); it != rawTextures.end();) {
            if (!it->second.used) {
                glDeleteTextures(1, &it->second.texture);
                it = rawTextures.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }

    // --- geometry ---
    void useTexture(GLuint texture) {
        // Must come before the first vertex(), which adds to the last batch. A batch that gets no
        // vertices may stay in the list; draw() skips it.
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, vertices.size(), 0});
    }
    void vertex(float x, float y, float z, float u, float v, Color c, uint8_t mode) {
        // x and y are copies, so the caller's corners stay unplaced.
        if (placing) placement.apply(x, y);
        // A change between pictures and letters also ends a batch. After a plain panel of 6
        // vertices, a label's first letter opens a batch at vertex 6 with the same texture; if the
        // current batch is still empty, it just changes kind.
        if (const bool glyphs = mode != kPicture; batches.back().glyphs != glyphs) {
            if (batches.back().count == 0)
                batches.back().glyphs = glyphs;
            else
                batches.push_back({batches.back().texture, vertices.size(), 0, glyphs});
        }
        // The outline's width travels with each outlined vertex as a byte: 0.2 becomes 51, which
        // the shader reads as 51/255 = 0.2.
        vertices.push_back({x, y, z, u, v, c.r, c.g, c.b, c.a, mode,
                            static_cast<uint8_t>(mode == kOutlinedGlyph ? unit(kOutlineWidth) : 0), 0, 0});
        ++batches.back().count;
    }
    // Two triangles that share the diagonal from top-left to bottom-right, written as six vertices
    // as there is no index buffer.
    void quad(float x0, float y0, float x1, float y1, const UvRect& uv, Color c, uint8_t mode) {
        // Empty and inverted rects draw nothing. clippedQuad() and nineSlice() rely on this for
        // parts that are clipped away or squeezed to nothing.
        if (x1 <= x0 || y1 <= y0) return;
        vertex(x0, y0, 0, uv.u0, uv.v0, c, mode);
        vertex(x1, y0, 0, uv.u1, uv.v0, c, mode);
        vertex(x1, y1, 0, uv.u1, uv.v1, c, mode);
        vertex(x0, y0, 0, uv.u0, uv.v0, c, mode);
        vertex(x1, y1, 0, uv.u1, uv.v1, c, mode);
        vertex(x0, y1, 0, uv.u0, uv.v1, c, mode);
    }
    // A quad cut to the part inside [clip.x0, clip.x1] x [clip.y0, clip.y1], its uvs cut alike.
    void clippedQuad(float x0, float y0, float x1, float y1, UvRect uv, const Rect& clip, Color c) {
        // Narrows one axis to [lo, hi] and moves the texture coordinates in proportion: 0..100
        // with uv 0..1 cut to 0..25 ends at uv 0.25, so the picture is cropped and not squeezed. A
        // range wholly outside comes out inverted, and quad() drops it.
        auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
            float n0 = std::max(a0, lo), n1 = std::min(a1, hi);
            // Guards the divisions against a range of no width.
            if (a1 > a0) {
                float s0 = (n0 - a0) / (a1 - a0), s1 = (n1 - a0) / (a1 - a0);
                float w0 = t0, w1 = t1;
                t0 = w0 + (w1 - w0) * s0;
                t1 = w0 + (w1 - w0) * s1;
            }
            a0 = n0;
            a1 = n1;
        };
        cut(x0, x1, uv.u0, uv.u1, clip.x, clip.right());
        cut(y0, y1, uv.v0, uv.v1, clip.y, clip.bottom());
        quad(x0, y0, x1, y1, uv, c, kPicture);
    }

    // Draws a sprite in one of three ways: a pie for a partly filled radial image, one quad for a
    // texture without a border, otherwise nine slices. Horizontal and vertical fills are made by
    // narrowing the clip, so the shape itself does not shrink.
    void image(const Image& img, const Rect& r, float scale, Vec3 tint, float alpha) {
        const float fill = img.fillAmount();
        if (fill <= 0 || r.width <= 0 || r.height <= 0) return;
        const Color c = Color::of(rr::scale(img.color, tint), img.alpha * alpha);
        // Index 0 is the plain texture; it and anything below take the single white point.
        const UvRect uv = img.texture.index > 0 ? sprites.uv(img.texture.index) : sprites.white();
        useTexture(spriteTexture);
        // A full radial image goes on to the ordinary path below, where it gets its nine slices if
        // its texture has a border.
        if (img.fillMethod == Image::FillMethod::radial && fill < 1) {
            radial(r, uv, fill, c);
            return;
        }
        Rect clip = r;
        if (img.fillMethod == Image::FillMethod::horizontal)
            clip.width = r.width * fill;
        else if (img.fillMethod == Image::FillMethod::vertical) {
            // Vertical fill rises from the bottom, and y runs down: a rect from y 100 to 140 at a
            // fill of 0.25 keeps 130 to 140.
            clip.y = r.bottom() - r.height * fill;
            clip.height = r.height * fill;
        }
        const int border = uiTextureBorder(img.texture.name);
        if (border == 0) {
            clippedQuad(r.x, r.y, r.right(), r.bottom(), uv, clip, c);
            return;
        }
        nineSlice(r, uv, border, scale, clip, c);
    }

    // Nine slices: the corners keep their size, the edges and middle stretch.
    void nineSlice(const Rect& r, const UvRect& uv, int border, float scale, const Rect& clip, Color c) {
        // Corners may take at most half of each side, or they would overlap. At scale 2 a rect of
        // 100 by 30 gets min(24, 50, 15) = 15, which leaves the middle row without height, and
        // quad() skips it.
        const float b = std::min({kCornerReferencePixels * scale, r.width * 0.5f, r.height * 0.5f});
        // The border is given in pixels of the texture; this turns it into a share of the
        // texture's span within the atlas.
        const float du = (uv.u1 - uv.u0) * static_cast<float>(border) / static_cast<float>(kUiTextureSize);
        const float dv = (uv.v1 - uv.v0) * static_cast<float>(border) / static_cast<float>(kUiTextureSize);
        const float xs[4] = {r.x, r.x + b, r.right() - b, r.right()};
        const float ys[4] = {r.y, r.y + b, r.bottom() - b, r.bottom()};
        const float us[4] = {uv.u0, uv.u0 + du, uv.u1 - du, uv.u1};
        const float vs[4] = {uv.v0, uv.v0 + dv, uv.v1 - dv, uv.v1};
        // Each slice is cut by the clip of the whole image, so a half-filled bar ends in a
        // straight edge while its other corners stay as they were.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                clippedQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j], us[i + 1], vs[j + 1]}, clip,
                            c);
    }

    // A pie of `fill` turns clockwise from the top, as triangles from the rect's centre.
    void radial(const Rect& r, const UvRect& uv, float fill, Color c) {
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        auto at = [&](float angle, float& x, float& y) {
            // Angle 0 points up and grows clockwise, hence sine for x and minus cosine for y, as y
            // runs down.
            float dx = std::sin(angle), dy = -std::cos(angle);
            // Stretches the direction until it meets the nearer side of the rect. A direction
            // along an axis never meets the sides parallel to it, so the huge number stands in for
            // a division by almost zero.
            float s = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                               std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
            x = cx + dx * s;
            y = cy + dy * s;
        };
        auto point = [&](float x, float y) {
            // The uv follows from the position in the rect, so a pie shows the part of the picture
            // a whole quad would have there.
            vertex(x, y, 0, uv.u0 + (uv.u1 - uv.u0) * (x - r.x) / r.width,
                   uv.v0 + (uv.v1 - uv.v0) * (y - r.y) / r.height, c, kPicture);
        };
        const float end = fill * 2 * kPi;
        // The angle from the top to the top-right corner, 45 degrees for a square.
        const float corner = std::atan2(hw, hh);
        std::vector<float> angles = {0};
        // Corners passed on the way become points of their own, or a triangle would cut across
        // them. Half a square gives 0, 45, 135 and 180 degrees, so three triangles.
        for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
            if (a < end) angles.push_back(a);
        angles.push_back(end);
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            float x0, y0, x1, y1;
            at(angles[i], x0, y0);
            at(angles[i + 1], x1, y1);
            point(cx, cy);
            point(x0, y0);
            point(x1, y1);
        }
    }

    void glyphs(const TextLayout& layout, FontLibrary& fonts, Color c, bool outline) {
        // The uvs depend on the atlas's size, which a layout may change, so it is read after the
        // caller has laid out this text.
        const float aw = static_cast<float>(fonts.atlas().width()),
                    ah = static_cast<float>(fonts.atlas().height());
        for (const PlacedGlyph& g : layout.glyphs) {
            UvRect uv{static_cast<float>(g.atlasX) / aw, static_cast<float>(g.atlasY) / ah,
                      static_cast<float>(g.atlasX + g.atlasWidth) / aw,
                      static_cast<float>(g.atlasY + g.atlasHeight) / ah};
            quad(g.x0, g.y0, g.x1, g.y1, uv, c, outline ? kOutlinedGlyph : kGlyph);
        }
    }

    // Over the whole canvas, so no later sibling covers it; it fades with the button's panel.
    void focusRing(const Rect& button, float scale, float alpha) {
        const float reach = kFocusRingReach * scale;
        const Rect r{button.x - reach, button.y - reach, button.width + 2 * reach, button.height + 2 * reach};
        useTexture(spriteTexture);
        // The ring is sliced with the border of "roundRect". Passing r as its own clip leaves it
        // uncut.
        nineSlice(r, sprites.focusRing(), uiTextureBorder("roundRect"), scale, r,
                  Color::of(kFocusRingColor, alpha));
    }

    void canvas(Canvas& canvas, FontLibrary& fonts, const Button* focused) {
        // The nodes and placements read below are those of this layout.
        canvas.layout();
        const auto& nodes = canvas.nodes();
        std::vector<float> alpha(nodes.size(), 1.0f);
        const float scale = canvas.scaleFactor();
        const auto& placed = canvas.placements();
        int ringAt = -1;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const CanvasNode& n = nodes[i];
            placement = placed[i];
            placing = !placement.isIdentity();
            // A node's alpha is its parent's times its own group's, so groups nest: 0.5 inside 0.5
            // gives 0.25. This needs each parent to stand before its children in the list.
            float a = n.parent < 0 ? 1.0f : alpha[static_cast<size_t>(n.parent)];
            if (n.group) a *= clamp01(n.group->alpha);
            alpha[i] = a;
            // The zero is already stored, so everything below an invisible node is skipped too,
            // and a focused button in there gets no ring.
            if (a <= 0) continue;
            if (focused && n.button == focused) ringAt = static_cast<int>(i);
            // The button's tint colours the node's Image alone, not its RawImage or text.
            const Vec3 tint = n.button ? n.button->tint() : Vec3{1, 1, 1};
            if (n.image) image(*n.image, n.rect, scale, tint, a);
            if (n.rawImage && n.rawImage->hasPixels()) {
                useTexture(rawTexture(*n.rawImage));
                quad(n.rect.x, n.rect.y, n.rect.right(), n.rect.bottom(), {},
                     Color::of(n.rawImage->color, n.rawImage->alpha * a), kPicture);
            }
            if (n.text && !n.text->text.empty()) {
                const TextLayout& layout = n.text->layout(fonts, n.rect, scale);
                // Letters do not sample this texture, but vertex() needs a batch, and naming the
                // sprites here lets the next widget's image go on with the same texture.
                useTexture(spriteTexture);
                glyphs(layout, fonts, Color::of(n.text->color, n.text->alpha * a), n.text->outline);
            }
        }
        if (ringAt >= 0) {
            // Turned and scaled with its button, as a pulsing button's ring should be.
            placement = placed[static_cast<size_t>(ringAt)];
            placing = !placement.isIdentity();
            focusRing(nodes[static_cast<size_t>(ringAt)].rect, scale, alpha[static_cast<size_t>(ringAt)]);
        }
        placing = false;
    }

    // Draws the commands that ImmediateGui::run() recorded, in their order; run() must have been
    // called for this frame. Text here is outlined in every case.
    void immediate(FontLibrary& fonts) {
        for (const ImmediateGui::Command& cmd : ImmediateGui::commands()) {
            useTexture(spriteTexture);
            if (cmd.kind == ImmediateGui::Command::Box) {
                quad(cmd.rect.x, cmd.rect.y, cmd.rect.right(), cmd.rect.bottom(), sprites.white(),
                     Color::of(cmd.color, cmd.alpha), kPicture);
            } else {
                TextLayout layout = layoutText(fonts.regular(), cmd.text, cmd.fontSize, cmd.rect,
                                               cmd.alignment, cmd.vertical);
                glyphs(layout, fonts, Color::of(cmd.color, cmd.alpha), true);
            }
        }
    }

    // Puts the letters of the active text meshes into the vertex list in world coordinates. They
    // are the same whatever camera looks at them, which lets prepare() digest them and
    // worldTextArea() project them on the CPU.
    void worldText(const Scene& scene, FontLibrary& fonts) {
        const float aw = static_cast<float>(fonts.atlas().width());
        for (const TextMesh* t : TextMesh::enabledMeshes(scene)) {
            if (!t->entity().activeInHierarchy() || t->text.empty()) continue;
            const TextLayout& layout = t->layout(fonts);
            const Mat4 m = worldMatrix(t->entity());
            const Color c = Color::of(t->color, t->alpha);
            const float s = t->characterSize;
            useTexture(spriteTexture);
            // Layout runs y down; the entity's plane runs y up.
            auto corner = [&](float x, float y, float u, float v) {
                // Scales the layout by the character size and flips y before the entity's world
                // matrix places it.
                Vec3 p = m.transformPoint({x * s, -y * s, 0});
                vertex(p.x, p.y, p.z, u, v, c, kGlyph);
            };
            for (const PlacedGlyph& g : layout.glyphs) {
                const float ah = static_cast<float>(fonts.atlas().height());
                float u0 = static_cast<float>(g.atlasX) / aw, v0 = static_cast<float>(g.atlasY) / ah;
                float u1 = static_cast<float>(g.atlasX + g.atlasWidth) / aw;
                float v1 = static_cast<float>(g.atlasY + g.atlasHeight) / ah;
                // The two triangles of quad(), written out because the corners of a turned entity
                // do not form an upright rectangle.
                corner(g.x0, g.y0, u0, v0);
                corner(g.x1, g.y0, u1, v0);
                corner(g.x1, g.y1, u1, v1);
                corner(g.x0, g.y0, u0, v0);
                corner(g.x1, g.y1, u1, v1);
                corner(g.x0, g.y1, u0, v1);
            }
        }
    }

    // Uploads this frame's vertices (one buffer) and draws its batches.
    int draw(const float* matrix) {
        if (vertices.empty()) return 0;
        // Each program has a uniform of its own, so both get the matrix even if one of them ends
        // up unused.
        for (int glyphs = 0; glyphs < 2; ++glyphs) {
            glUseProgram(programs[glyphs]);
            glUniformMatrix4fv(matrixLocations[glyphs], 1, GL_FALSE, matrix);
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        // Letters stay on unit 1 throughout. Unit 0 is made active last, because the loop binds
        // pictures there and uploads expect it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture);
        glActiveTexture(GL_TEXTURE0);
        int calls = 0;
        int bound = 1; // as the loop above leaves it
        // No batch has texture 0, so the first batch of pictures binds its own.
        GLuint picture = 0;
        // Batches go in the order they were gathered, so later widgets cover earlier ones. Sorting
        // them by texture would break that.
        for (const Batch& b : batches) {
            if (b.count == 0) continue;
            if (bound != static_cast<int>(b.glyphs)) glUseProgram(programs[bound = b.glyphs ? 1 : 0]);
            if (!b.glyphs && b.texture != picture) glBindTexture(GL_TEXTURE_2D, picture = b.texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++calls;
        }
        return calls;
    }

    // Clearing keeps the vectors' storage, so a steady frame needs no new memory for them.
    void begin() {
        vertices.clear();
        batches.clear();
        rawUsed.clear();
    }

    // This frame's canvases of the scene (and, in the game's pass, the immediate-mode GUI's
    // commands, run before) as vertices and batches.
    void gather(const Scene& scene, FontLibrary& fonts, bool game) {
        begin();
        // Without a focused button to show this is null, and canvas() draws no ring.
        const Button* focused = Focus::ring(scene);
        for (Canvas* c : Canvas::roots(scene))
            canvas(*c, fonts, focused);
        // After the canvases, so the immediate-mode GUI lies on top of them.
        if (game) immediate(fonts);
    }

    void addGathered(Fingerprint& f) const {
        f.add(vertices.data(), vertices.size() * sizeof(Vertex));
        // Field by field: the struct has padding after the flag, and its stray bytes would make
        // equal frames differ.
        for (const Batch& b : batches) {
            f.add(b.texture);
            f.add(b.first);
            f.add(b.count);
            f.add(b.glyphs);
        }
        f.add(rawUsed.data(), rawUsed.size() * sizeof(uint64_t));
    }

    // Swaps instead of copying. The working vectors then hold old contents, so the next user must
    // start with begin().
    void keep(int pass) {
        vertices.swap(kept[pass].vertices);
        batches.swap(kept[pass].batches);
        rawUsedPrepared[pass].assign(rawUsed.begin(), rawUsed.end());
        kept[pass].ready = true;
    }
    // What prepare() kept for the pass, as this frame's geometry; false when it kept none.
    bool takeKept(int pass) {
        if (!kept[pass].ready) return false;
        vertices.swap(kept[pass].vertices);
        batches.swap(kept[pass].batches);
        // Kept geometry serves one draw. A second draw without a new prepare() gathers afresh.
        kept[pass].ready = false;
        return true;
    }

    void blending(const std::optional<Area>& clip) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Straight alpha in, and the framebuffer's own alpha kept meaningful for screenshots.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Nothing is culled: mirrored widgets and 3D text seen from behind have the other winding.
        glDisable(GL_CULL_FACE);
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            // Left, bottom, width and height in pixels counted from the bottom-left, the form
            // changedArea() returns.
            glScissor((*clip)[0], (*clip)[1], (*clip)[2], (*clip)[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // Copies, as the working vectors are still to be drawn from.
    void remember(int pass) {
        Drawn& d = drawn[pass];
        d.vertices.assign(vertices.begin(), vertices.end());
        d.batches.assign(batches.begin(), batches.end());
        d.rawUsed.assign(rawUsed.begin(), rawUsed.end());
        d.valid = true;
    }

    void drawWorld(const Scene& scene, const float* viewProjection, int width, int height,
                   const std::optional<Area>& clip) {
        FontLibrary* fonts = FontLibrary::current();
        if (!fonts) return;
        // Overwrites the working vectors, which is why draw() does the 3D text before it takes the
        // kept geometry.
        begin();
        worldText(scene, *fonts);
        if (vertices.empty()) return;
        uploadGlyphs(*fonts);
        glViewport(0, 0, width, height);
        blending(clip);
        // Letters are hidden by nearer things already drawn, but write no depth themselves: their
        // quads are mostly transparent and would hide what is drawn behind them later.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        draw(viewProjection);
        rest();
    }
};

UiRenderer::UiRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
UiRenderer::~UiRenderer() = default;

Result<std::unique_ptr<UiRenderer>> UiRenderer::create() {
    gl::Version version;
    // A context whose version can be named but is not enough passes here; Impl::init() refuses it
    // with that name in the message.
    if (std::string text; !gl::currentVersion(version, text) && text.empty())
        return fail("no current OpenGL context");
    if (Status fonts = Ui::init(); !fonts) return fail(fonts.error());
    auto impl = std::make_unique<Impl>();
    if (Status ready = impl->init(); !ready) return fail(ready.error());
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(impl)));
}

void UiRenderer::render(const Scene& scene, int width, int height) {
    draw(scene, width, height, true);
}

void UiRenderer::renderOverlay(const Scene& overlay, int width, int height) {
    draw(overlay, width, height, false);
}

// Returns a digest of all that the two passes and the 3D text would draw, so equal values on two
// frames mean an unchanged picture of the UI. The geometry of the passes is kept for the draws;
// the 3D text is only digested and is gathered again when drawn.
uint64_t UiRenderer::prepare(const Scene& scene, const Scene& overlay, int width, int height) {
    Impl& m = *impl_;
    Fingerprint f;
    f.add(width);
    f.add(height);
    // Drops what an earlier prepare() kept and no pass has drawn, so the early return below leaves
    // nothing stale behind.
    m.kept[0].ready = m.kept[1].ready = false;
    FontLibrary* fonts = FontLibrary::current();
    if (width <= 0 || height <= 0 || !fonts) return f.value();
    Canvas::setScreenSize(width, height);
    // Runs the immediate-mode GUI for the frame. A pass that finds kept geometry does not run it
    // again.
    ImmediateGui::run(width, height);
    m.gather(scene, *fonts, true);
    m.addGathered(f);
    m.dropUnusedRawTextures();
    m.keep(0);
    m.gather(overlay, *fonts, false);
    m.addGathered(f);
    m.keep(1);
    // The 3D text, drawn in the main camera's pass: where it stands and how it is seen.
    Fingerprint world;
    m.begin();
    m.worldText(scene, *fonts);
    m.addGathered(world);
    // A moving camera changes the picture only if there is 3D text to see, so without any the
    // matrix stays out of the digest.
    if (const Camera* camera = Camera::main(scene); camera && !m.vertices.empty()) {
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const Mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
        world.add(viewProjection.m, sizeof viewProjection.m);
    }
    // The layouts above may have added glyphs: the atlas as they left it.
    world.add(fonts->atlas().version());
    world.add(fonts->serial());
    m.preparedWorld = world.value();
    m.preparedWidth = width;
    m.preparedHeight = height;
    f.add(m.preparedWorld);
    return f.value();
}

// Gives the pixels in which the prepared frame differs from the last drawn one. No value means
// that the two cannot be compared and everything must be drawn; an area of zero size means nothing
// changed.
std::optional<UiRenderer::Area> UiRenderer::changedArea() const {
    const Impl& m = *impl_;
    if (!m.drawn[0].valid || !m.drawn[1].valid || !m.kept[0].ready || !m.kept[1].ready ||
        m.preparedWorld != m.drawnWorld || m.preparedWidth != m.drawnWidth ||
        m.preparedHeight != m.drawnHeight)
        return std::nullopt;
    const int w = m.preparedWidth, h = m.preparedHeight;
    // An inside-out box: the first triangle sets all four sides, and if none does, x1 stays below
    // x0.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](const Vertex* v) {
        for (int k = 0; k < 3; ++k) {
            x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
            y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
        }
    };
    for (int pass = 0; pass < 2; ++pass) {
        const auto& now = m.kept[pass];
        const Impl::Drawn& before = m.drawn[pass];
        // Triangles are compared by position in the list, which makes sense only when the batches
        // line up exactly. One letter more in a label is enough to give up.
        if (now.batches.size() != before.batches.size() || now.vertices.size() != before.vertices.size())
            return std::nullopt;
        for (size_t b = 0; b < now.batches.size(); ++b) {
            const auto &a = now.batches[b], &c = before.batches[b];
            if (a.texture != c.texture || a.first != c.first || a.count != c.count || a.glyphs != c.glyphs)
                return std::nullopt;
        }
        if (before.rawUsed != m.rawUsedPrepared[pass]) return std::nullopt;
        // Every batch is whole triangles.
        for (size_t t = 0; t + 3 <= now.vertices.size(); t += 3)
            if (std::memcmp(&now.vertices[t], &before.vertices[t], 3 * sizeof(Vertex)) != 0) {
                // Both places count: a triangle that moved from x 10..20 to 30..40 must be erased
                // at the first and drawn at the second, so the box spans 10..40.
                cover(&now.vertices[t]);
                cover(&before.vertices[t]);
            }
    }
    if (x1 < x0) return Area{0, 0, 0, 0};
    // Pixels from the top-left to the drawable's rows from the bottom.
    const int left = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, w);
    const int right = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, w);
    // With a height of 100, a change from y 10 to 20 gives bottom 100 - 20 - 1 = 79 and top 100 -
    // 10 + 1 = 91. The extra pixel on each side covers rounding at the triangles' edges.
    const int bottom = std::clamp(h - static_cast<int>(std::ceil(y1)) - 1, 0, h);
    const int top = std::clamp(h - static_cast<int>(std::floor(y0)) + 1, 0, h);
    return Area{left, bottom, right - left, top - bottom};
}

// Draws one pass. The steps depend on their order: 3D text first, then the pass's geometry is
// taken or gathered, remembered for changedArea(), and drawn after the glyph upload.
void UiRenderer::draw(const Scene& scene, int width, int height, bool game) {
    Impl& m = *impl_;
    // Reset first, so a pass that returns early reports zero.
    drawCalls_ = vertices_ = 0;
    const int pass = game ? 0 : 1;
    // Kept geometry is dropped even when nothing can be drawn, or a later frame would show it.
    if (width <= 0 || height <= 0) return void(m.kept[pass].ready = false);
    FontLibrary* fonts = FontLibrary::current();
    if (!fonts) return void(m.kept[pass].ready = false);
    if (game) {
        if (!m.worldTextDrawn)
            if (const Camera* camera = Camera::main(scene)) renderWorldText(scene, *camera, width, height);
        m.worldTextDrawn = false;
    }

    // Not before the 3D text above, which would overwrite the geometry taken here.
    const bool prepared = m.takeKept(pass);
    if (prepared) {
        m.rawUsed.assign(m.rawUsedPrepared[pass].begin(), m.rawUsedPrepared[pass].end());
        if (game) {
            // The digest and size are recorded once a frame, with the game's pass, as prepare()
            // makes them once for both.
            m.drawnWorld = m.preparedWorld;
            m.drawnWidth = width;
            m.drawnHeight = height;
        }
    } else {
        // Layouts depend on the screen's size, so it is set before gathering.
        Canvas::setScreenSize(width, height);
        if (game) ImmediateGui::run(width, height);
        m.gather(scene, *fonts, game);
        // Once a frame, in the game's pass: the overlay's pass comes after it and uses the same textures.
        if (game) m.dropUnusedRawTextures();
    }
    // Only a prepared frame is known well enough to be compared with the next.
    if (prepared)
        m.remember(pass);
    else
        m.drawn[pass].valid = false;
    // Comes after remember(), so an empty prepared pass still counts as drawn and can be compared
    // with the next.
    if (m.vertices.empty()) return;

    // prepare() may have added glyphs without uploading them, so this is needed on both paths.
    m.uploadGlyphs(*fonts);
    glViewport(0, 0, width, height);
    m.blending(clip_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Pixels with the origin at the top-left corner to clip space.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Column by column: x 0..w becomes -1..1, and y 0..h becomes 1..-1, which turns the picture
    // the right way up. On a width of 800, x 400 lands at 0.
    const float ortho[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    vertices_ = static_cast<int>(m.vertices.size());
    drawCalls_ = m.draw(ortho);
    rest();
}

void UiRenderer::renderWorldText(const Scene& scene, const float* viewProjection, int width, int height) {
    // Set even if there turns out to be no text, so the game's pass does not look for it again.
    impl_->worldTextDrawn = true;
    impl_->drawWorld(scene, viewProjection, width, height, clip_);
}

// Finds the rectangle of the screen that the 3D text covers, as left, bottom, width and height
// from the bottom-left. Returns false, with `area` untouched, when there are no fonts, no text or
// no drawable size. It uses the working vectors, but what prepare() kept stays intact.
bool UiRenderer::worldTextArea(const Scene& scene, const Camera& camera, int width, int height, int area[4]) {
    Impl& m = *impl_;
    FontLibrary* fonts = FontLibrary::current();
    if (!fonts || width <= 0 || height <= 0) return false;
    m.begin();
    m.worldText(scene, *fonts);
    if (m.vertices.empty()) return false;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    for (const Vertex& v : m.vertices) {
        const Vec4 c = viewProjection.transform({v.x, v.y, v.z, 1});
        if (c.w <= 1e-6f) { // reaches behind the camera: no rectangle holds it
            area[0] = area[1] = 0;
            area[2] = width;
            area[3] = height;
            return true;
        }
        // Dividing by w gives positions from -1 to 1 across the screen; parts beyond that are
        // clamped when turned into pixels.
        x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
        y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
    }
    // Maps -1..1 to 0..size: 0 on a width of 800 gives 400.
    auto pixel = [](float ndc, int size) {
        return std::clamp(static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * static_cast<float>(size))), 0,
                          size);
    };
    area[0] = std::max(0, pixel(x0, width) - 1);
    area[1] = std::max(0, pixel(y0, height) - 1);
    // The far side gets two pixels, one for the rounding down and one as margin: text from pixel
    // 400 to 500 gives left 399 and width 502 - 399 = 103.
    area[2] = std::min(width, pixel(x1, width) + 2) - area[0];
    area[3] = std::min(height, pixel(y1, height) + 2) - area[1];
    return area[2] > 0 && area[3] > 0;
}

void UiRenderer::renderWorldText(const Scene& scene, const Camera& camera, int width, int height) {
    // Avoids dividing by a height of zero, as with a minimised window.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    renderWorldText(scene, viewProjection.m, width, height);
}

} // namespace rr
