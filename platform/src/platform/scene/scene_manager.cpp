#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rr {
namespace {
struct State {
    std::filesystem::path folder;
    std::vector<std::string> order;
    std::optional<std::variant<std::string, int>> pending;
    std::shared_ptr<SceneLoadProgress> progress;
    // Loads of each scene in this run of the app, by the name it loaded under.
    std::map<std::string, int> loads;
};
State& st() {
    return Engine::current().part<State>();
}

bool iequals(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int indexOf(const std::string& name) {
    const auto& o = st().order;
    for (size_t i = 0; i < o.size(); ++i)
        if (iequals(o[i], name)) return static_cast<int>(i);
    return -1;
}
} // namespace

SceneLoadResult SceneManager::configure(const std::filesystem::path& folder) {
    SceneLoadResult r;
    st().folder = folder;
    st().order.clear();
    AssetData data = Assets::current().readAsset((folder / "build.json").generic_string());
    std::istringstream in(std::move(data.bytes));
    if (!data.ok()) {
        r.errors.push_back((folder / "build.json").filename().string() + ": cannot read the build order");
        return r;
    }
    try {
        Result<nlohmann::json> parsed = parseSceneJson(in);
        if (!parsed) throw std::runtime_error(parsed.error());
        nlohmann::json& doc = *parsed;
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
            throw std::runtime_error("expected {\"scenes\": [\"Name\", ...]}");
        for (size_t i = 0; i < doc["scenes"].size(); ++i) {
            const auto& s = doc["scenes"][i];
            if (!s.is_string()) {
                r.errors.push_back("build.json: /scenes/" + std::to_string(i) + ": expected a scene name");
                continue;
            }
            std::string name = s.get<std::string>();
            if (!Assets::current().hasAsset((folder / (name + ".json")).generic_string()))
                r.errors.push_back("build.json: /scenes/" + std::to_string(i) + ": no scene file " + name +
                                   ".json");
            st().order.push_back(name);
        }
    } catch (const std::exception& e) {
        r.errors.push_back(std::string("build.json: ") + e.what());
    }
    return r;
}

const std::vector<std::string>& SceneManager::buildOrder() {
    return st().order;
}
bool SceneManager::inBuild(const std::string& name) {
    return indexOf(name) >= 0;
}
int SceneManager::timesLoaded(const std::string& name) {
    int n = 0;
    for (const auto& [loaded, times] : st().loads)
        if (iequals(loaded, name)) n += times;
    return n;
}
const std::filesystem::path& SceneManager::scenesFolder() {
    return st().folder;
}

void SceneManager::loadScene(const std::string& name) {
    st().pending = name;
}
void SceneManager::loadScene(int buildIndex) {
    st().pending = buildIndex;
}

std::shared_ptr<SceneLoadProgress> SceneManager::loadSceneAsync(const std::string& name) {
    loadScene(name);
    st().progress = std::make_shared<SceneLoadProgress>();
    return st().progress;
}

std::shared_ptr<SceneLoadProgress> SceneManager::loadSceneAsync(int buildIndex) {
    loadScene(buildIndex);
    st().progress = std::make_shared<SceneLoadProgress>();
    return st().progress;
}

bool SceneManager::hasPending() {
    return st().pending.has_value();
}

void SceneManager::reset() {
    st().pending.reset();
    st().progress.reset();
}

bool SceneManager::loadFile(Scene& scene, const std::string& label, int index, bool byName) {
    std::string name;
    std::filesystem::path file;
    auto staying = [&] { return scene.name.empty() ? std::string("the current scene") : scene.name; };
    if (index >= 0 && index < static_cast<int>(st().order.size())) {
        name = st().order[static_cast<size_t>(index)];
        file = st().folder / (name + ".json");
    } else if (byName && !label.empty()) {
        // A scene outside the build order can still be loaded by its name.
        file = findSceneFile(label);
        if (file.empty()) {
            logLine("Scene " + label + " does not exist; staying in " + staying());
            return false;
        }
        name = file.stem().string();
    } else if (byName) {
        logLine("A scene without a name does not exist; staying in " + staying());
        return false;
    } else {
        logLine("No scene has build index " + std::to_string(index) + "; staying in " + staying());
        return false;
    }
    auto refused = [&](const SceneLoadResult& r) {
        logLine("Scene " + name + " did not load:");
        for (const auto& e : r.errors)
            logLine("  " + e);
        return false;
    };
    // Check the new scene's data in a scratch scene first, so a broken file never costs the player
    // the scene they are in. A scene with nothing in it (a run's first) has nothing to lose: the
    // load is its own check (a broken file is discarded before anything in it wakes), and the
    // start does not build the scene twice.
    const bool nothingToLose = scene.roots().empty() && scene.templates().empty();
    if (!nothingToLose) {
        Scene scratch;
        // The entities kept from this scene are there for the real load: the check sees them too.
        SceneLoadResult check = loadSceneFile(scratch, file, {.activate = false, .keptFrom = &scene});
        if (!check.ok()) return refused(check);
    }
    scene.unload();
    // A scene starts in running time whatever the last one left: a scorecard freezes time, and a
    // splash loaded from it would otherwise wait for ever on its own delay.
    Time::setTimeScale(1);
    SceneLoadResult r = loadSceneFile(scene, file);
    if (nothingToLose && !r.ok()) return refused(r);
    scene.name = name;
    scene.buildIndex = index;
    Time::Control::levelLoaded();
    ++st().loads[name];
    for (const auto& e : r.errors)
        logLine(e);
    return r.ok();
}

std::filesystem::path SceneManager::findSceneFile(const std::string& name) {
    for (const std::string& asset : Assets::current().listAssets(st().folder.generic_string())) {
        const std::filesystem::path p = asset;
        if (p.extension() == ".json" && p.filename() != "build.json" && iequals(p.stem().string(), name))
            return st().folder / p;
    }
    return {};
}

bool SceneManager::processPending(Scene& scene) {
    if (!st().pending) return false;
    auto request = *st().pending;
    st().pending.reset();
    auto progress = std::move(st().progress);
    bool ok;
    if (auto* name = std::get_if<std::string>(&request))
        ok = loadFile(scene, *name, indexOf(*name), true);
    else {
        int i = std::get<int>(request);
        ok = loadFile(scene, {}, i, false);
    }
    if (progress) {
        progress->progress = 1;
        progress->isDone = true;
    }
    return ok;
}

bool SceneManager::loadNow(Scene& scene, const std::string& name) {
    return loadFile(scene, name, indexOf(name), true);
}
bool SceneManager::loadNow(Scene& scene, int buildIndex) {
    return loadFile(scene, {}, buildIndex, false);
}

} // namespace rr
