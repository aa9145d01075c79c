/*
 * Looks each asset up in the folders in their order, so a file in an earlier folder hides one of
 * the same name further on. Reading, testing and listing share that order but don't throw on a
 * missing folder: it counts as a miss and the search goes on. Fonts skip the folders here and go
 * through findGameFont, which gets this object as its asset source.
 */
#include "platform/app/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/ui/font.h"

namespace rr {

AssetData DataFolder::readAsset(const std::string& name) {
    AssetData a;
    std::string firstWhy;
    for (const std::filesystem::path& folder : folders_) {
        const std::filesystem::path file = folder / name;
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) {
            // The first folder's reason is kept, as later folders would mostly add a plain "not
            // found" that hides it.
            if (firstWhy.empty()) firstWhy = "it is a folder";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            if (firstWhy.empty()) firstWhy = std::strerror(errno);
            continue;
        }
        a.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            // Drops the partly read bytes, so the next folder or the error result starts empty.
            a.bytes.clear();
            if (firstWhy.empty()) firstWhy = "a read failed";
            continue;
        }
        return a;
    }
    a.error =
        name + " cannot be read (" + (firstWhy.empty() ? std::string("no data folder") : firstWhy) + ")";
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
        // An empty path cannot be opened as a directory, so it becomes the current one. A failed
        // open or increment sets ec, which ends this folder only.
        for (auto it = std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            std::string n = it->path().filename().string();
            if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
        }
    }
    return names;
}

FontFile DataFolder::findFont(const std::string& family, bool bold) {
    return findGameFont(family, bold, {}, *this);
}

} // namespace rr
