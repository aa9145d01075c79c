// The scene checker: loads every scene of a scenes folder (and every template file they include)
// without running anything, and reports every mistake it finds. Exit status 0 when all is well.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenecheck SCENES_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::vector<std::string> errors;
    rr::SceneLoadResult order = rr::SceneManager::configure(folder);
    errors.insert(errors.end(), order.errors.begin(), order.errors.end());
    // The privacy gate and the splash are loaded by their build index, not by name.
    const size_t count = rr::SceneManager::buildOrder().size();
    if (order.errors.empty() && count < 2)
        errors.push_back(
            "build.json: /scenes: the build order needs the privacy gate at index 0 and the splash at "
            "index 1 (it has " +
            std::to_string(count) + " scene" + (count == 1 ? "" : "s") + ")");

    std::vector<std::filesystem::path> scenes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.path().filename() != "build.json")
            scenes.push_back(entry.path());
    if (ec) errors.push_back(folder.string() + ": cannot list the folder: " + ec.message());
    std::sort(scenes.begin(), scenes.end());

    for (const auto& file : scenes) {
        rr::Scene scene;
        rr::SceneLoadResult r = rr::loadSceneFile(scene, file, {.activate = false});
        errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    }
    for (const auto& e : errors)
        std::printf("%s\n", e.c_str());
    std::printf("%zu scene%s checked, %zu problem%s\n", scenes.size(), scenes.size() == 1 ? "" : "s",
                errors.size(), errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}
