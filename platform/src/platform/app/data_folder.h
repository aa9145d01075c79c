#pragma once
// The desktop's game data: assets read from folders (the scenes folder, then the game's own asset
// folder), fonts from fontconfig with the game's own font when the system has none.
#include <filesystem>
#include <vector>

#include "platform/core/assets.h"

namespace rr {

class DataFolder : public AssetSource {
  public:
    // Names are looked up in each folder in turn; an absolute name is read as it is.
    explicit DataFolder(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

    AssetData readAsset(const std::string& name) override;
    // Refused (`outside`) where the file found, its links followed, is not under that folder of
    // the folder it was found in.
    AssetData readAssetWithin(const std::string& name, const std::string& folder) override;
    bool hasAsset(const std::string& name) override;
    std::vector<std::string> listAssets(const std::string& folder) override;
    FontFile findFont(const std::string& family, bool bold) override;

    const std::vector<std::filesystem::path>& folders() const { return folders_; }

  private:
    AssetData read(const std::string& name, const std::string* within);
    std::vector<std::filesystem::path> folders_;
};

} // namespace rr
