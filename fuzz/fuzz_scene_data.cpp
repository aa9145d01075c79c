// Scene data: any bytes as a scene file beside the game's own templates, loaded as the checker
// loads it (nothing woken). Every input must give a clear result, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_data.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        auto f = scratchFolder("scene");
        std::error_code ec;
        // Includes of the game's template files resolve, so a mutated scene reaches deep.
        std::filesystem::create_directory_symlink(std::filesystem::path(ROADROT_SCENES_DIR) / "templates",
                                                  f / "templates", ec);
        rr::setLogSink([](std::string_view) {});
        return f;
    }();
    const auto file = folder / "Fuzz.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rr::Scene scene;
    rr::loadSceneFile(scene, file, {.activate = false});
    return 0;
}
