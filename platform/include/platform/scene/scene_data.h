#pragma once
// Scene data: JSON files (comments allowed) that describe a scene's entities, and shared files of
// templates that scenes include. Loading checks everything first: a mistake is reported with the
// file, the JSON path and what was expected, and nothing of that scene starts.
//
//   scene file:     { "include": ["templates/cars.json"], "entities": [ <entity>, ... ] }
//   template file:  { "templates": [ <entity>, ... ] }          (referred to as "#Name")
//   <entity>:       { "name": "Camera", "tag": "MainCamera", "active": true, "keep": false,
//                     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                     "components": [ { "type": "PlayerCamera", "enabled": true, "<field>": value, ... } ],
//                     "children": [ <entity>, ... ] }
// References: "/Root/Child" (a scene path), "#Template" or "#Template/Child", and inside a template
// "." (its root) or "Child/Grandchild" (relative to its root); a component as "<path>:TypeName".
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/result.h"
#include "platform/core/scene.h"
#include "platform/scene/describe.h"

namespace rr {

struct SceneLoadResult {
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

struct SceneLoadOptions {
    // False builds the scene without waking any component (the checker's dry run).
    bool activate = true;
    // A scene whose entities kept across loads the new scene's references may name ("/AdsManager"):
    // the scene the new one replaces, when the new one is checked on its own first.
    const Scene* keptFrom = nullptr;
};

// Scene data nests objects and arrays no deeper than this (an entity tree about half as deep): more
// is a mistake, and would exhaust the stack of everything that walks the data.
constexpr int kMaxSceneDataDepth = 128;
// Parses scene data (comments allowed). On a mistake fails with the reason.
Result<nlohmann::json> parseSceneJson(std::istream& in);

// Adds the entities and templates of a scene file to `scene`. On any error nothing is added.
SceneLoadResult loadSceneFile(Scene& scene, const std::filesystem::path& file,
                              const SceneLoadOptions& options = {});

// A field value as the dump and inspectors write it: handles as paths, enumerations by name.
nlohmann::json valueToJson(const ValueType& type, const void* value);
nlohmann::json fieldToJson(const DataField& field, Component& component);

} // namespace rr
