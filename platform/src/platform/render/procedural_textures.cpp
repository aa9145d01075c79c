/*
 * Paints the built-in textures from arithmetic alone: each painter maps a pixel's coordinates to a
 * colour, so the result is the same on every run. A table pairs names with painters, and a
 * texture's position in the name list is its layer in the array. paintTextureArray() fills all
 * layers in parallel. paintTextureArrayAhead() can start that work early in the background, and
 * takeTextureArray() collects the result or paints on the spot if none is pending.
 */
#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/math.h"

namespace rr {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb operator*(Rgb c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Integer hash to [0, 1): the textures never draw from the game's random source.
float hash(int x, int y, int seed) {
    // The casts to unsigned make the multiplications wrap; signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so dividing by 2^24 never rounds up to 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Value noise on a lattice of `cells` per tile, wrapping so the tile repeats without a seam.
float valueNoise(float x, float y, int cells, int seed) {
    float fx = x * cells / kTextureSize, fy = y * cells / kTextureSize;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Smoothstep has zero slope at both ends, which hides creases along the lattice lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        // The double remainder also wraps negative indices: with 8 cells, 8 becomes 0 and -1
        // becomes 7.
        return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    // Bilinear blend in expanded form; at tx = ty = 1 the terms cancel to d.
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Four octaves, in [0, 1].
float fbm(int x, int y, int baseCells, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        // Each octave doubles the cells, 8, 16, 32, 64 for a base of 8, so each still wraps at the
        // tile edge.
        sum += valueNoise(static_cast<float>(x), static_cast<float>(y), baseCells << o, seed + o) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    // The weights add up to 0.9375, so dividing by them restores the full range.
    return sum / norm;
}

Rgb asphalt(int x, int y) {
    float g = 0.24f + 0.08f * (fbm(x, y, 8, 11) - 0.5f);
    // Lightens about 4 pixels in 100, and the next line darkens about 3; separate seeds let both
    // hit the same pixel.
    if (hash(x, y, 12) > 0.96f) g += 0.10f;
    if (hash(x, y, 13) > 0.97f) g -= 0.06f;
    return {g, g, g * 1.04f};
}

Rgb roadLines(int x, int y) {
    Rgb c = asphalt(x, y);
    const int s = kTextureSize;
    bool edge = (x >= s * 4 / 100 && x < s * 6 / 100) || (x >= s * 94 / 100 && x < s * 96 / 100);
    // The centre line fills half the tile's height, so repeated tiles show dashes with gaps of
    // equal length.
    bool centre = x >= s / 2 - 3 && x < s / 2 + 3 && y >= s / 8 && y < s * 5 / 8;
    if (edge || centre) {
        float wear = 0.8f + 0.2f * fbm(x, y, 16, 14);
        c = mix(c, Rgb{0.95f, 0.95f, 0.9f}, wear);
    }
    return c;
}

Rgb grass(int x, int y) {
    float n = fbm(x, y, 8, 21);
    Rgb c = mix(Rgb{0.16f, 0.34f, 0.10f}, Rgb{0.32f, 0.52f, 0.18f}, n);
    float blade = hash(x, y, 22);
    // One hash drives both tests, so a pixel is brightened or darkened, never both.
    if (blade > 0.9f) c = c * 1.18f;
    if (blade < 0.06f) c = c * 0.8f;
    return c;
}

Rgb dirt(int x, int y) {
    float n = fbm(x, y, 8, 31);
    Rgb c = mix(Rgb{0.30f, 0.22f, 0.14f}, Rgb{0.52f, 0.41f, 0.28f}, n);
    if (fbm(x, y, 32, 32) > 0.72f) c = c * 1.15f; // pebbles
    if (hash(x, y, 33) > 0.95f) c = c * 0.85f;
    return c;
}

Rgb checker(int x, int y) {
    // Squares of 32 pixels: at (40, 10) the sum is 1 + 0, odd, so the pixel is dark.
    bool on = ((x / 32) + (y / 32)) % 2 == 0;
    float g = on ? 0.92f : 0.32f;
    return {g, g, g};
}

Rgb stripes(int x, int /*y*/) {
    bool on = (x / 32) % 2 == 0;
    float g = on ? 0.92f : 0.14f;
    return {g, g, g};
}

Rgb brick(int x, int y) {
    const int bh = 32, bw = 64, mortar = 3;
    int row = y / bh;
    int sx = x + (row % 2) * (bw / 2);
    // Odd rows are shifted by half a brick, so their last brick is cut by the tile edge. Wrapping
    // the column gives both halves the same tone: at x = 0 sx is 32, column 0, and the far end
    // wraps to column 0 too.
    int col = (sx / bw) % (kTextureSize / bw);
    int lx = sx % bw, ly = y % bh;
    if (lx < mortar || ly < mortar) return Rgb{0.68f, 0.66f, 0.62f} * (0.9f + 0.1f * hash(x, y, 41));
    float tone = hash(col, row, 42);
    Rgb c = mix(Rgb{0.50f, 0.20f, 0.14f}, Rgb{0.66f, 0.32f, 0.22f}, tone);
    return c * (0.88f + 0.12f * fbm(x, y, 16, 43));
}

Rgb windows(int x, int y) {
    const int cell = 64;
    int cx = x / cell, cy = y / cell, lx = x % cell, ly = y % cell;
    Rgb wall = Rgb{0.26f, 0.26f, 0.29f} * (0.9f + 0.1f * fbm(x, y, 16, 51));
    // Leaves a pane 40 pixels wide and 36 high in each 64-pixel cell.
    if (lx < 12 || lx >= 52 || ly < 14 || ly >= 50) return wall;
    // Hashing the cell instead of the pixel makes a whole pane lit or dark; about 45 in 100 are
    // lit.
    bool lit = hash(cx, cy, 52) < 0.45f;
    if (!lit) return Rgb{0.10f, 0.12f, 0.18f};
    float warm = hash(cx, cy, 53);
    return mix(Rgb{1.0f, 0.86f, 0.52f}, Rgb{0.95f, 0.95f, 0.8f}, warm) * (0.9f + 0.1f * (ly - 14) / 36.0f);
}

// Square slabs with dark joints, each slab its own shade of worn concrete: pavements.
Rgb paving(int x, int y) {
    const int slab = 64, joint = 3;
    int lx = x % slab, ly = y % slab;
    if (lx < joint || ly < joint) return Rgb{0.30f, 0.29f, 0.28f};
    float tone = 0.86f + 0.14f * hash(x / slab, y / slab, 71);
    return Rgb{0.66f, 0.64f, 0.61f} * (tone * (0.92f + 0.08f * fbm(x, y, 16, 72)));
}

Rgb noise(int x, int y) {
    float g = fbm(x, y, 8, 61);
    return {g, g, g};
}

struct Entry {
    const char* name;
    Rgb (*fn)(int, int);
};
// The order here sets the layer numbers, starting at 1 for asphalt, so inserting or moving an
// entry renumbers those after it.
const Entry kTextures[] = {{"asphalt", asphalt}, {"roadLines", roadLines}, {"grass", grass},
                           {"dirt", dirt},       {"checker", checker},     {"stripes", stripes},
                           {"brick", brick},     {"windows", windows},     {"noise", noise},
                           {"paving", paving}};

uint8_t toByte(float v) {
    // Clamping comes first because the cast would wrap values above 255; 0.5 rounds to 128.
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

} // namespace

const std::vector<std::string>& textureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{""};
        for (const Entry& e : kTextures)
            n.emplace_back(e.name);
        return n;
    }();
    return names;
}

// Returns -1 for an unknown name, which callers must check before using it as an index.
int textureLayer(std::string_view name) {
    const auto& names = textureNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::vector<uint8_t> generateTexture(std::string_view name) {
    std::vector<uint8_t> px(kTextureBytes);
    generateTexture(name, px.data());
    return px;
}

// The caller provides room for kTextureBytes at out. A name missing from the table gives opaque
// white instead of an error.
void generateTexture(std::string_view name, uint8_t* out) {
    const Entry* entry = nullptr;
    for (const Entry& e : kTextures)
        if (name == e.name) entry = &e;
    if (!entry) {
        std::fill(out, out + kTextureBytes, uint8_t{255});
        return;
    }
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            Rgb c = entry->fn(x, y);
            uint8_t* p = &out[(static_cast<size_t>(y) * kTextureSize + x) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = 255;
        }
}

std::vector<uint8_t> paintTextureArray() {
    const auto& names = textureNames();
    std::vector<uint8_t> all(names.size() * kTextureBytes);
    // Each call writes only its own slice of the buffer, so the threads need no lock. The buffer
    // is sized beforehand and must not be resized while they run.
    auto paint = [&](size_t i) { generateTexture(names[i], all.data() + i * kTextureBytes); };
    std::vector<std::thread> painters;
    for (size_t i = 1; i < names.size(); ++i) {
        try {
            painters.emplace_back(paint, i);
        } catch (const std::system_error&) {
            paint(i); // no thread to be had: the same layer, only later
        }
    }
    paint(0);
    // The threads hold references to locals of this function, and destroying an unjoined
    // std::thread would end the program.
    for (std::thread& t : painters)
        t.join();
    return all;
}

namespace {

// The mutex guards the future itself; the painting runs without holding it.
struct Ahead {
    std::mutex mutex;
    std::future<std::vector<uint8_t>> painting;
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

} // namespace

void paintTextureArrayAhead() {
    Ahead& a = ahead();
    std::lock_guard lock(a.mutex);
    // A result still being painted or waiting to be taken is not started twice. Once taken, the
    // future is invalid and a new call paints again.
    if (a.painting.valid()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads: std::async would wait for a thread that never comes.
    return;
#endif
    try {
        // The explicit policy matters: the default one may put the work off until get() is called.
        a.painting = std::async(std::launch::async, paintTextureArray);
    } catch (const std::system_error&) {
        // No thread: takeTextureArray() paints them when they are needed.
    }
}

std::vector<uint8_t> takeTextureArray() {
    std::future<std::vector<uint8_t>> painting;
    {
        Ahead& a = ahead();
        std::lock_guard lock(a.mutex);
        // Moving the future out gives the result to one caller only; a second caller paints its
        // own. The lock ends with this block, so waiting in get() does not hold up others.
        painting = std::move(a.painting);
    }
    return painting.valid() ? painting.get() : paintTextureArray();
}

} // namespace rr
