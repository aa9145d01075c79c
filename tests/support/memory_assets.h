#pragma once
// Game data served from memory, as a phone's package serves it: assets by name, and fonts from a
// finder of the test's choosing (none unless given).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/assets.h"

class MemoryAssets : public rr::AssetSource {
  public:
    std::map<std::string, std::string> files;
    std::vector<std::string> reads; // every name asked for, in order
    std::function<rr::FontFile(const std::string& family, bool bold)> fonts;

    rr::AssetData readAsset(const std::string& name) override {
        reads.push_back(name);
        rr::AssetData a;
        if (auto it = files.find(name); it != files.end())
            a.bytes = it->second;
        else
            a.error = name + " is not in the package";
        return a;
    }
    bool hasAsset(const std::string& name) override { return files.count(name) > 0; }
    std::vector<std::string> listAssets(const std::string& folder) override {
        std::vector<std::string> names;
        const std::string prefix = folder.empty() ? "" : folder + "/";
        for (const auto& [name, bytes] : files)
            if (name.compare(0, prefix.size(), prefix) == 0 &&
                name.find('/', prefix.size()) == std::string::npos)
                names.push_back(name.substr(prefix.size()));
        return names;
    }
    rr::FontFile findFont(const std::string& family, bool bold) override {
        if (fonts) return fonts(family, bold);
        rr::FontFile none;
        none.error = "no fonts in memory";
        return none;
    }
};
