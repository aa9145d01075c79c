/*
 * Serves assets from an ordered list of folders, where the first folder that yields a readable
 * file wins. Both read calls share one routine, which adds a check on links when a containing
 * folder is given. Lookups report trouble through error codes or the returned AssetData, and
 * listing merges the folders' names into one list.
 */
#include "platform/app/data_folder.h"

#include <algorithm>
#include <system_error>

#include "platform/core/file_read.h"
#include "platform/ui/font.h"

namespace rr {
namespace {

// Whether `file` is `folder` or lies under it; both canonical.
bool isUnder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Compares whole path parts, not characters: /data/scenes2/a is not under /data/scenes, though
    // the text begins the same. A file equal to the folder counts as under it.
    auto f = file.begin();
    for (const std::filesystem::path& part : folder) {
        if (part.empty()) break; // a trailing separator
        if (f == file.end() || *f != part) return false;
        ++f;
    }
    return true;
}

} // namespace

AssetData DataFolder::readAsset(const std::string& name) {
    return read(name, nullptr);
}

AssetData DataFolder::readAssetWithin(const std::string& name, const std::string& folder) {
    return read(name, &folder);
}

AssetData DataFolder::read(const std::string& name, const std::string* within) {
    AssetData a;
    std::string why;
    bool whyOfAFile = false; // the reason is about something that is there, not a missing file
    for (const std::filesystem::path& top : folders_) {
        // Joining with an absolute name gives that name alone, so the folder drops out.
        std::filesystem::path file = top / name;
        std::error_code ec;
        const bool there = std::filesystem::exists(file, ec);
        if (within && there) {
            // Read where its links lead, once that is known to be inside.
            std::filesystem::path root = top / *within;
            std::error_code rootEc;
            const std::filesystem::path real = std::filesystem::canonical(file, ec);
            // An empty path cannot be made canonical, so an empty folder joined with an empty
            // `within` is taken as the current directory.
            root = std::filesystem::canonical(root.empty() ? "." : root, rootEc);
            // A path that cannot be resolved is refused like one that leads outside, and the
            // search ends here: later folders are not tried.
            if (ec || rootEc || !isUnder(real, root)) {
                a.error = name + " leads outside " +
                          (within->empty() ? std::string("the data folder") : *within) + " through a link";
                a.outside = true;
                return a;
            }
            file = real;
        }
        Result<std::string> f = readWholeFile(file.string(), kMaxAssetBytes);
        if (f) {
            a.bytes = std::move(*f);
            return a;
        }
        // Keeps the most telling reason: if the first folder lacks the file and the second holds
        // one that cannot be read, the second's reason replaces the first's. After that, no later
        // reason does.
        if (why.empty() || (there && !whyOfAFile)) {
            why = f.error();
            whyOfAFile = there;
        }
    }
    a.error = name + " cannot be read (" + (why.empty() ? std::string("no data folder") : why) + ")";
    return a;
}

bool DataFolder::hasAsset(const std::string& name) {
    return std::any_of(folders_.begin(), folders_.end(), [&](const std::filesystem::path& folder) {
        std::error_code ec;
        return std::filesystem::is_regular_file(folder / name, ec);
    });
}

std::vector<std::string> DataFolder::listAssets(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::path& top : folders_) {
        std::error_code ec;
        const std::filesystem::path dir = top / folder;
        // A missing folder sets `ec` and adds no names; an error midway ends this folder's listing
        // but keeps the names already found.
        for (auto it = std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            std::string n = it->path().filename().string();
            // A name present in two folders is listed once.
            if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
        }
    }
    return names;
}

FontFile DataFolder::findFont(const std::string& family, bool bold) {
    return findGameFont(family, bold, {}, *this);
}

} // namespace rr
