#pragma once
// Scene loading by name (letter case ignored) or by build index. Components ask for a load; the
// main loop carries it out at the end of the frame: everything not kept across loads goes (with
// its disable step), then the new scene's data is built and activated.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene_data.h"

namespace rr {

// The progress of a load in the background, as a loading screen reads it.
struct SceneLoadProgress {
    float progress = 0; // 0..1
    bool isDone = false;
};

class SceneManager {
  public:
    // Reads the build order (build.json: {"scenes": ["Name", ...]}) of a scenes folder, through the
    // run's assets (Assets::current()): "" is the top of the backend's data, a path a folder of files.
    static SceneLoadResult configure(const std::filesystem::path& scenesFolder);
    static const std::vector<std::string>& buildOrder();
    // Whether the build order holds a scene of that name (letter case ignored).
    static bool inBuild(const std::string& name);
    // How often a scene of that name (letter case ignored) has loaded in this run of the app.
    static int timesLoaded(const std::string& name);
    static const std::filesystem::path& scenesFolder();

    // Requests a load at the end of the frame (a later request in the same frame wins).
    static void loadScene(const std::string& name);
    static void loadScene(int buildIndex);
    static std::shared_ptr<SceneLoadProgress> loadSceneAsync(const std::string& name);
    static std::shared_ptr<SceneLoadProgress> loadSceneAsync(int buildIndex);

    // For the main loop: carries out a pending request. A scene that does not exist or does not
    // load is one clear log line, and the game stays where it is. True if a scene was loaded.
    static bool processPending(Scene& scene);
    // Loads at once (start of the app). False, with the errors logged, if it did not load.
    static bool loadNow(Scene& scene, const std::string& name);
    static bool loadNow(Scene& scene, int buildIndex);
    static bool hasPending();
    static void reset();

  private:
    // `label` is the scene's name, or "#<index>" for a load by build index.
    // Loads the scene asked for by `name` (empty when it was asked for by build index only).
    static bool loadFile(Scene& scene, const std::string& name, int index, bool byName);
    static std::filesystem::path findSceneFile(const std::string& name);
};

} // namespace rr
