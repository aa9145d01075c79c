/*
 * Finds a regular and a bold font, opens them with FreeType and turns characters into
 * distance-field glyphs packed into one atlas. A finder returns a FontFile with the bytes, from
 * fontconfig or else from the game's assets; FontLibrary::load calls it twice and builds a Font
 * from each answer. Glyphs are made on first request: Font::glyph renders coverage, distanceField
 * converts it, and GlyphAtlas allocates a place before write copies it in. Both fonts use the
 * library's atlas and FreeType instance, so the library must outlive them.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string_view>
#include <strings.h>

#if ROADROT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/ui/utf8.h"

namespace rr {
namespace {

constexpr int kPadding = 1; // between glyphs, so sampling never bleeds into a neighbour
// The run's font (its window's); the serial is the process's, so a cache keyed by it never takes
// one run's glyphs for another's.
struct CurrentFont {
    FontLibrary* library = nullptr;
};
FontLibrary*& currentFont() {
    return Engine::current().part<CurrentFont>().library;
}
// Libraries load on the font thread ahead of the window and on the main thread, maybe both at once.
std::atomic<uint64_t> gSerial{0};

FT_Face asFace(void* f) {
    return static_cast<FT_Face>(f);
}

#if ROADROT_FONTCONFIG
struct Candidate {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
    int weight = FC_WEIGHT_REGULAR;
};

// Every font fontconfig offers for `pattern`, best first: the asked-for family leads when it is
// installed, since the family outranks every other property in fontconfig's sort.
std::vector<Candidate> candidates(FcConfig* config, const std::string& pattern, std::string& askedFamily) {
    std::vector<Candidate> out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return out;
    FcChar8* fam = nullptr;
    // The family is read before the substitutions below, which may add other names to the pattern.
    // For "DejaVu Sans:bold" this yields "DejaVu Sans", without the style. The string belongs to
    // `pat`, so it is copied out.
    if (FcPatternGetString(pat, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
        askedFamily = reinterpret_cast<const char*>(fam);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    // FcFalse keeps the fonts that add no new characters, so the caller has a full list to fall
    // back through.
    FcFontSet* set = FcFontSort(config, pat, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            const FcPattern* font = set->fonts[i];
            Candidate c;
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
                c.file = reinterpret_cast<const char*>(file);
                FcPatternGetInteger(font, FC_INDEX, 0, &c.index);
                FcPatternGetInteger(font, FC_WEIGHT, 0, &c.weight);
                FcChar8* f = nullptr;
                for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &f) == FcResultMatch && f; ++k)
                    c.families.emplace_back(reinterpret_cast<const char*>(f));
                out.push_back(std::move(c));
            }
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return out;
}
#endif

// Squared distances along one line to the nearest zero of `f` (Felzenszwalb and Huttenlocher's
// lower envelope of parabolas); `v` and `z` are scratch of n and n + 1 entries.
void distanceLine(const float* f, float* d, int n, int* v, float* z) {
    constexpr float kInf = 1e20f;
    // v[0..k] are the positions whose parabolas form the envelope so far, and parabola k is the
    // lowest from z[k] to z[k+1]. The line needs at least one entry.
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * q - 2 * p);
    };
    // A new parabola that crosses the last one at or before that one's start hides it, so the last
    // is dropped and the crossing computed again. For f = {0, inf, inf, 0} only positions 0 and 3
    // survive, crossing at 9 / 6 = 1.5, and the distances come out as {0, 1, 1, 0}.
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        // z[0] is -infinity, so k never runs below 0.
        while (s <= z[k])
            s = meet(q, v[--k]);
        ++k;
        v[k] = q;
        z[k] = s;
        // The open end stops the read-out loop below from running past the last parabola.
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q))
            ++k;
        float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Squared distance of every cell to the nearest cell where `zero` holds, in two separable passes.
void distanceTransform(std::vector<float>& grid, int w, int h) {
    int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    // Columns first, then rows over the columns' results: squared distances add up across the
    // axes. A cell whose nearest zero is 4 rows and 3 columns away can get 16 from the first pass
    // and 9 + 16 = 25 from the second.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y * w + x)];
        distanceLine(f.data(), d.data(), h, v.data(), z.data());
        for (int y = 0; y < h; ++y)
            grid[static_cast<size_t>(y * w + x)] = d[static_cast<size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[static_cast<size_t>(y * w)];
        // The result goes straight back into the row, so the input has to be a copy: distanceLine
        // still reads f while it writes d.
        std::copy(row, row + w, f.begin());
        distanceLine(f.data(), row, w, v.data(), z.data());
    }
}

// A coverage bitmap as a signed distance field with Font::kSpread pixels of margin on every side:
// 128 on the edge, 255 kSpread pixels inside, 0 as far outside. FreeType's own distance renderer
// does the same from the outline but is a hundred times slower, which a first frame full of text
// would feel.
std::vector<uint8_t> distanceField(const uint8_t* coverage, int bw, int bh, int pitch, int& w, int& h) {
    constexpr float kInf = 1e20f;
    const int m = Font::kSpread;
    w = bw + 2 * m;
    h = bh + 2 * m;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<float> cov(n, 0.0f);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            cov[static_cast<size_t>((y + m) * w + x + m)] = coverage[y * pitch + x] / 255.0f;
    std::vector<float> toInside(n), toOutside(n);
    // Each cell is a zero in exactly one of the two grids, split at half coverage. The margin
    // cells have no coverage and so count as outside.
    for (size_t i = 0; i < n; ++i) {
        bool inside = cov[i] >= 0.5f;
        toInside[i] = inside ? 0.0f : kInf;
        toOutside[i] = inside ? kInf : 0.0f;
    }
    distanceTransform(toInside, w, h);
    distanceTransform(toOutside, w, h);
    std::vector<uint8_t> out(n);
    // The transforms measure between cell centres while the edge lies about halfway between an
    // inside and an outside cell, hence the half taken off. An inside cell 3 cells from the
    // nearest outside one gets 2.5. If no cell reached half coverage, toInside stays huge and the
    // fully empty cells clamp to 0.
    for (size_t i = 0; i < n; ++i) {
        float sd;
        if (cov[i] > 0.0f && cov[i] < 1.0f)
            sd = cov[i] - 0.5f; // an edge cell: its coverage places the edge within it
        else if (cov[i] >= 0.5f)
            sd = std::sqrt(toOutside[i]) - 0.5f;
        else
            sd = 0.5f - std::sqrt(toInside[i]);
        // With m at 8, a distance of 0.5 gives 136 and one of -8 gives 0. A distance of 8 gives
        // 256, which the clamp brings to 255; the added 0.5 rounds to nearest.
        float value = 128.0f + sd * 128.0f / static_cast<float>(m);
        out[i] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
    }
    return out;
}

#if ROADROT_FONTCONFIG
bool namesFamily(const Candidate& c, const std::string& family) {
    return std::any_of(c.families.begin(), c.families.end(),
                       [&](const std::string& f) { return ::strcasecmp(f.c_str(), family.c_str()) == 0; });
}
#endif

} // namespace

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kWidth) * 1024, 0), height_(1024) {}

// Shelf packing: glyphs go left to right on the current shelf, and a new shelf starts below the
// tallest one when the row is full. Space is never given back. False means the glyph is too wide
// for any shelf or the atlas may grow no further.
bool GlyphAtlas::allocate(int w, int h, int& x, int& y) {
    if (w + kPadding > kWidth) return false;
    if (shelfX_ + w + kPadding > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Only the height grows. The width is fixed and rows are stored one after another, so resizing
    // keeps the existing pixels and their coordinates valid. Doubling repeats until the glyph
    // fits.
    while (shelfY_ + h + kPadding > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        height_ *= 2;
        pixels_.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);
        ++version_;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

void GlyphAtlas::write(int x, int y, int w, int h, const uint8_t* src, int pitch) {
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * kWidth + static_cast<size_t>(x)],
                    src + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(w));
    // The dirty rows are a half-open range, empty when top equals bottom. Starting from 0..0, a
    // write at row 10 of height 20 makes it 10..30, and one at row 40 of height 5 widens it to
    // 10..45.
    dirtyTop_ = dirtyTop_ == dirtyBottom_ ? y : std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y + h);
    ++version_;
}

Font::~Font() {
    if (face_) FT_Done_Face(asFace(face_));
}

unsigned Font::glyphIndex(char32_t cp) const {
    FT_Face face = asFace(face_);
    unsigned index = FT_Get_Char_Index(face, cp);
    // FreeType returns 0 for a character the face lacks. If the replacement character is missing
    // too, 0 remains and selects the font's own missing-glyph shape.
    if (index == 0) index = FT_Get_Char_Index(face, kReplacementCharacter);
    return index;
}

const Glyph& Font::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    // The entry goes into the cache before anything can fail, so every early return below leaves
    // it there as far as it was filled. A character that failed is therefore not tried again, and
    // a blank keeps just its advance.
    Glyph& g = glyphs_[cp];
    FT_Face face = asFace(face_);
    if (FT_Load_Glyph(face, glyphIndex(cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    // This has to come before the advance is read and the outline rendered, so that both reflect
    // the thickened shape. Metrics are in 1/64 pixel, so an advance of 1280 is 20 pixels.
    if (emboldenSynthetic_) FT_GlyphSlot_Embolden(slot);
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // Blanks have no outline to measure a distance to.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return g;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    int w, h;
    std::vector<uint8_t> field =
        distanceField(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, w, h);
    int x, y;
    if (!library_->atlas_.allocate(w, h, x, y)) {
        if (!library_->atlasFullLogged_)
            logLine("the glyph atlas is full: characters not yet drawn will be left out");
        // The flag belongs to the library, so the message appears once for both fonts however many
        // glyphs fail.
        library_->atlasFullLogged_ = true;
        return g;
    }
    library_->atlas_.write(x, y, w, h, field.data(), w);
    g.atlasX = x;
    g.atlasY = y;
    g.width = w;
    g.height = h;
    // The field is larger than the bitmap by kSpread on every side, so its origin moves left and
    // up by as much. FreeType counts the top upwards from the baseline, which is why that one
    // adds.
    g.left = static_cast<float>(slot->bitmap_left - Font::kSpread);
    g.top = static_cast<float>(slot->bitmap_top + Font::kSpread);
    return g;
}

// Pixels to add between the two characters at the base size. Unfitted values are not rounded to
// whole pixels, in keeping with glyphs loaded without hinting. A face without kerning, or a failed
// lookup, gives 0.
float Font::kerning(char32_t left, char32_t right) {
    if (!hasKerning_) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(asFace(face_), glyphIndex(left), glyphIndex(right), FT_KERNING_UNFITTED, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f;
}

namespace {

// Whether FreeType can open the face and draw it at the base size; `family` is the name it gives.
bool freeTypeOpens(const std::string& bytes, int index, std::string* family = nullptr) {
    // A FreeType instance of its own lets this check run before a FontLibrary exists and on any
    // thread. The face reads `bytes` in place, so it is closed before returning.
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Memory_Face(ft, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), index, &face) == 0;
    if (ok) {
        ok = FT_IS_SCALABLE(face) && FT_Set_Pixel_Sizes(face, 0, Font::kBaseSize) == 0;
        if (family) *family = face->family_name ? face->family_name : "";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(ft);
    return ok;
}

#if ROADROT_FONTCONFIG
// Null when it cannot be read: fontconfig's next candidate is tried.
std::shared_ptr<const std::string> readFontFile(const std::string& file) {
    Result<std::string> read = readWholeFile(file, kMaxAssetBytes);
    if (!read) return nullptr;
    return std::make_shared<const std::string>(std::move(*read));
}
#endif

} // namespace

bool searchesSystemFonts() {
    return ROADROT_FONTCONFIG != 0;
}

FontFile findSystemFont(const std::string& family, bool bold, const std::string& fontconfigXml) {
#if ROADROT_FONTCONFIG
    FontFile out;
    FcConfig* own = nullptr;
    if (!fontconfigXml.empty()) {
        own = FcConfigCreate();
        if (!own || !FcConfigParseAndLoadFromMemory(
                        own, reinterpret_cast<const FcChar8*>(fontconfigXml.c_str()), FcTrue)) {
            if (own) FcConfigDestroy(own);
            out.error = "the font configuration given could not be read";
            return out;
        }
        // Parsing only names the font directories; this scans them so that the private
        // configuration has fonts to offer. Without XML, `own` stays null and fontconfig uses its
        // default configuration.
        FcConfigBuildFonts(own);
    } else if (!FcInit()) {
        out.error = "fontconfig could not start";
        return out;
    }
    std::string asked = family;
    std::vector<Candidate> list = candidates(own, bold ? family + ":bold" : family, asked);
    // The asked-for family if it is there at all, else fontconfig's next best.
    std::stable_partition(list.begin(), list.end(),
                          [&](const Candidate& c) { return namesFamily(c, asked); });
    for (const Candidate& c : list) {
        std::shared_ptr<const std::string> bytes = readFontFile(c.file);
        // Candidates that cannot be read, or that have no scalable outlines, are passed over for
        // the next in the list.
        if (!bytes || !freeTypeOpens(*bytes, c.index)) continue;
        out.bytes = std::move(bytes);
        out.index = c.index;
        out.family = c.families.empty() ? std::string() : c.families[0];
        out.source = c.file;
        // Semi-bold and heavier count as bold, so FontLibrary::load does not thicken them a second
        // time.
        out.bold = c.weight >= FC_WEIGHT_DEMIBOLD;
        out.otherFamily = !namesFamily(c, asked);
        break;
    }
    // The candidates hold copies of their strings, so nothing chosen above depends on the
    // configuration any longer.
    if (own) FcConfigDestroy(own);
    if (!out.bytes)
        out.error = "no font: fontconfig offers no scalable font that FreeType can open (asked for \"" +
                    family + "\")";
    return out;
#else
    // A build for a system without fontconfig (a phone): the backend brings its fonts, or the game its own.
    (void)family;
    (void)bold;
    (void)fontconfigXml;
    FontFile out;
    out.error = "no font: this build has no fontconfig to find the system's fonts";
    return out;
#endif
}

FontFile findGameFont(const std::string& family, bool bold, const std::string& fontconfigXml,
                      AssetSource& assets) {
    FontFile system = findSystemFont(family, bold, fontconfigXml);
    if (system.bytes) return system;
    // The game's own: its bold face, or the regular one emboldened when only that is there.
    std::string why;
    for (const char* name : bold ? std::vector<const char*>{kShippedFontBold, kShippedFontRegular}
                                 : std::vector<const char*>{kShippedFontRegular}) {
        AssetData a = assets.readAsset(name);
        if (!a.ok()) {
            // The first failure is the one kept, so a bold request reports what went wrong with
            // the bold file rather than with its fallback.
            if (why.empty()) why = a.error;
            continue;
        }
        FontFile f;
        if (!freeTypeOpens(a.bytes, 0, &f.family)) {
            if (why.empty()) why = std::string(name) + " is no font FreeType can open";
            continue;
        }
        f.source = name;
        // When the regular face answers a bold request this is false, which makes
        // FontLibrary::load embolden it.
        f.bold = std::string_view(name) == kShippedFontBold;
        f.shipped = true;
        // Success still carries the system's error, because load logs it as the reason for using
        // the game's font.
        f.error = system.error;
        f.bytes = std::make_shared<const std::string>(std::move(a.bytes));
        f.otherFamily = ::strcasecmp(family.c_str(), f.family.c_str()) != 0;
        return f;
    }
    system.error += "; nor the game's own: " + why;
    return system;
}

Result<std::unique_ptr<FontLibrary>> FontLibrary::load(const FontOptions& options) {
    // The finder borrows `options`, which is enough because load calls it only before returning.
    return load(options.family, [&](const std::string& family, bool bold) {
        return findSystemFont(family, bold, options.fontconfigXml);
    });
}

Result<std::unique_ptr<FontLibrary>> FontLibrary::load(const std::string& family, const FontFinder& find) {
    std::unique_ptr<FontLibrary> lib(new FontLibrary());
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return fail("FreeType could not start");
    // Handing FreeType to the library at once means that every failure below releases it through
    // the destructor.
    lib->ft_ = ft;
    // Serials start at 1. Relaxed order is enough, since the counter only has to give out distinct
    // numbers and guards no other data.
    lib->serial_ = gSerial.fetch_add(1, std::memory_order_relaxed) + 1;

    // Shared by both calls of `open`, so a substitution is logged at most once, for the regular
    // font if it applies there.
    bool told = false;
    auto open = [&](bool wantBold) -> Result<std::unique_ptr<Font>> {
        FontFile file = find(family, wantBold);
        if (!file.bytes) return fail(file.error);
        FT_Face face = nullptr;
        // The face reads its bytes as it goes: the font keeps them as long as the face.
        if (FT_New_Memory_Face(ft, reinterpret_cast<const FT_Byte*>(file.bytes->data()),
                               static_cast<FT_Long>(file.bytes->size()), file.index, &face) != 0 ||
            !FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, Font::kBaseSize) != 0) {
            if (face) FT_Done_Face(face);
            return fail("no font: FreeType cannot open " + file.source);
        }
        std::unique_ptr<Font> f(new Font());
        // The back pointer stays valid when `lib` is returned, since moving a unique_ptr does not
        // move the object it owns. From the next line on, the Font's destructor closes the face.
        f->library_ = lib.get();
        f->face_ = face;
        f->bytes_ = file.bytes;
        f->file_ = file.source;
        f->family_ =
            !file.family.empty() ? file.family : std::string(face->family_name ? face->family_name : "");
        f->hasKerning_ = FT_HAS_KERNING(face);
        f->emboldenSynthetic_ = wantBold && !file.bold;
        f->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        f->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
        if (!told && file.shipped) {
            logLine("no font from the system (" + file.error + "): using the game's own \"" + f->family_ +
                    "\" (" + file.source + ")");
            told = true;
        } else if (!told && file.otherFamily) {
            logLine("font \"" + family + "\" not found: using \"" + f->family_ + "\" (" + file.source + ")");
            told = true;
        }
        return f;
    };
    Result<std::unique_ptr<Font>> regular = open(false);
    if (!regular) return fail(regular.error());
    lib->regular_ = std::move(*regular);
    Result<std::unique_ptr<Font>> bold = open(true);
    // Both faces are required: without a bold one the whole load fails and the regular font is
    // released with the library.
    if (!bold) return fail(bold.error());
    lib->bold_ = std::move(*bold);
    return lib;
}

FontLibrary::~FontLibrary() {
    // Cleared only if it still points here, so that destroying an old library does not unset a
    // newer current one.
    if (currentFont() == this) currentFont() = nullptr;
    // The fonts go first: FT_Done_FreeType destroys any face still open, and a Font closing its
    // face after that would touch freed memory.
    regular_.reset();
    bold_.reset();
    if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
}

FontLibrary* FontLibrary::current() {
    return currentFont();
}

void FontLibrary::setCurrent(FontLibrary* library) {
    currentFont() = library;
}

} // namespace rr
