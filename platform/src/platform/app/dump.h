#pragma once
// The JSON snapshot written by --dump: the scene, frame and time; every entity with its path, name,
// tag, active flag, world position and Euler angles and its components' declared fields; the
// registered static fields by "Class.field"; and every stored setting.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace rr {

class Scene;

nlohmann::json snapshot(const Scene& scene);
// The text of a snapshot as the file holds it: indented JSON, valid whatever bytes its strings hold
// (ill-formed UTF-8 shows as U+FFFD); it never throws.
std::string dumpText(const nlohmann::json& value);
// Writes the snapshot; false (with one log line) if the file cannot be written.
bool writeSnapshot(const Scene& scene, const std::string& file);

} // namespace rr
