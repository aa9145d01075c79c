#pragma once
// The UI's fonts: found through fontconfig, read with FreeType, and drawn from one glyph atlas of
// signed distance fields, so that one rasterisation serves every text size, the 3D text, and the
// outline drawn around text over the 3D scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/result.h"

namespace rr {

struct FontOptions {
    // A fontconfig family name; bold text asks for "<family>:bold".
    std::string family = "DejaVu Sans";
    // A fontconfig configuration of its own, as XML (a bundled font folder on a phone, tests);
    // empty: the system's configuration.
    std::string fontconfigXml;
};

// fontconfig's best font for `family` that FreeType can open, read into memory (`fontconfigXml`
// as in FontOptions). Without one, no bytes and the reason in `error`.
FontFile findSystemFont(const std::string& family, bool bold, const std::string& fontconfigXml);
// Whether this build asks fontconfig for the system's fonts at all (a build without it draws with
// the game's own font only).
bool searchesSystemFonts();
// The system's font, else the game's own from `assets` (kShippedFontRegular, kShippedFontBold).
FontFile findGameFont(const std::string& family, bool bold, const std::string& fontconfigXml,
                      AssetSource& assets);

// One single-channel atlas of distance fields (0.5 is a glyph's edge, higher is inside). It grows
// taller when full, so places already given out stay valid.
class GlyphAtlas {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;

    GlyphAtlas();
    int width() const { return kWidth; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // A free w x h place; false when even the tallest atlas has no room.
    bool allocate(int w, int h, int& x, int& y);
    // Copies rows of `w` bytes, `pitch` apart, to (x, y).
    void write(int x, int y, int w, int h, const uint8_t* src, int pitch);

    // Bumped by every change; the renderer uploads when it differs from what it has.
    uint64_t version() const { return version_; }
    // The rows written since the last clearDirty(), [top, bottom); empty when top == bottom.
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void clearDirty() { dirtyTop_ = dirtyBottom_ = 0; }

  private:
    std::vector<uint8_t> pixels_;
    int height_;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t version_ = 1;
};

// A glyph's place in the atlas and its metrics, in base pixels (the size it was rasterised at).
struct Glyph {
    int atlasX = 0, atlasY = 0, width = 0, height = 0; // width 0: nothing to draw (a space)
    float left = 0;                                    // from the pen to the bitmap's left edge
    float top = 0;                                     // from the baseline up to the bitmap's top edge
    float advance = 0;                                 // how far the pen moves
};

class FontLibrary;

// One face at the base size.
class Font {
  public:
    // The size glyphs are rasterised at, and the distance (both in pixels) the field spans either
    // side of an edge.
    static constexpr int kBaseSize = 48;
    static constexpr int kSpread = 8;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph for a code point; one the face lacks is drawn as U+FFFD (or the face's missing-glyph
    // box). Rasterised on first use.
    const Glyph& glyph(char32_t codePoint);
    // The kerning between two code points in base pixels (0 for faces without kerning).
    float kerning(char32_t left, char32_t right);
    float ascender() const { return ascender_; }
    float lineHeight() const { return lineHeight_; }
    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }

  private:
    friend class FontLibrary;
    Font() = default;
    unsigned glyphIndex(char32_t codePoint) const;

    FontLibrary* library_ = nullptr;
    void* face_ = nullptr; // FT_Face, read from bytes_ (done before they go)
    std::shared_ptr<const std::string> bytes_;
    bool emboldenSynthetic_ = false;
    bool hasKerning_ = false;
    float ascender_ = 0, lineHeight_ = 0;
    std::string family_, file_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class FontLibrary {
  public:
    // The regular and bold faces of `options.family`, as fontconfig alone offers them. A family
    // that is not installed gives way to the next font fontconfig offers, with one log line;
    // fails with the reason when there is none.
    static Result<std::unique_ptr<FontLibrary>> load(const FontOptions& options);
    // The regular and bold faces of `family` as `find` (a backend's findFont) gives them. One log
    // line when they are another family's, or the game's own; fails with the reason when none.
    using FontFinder = std::function<FontFile(const std::string& family, bool bold)>;
    static Result<std::unique_ptr<FontLibrary>> load(const std::string& family, const FontFinder& find);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    Font& regular() { return *regular_; }
    Font& bold() { return *bold_; }
    Font& face(bool bold) { return bold ? *bold_ : *regular_; }
    GlyphAtlas& atlas() { return atlas_; }
    // Different for every library loaded, so caches of glyph places can tell they are stale.
    uint64_t serial() const { return serial_; }

    // The library Ui::init loaded, or null before that (and in runs without text).
    static FontLibrary* current();
    static void setCurrent(FontLibrary* library);

  private:
    friend class Font;
    FontLibrary() = default;

    void* ft_ = nullptr; // FT_Library
    std::unique_ptr<Font> regular_, bold_;
    GlyphAtlas atlas_;
    uint64_t serial_ = 0;
    bool atlasFullLogged_ = false;
};

} // namespace rr
