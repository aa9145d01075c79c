#pragma once
// The game's data as the platform offers it: each asset (a scene file, the build order, the house
// ads, a font of the game's own) by its data-relative name ("build.json", "templates/cars.json",
// "fonts/DejaVuSans.ttf"), and the fonts the system has. A desktop reads them from folders; a phone
// reads them from its package. Everything that loads data asks the run's source, Assets::current().
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// An asset's bytes, or why there are none.
struct AssetData {
    std::string bytes;
    std::string error;    // empty when read
    bool outside = false; // refused: its file lies outside the folder it was to stay in
    bool ok() const { return error.empty(); }
};

// A font's bytes as FreeType opens them from memory, and where they came from.
struct FontFile {
    std::shared_ptr<const std::string> bytes; // null: no font (see `error`)
    int index = 0;                            // the face within a collection
    std::string family;                       // as the font names itself
    std::string source;                       // its file or asset name (log lines)
    bool bold = false;                        // the face is bold itself (else it is emboldened)
    bool shipped = false;                     // the game's own, as the system offered none
    bool otherFamily = false;                 // not the family asked for
    std::string error;
};

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // The asset's bytes, or a one-line reason.
    virtual AssetData readAsset(const std::string& name) = 0;
    // The same, for a name that must stay inside `folder` (both data-relative) even where its
    // file is a link: a scene's include. A source without links (a phone's package) has each
    // asset where its name says.
    virtual AssetData readAssetWithin(const std::string& name, const std::string& folder) {
        (void)folder;
        return readAsset(name);
    }
    virtual bool hasAsset(const std::string& name) = 0;
    // The names of the assets directly in `folder` ("" the top), without the folder.
    virtual std::vector<std::string> listAssets(const std::string& folder) = 0;
    // The font for `family` (bold or regular): the system's, else the game's own.
    virtual FontFile findFont(const std::string& family, bool bold) = 0;
};

namespace Assets {
// The run's source (the backend's); without one, the files as named, from the working folder.
AssetSource& current();
// Null: back to the files as named.
void setCurrent(AssetSource* source);
} // namespace Assets

// The largest asset (or system font) the game reads: 50 times its largest scene. A larger file is
// a mistake, not data to hold in memory.
constexpr size_t kMaxAssetBytes = size_t(64) << 20;

// The game's own fonts, under the data: what a system without fonts (or without fontconfig) uses.
constexpr const char* kShippedFontRegular = "fonts/DejaVuSans.ttf";
constexpr const char* kShippedFontBold = "fonts/DejaVuSans-Bold.ttf";

} // namespace rr
