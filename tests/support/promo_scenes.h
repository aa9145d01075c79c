#pragma once
// The game's scenes with the cross-promotion icon's feed at another address (a test's own server),
// as a player would point a modded game at one with --scenes-dir.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

// Copies the game's scenes into `dir` and points every PromoIcon of the menu at `feed`; the folder.
inline std::string scenesWithPromoFeed(const std::filesystem::path& dir, const std::string& feed) {
    namespace fs = std::filesystem;
    fs::copy(ROADROT_SCENES_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::path menu = dir / "Mainmenu.json";
    std::stringstream text;
    text << std::ifstream(menu).rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    auto point = [&](auto& self, nlohmann::json& entity) -> void {
        if (entity.contains("components"))
            for (auto& c : entity["components"])
                if (c["type"] == "PromoIcon") c["crossPromoXMLUrlWeb"] = feed;
        if (entity.contains("children"))
            for (auto& child : entity["children"])
                self(self, child);
    };
    for (auto& e : doc["entities"])
        point(point, e);
    std::ofstream(menu) << doc.dump(1);
    return dir.string();
}
