/*
 * Builds entities, templates and components from JSON scene files, and turns field values back
 * into JSON. Loading takes two passes: the first walks the scene file and its includes, creates
 * the objects with activation deferred and queues each component with its JSON; the second fills
 * in the fields, when whatever a reference may name exists. Errors are collected with file and
 * JSON path, so one load can report many. If there are any, what the load created is discarded;
 * otherwise the scene's entities are marked as kept and activated as asked.
 */
#include "platform/scene/scene_data.h"

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace rr {
using json = nlohmann::json;

namespace {

std::string describeJson(const json& v) {
    std::string s = v.dump();
    // 57 bytes and three dots make 60, so an error that quotes a large array stays short.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// Thrown out of the parser's callback to stop the parse. It is not a json::exception, so it
// reaches its own handler and message.
struct TooDeep {};

} // namespace

Result<json> parseSceneJson(std::istream& in) {
    const json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
        // Checked as each bracket opens, before its content is read. The outermost one has depth
        // 0, so kMaxSceneDataDepth levels pass and the next is refused. This also bounds the
        // recursion of the code that walks the data later, such as buildEntity() and readValue().
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxSceneDataDepth)
            throw TooDeep{};
        return true;
    };
    try {
        // The two flags turn exceptions on, which the handlers below rely on, and let the parser
        // skip comments.
        return json::parse(in, limit, true, true);
    } catch (const json::exception& e) {
        // Not only syntax: a number beyond a double's range is an out_of_range error of its own.
        return fail(std::string("not valid JSON: ") + e.what());
    } catch (const TooDeep&) {
        return fail("nested deeper than " + std::to_string(kMaxSceneDataDepth) + " levels");
    }
}

namespace {

// A component waiting for its fields, with where its data came from.
struct PendingComponent {
    Component* component;
    // Points into a document held by Loader::docs_, so it is valid only as long as the loader
    // lives.
    const json* data;
    std::string file;
    std::string jsonPath;
    Entity* templateRoot; // null for scene entities
};

// Runs one load and is then done with: loadScene() first, finish() second, with the scene's
// activation deferred from before the first call. The lists it fills on the way are what finish()
// needs to complete the load or undo it.
class Loader {
  public:
    Loader(Scene& scene, SceneLoadResult& result, const Scene* keptFrom)
        : scene_(scene), result_(result), keptFrom_(keptFrom) {}

    void error(const std::string& file, const std::string& path, const std::string& what) {
        // Only records the problem; the caller decides whether to go on. An empty path stands for
        // the whole document and is shown as "/".
        result_.errors.push_back(file + ": " + (path.empty() ? "/" : path) + ": " + what);
    }

    // Parses one file's data (comments allowed); null on failure, with the error recorded under
    // `label`. The data comes through the run's source: a folder on a desktop, the package on a phone.
    const json* parse(AssetData data, const std::string& label) {
        if (!data.ok()) {
            error(label, "", "cannot read the file: " + data.error);
            return nullptr;
        }
        std::istringstream in(std::move(data.bytes));
        Result<json> doc = parseSceneJson(in);
        if (!doc) {
            error(label, "", doc.error());
            return nullptr;
        }
        // Each document gets its own allocation, so its address stays the same when docs_ grows.
        // The pending components point into these documents until applyFields() has run.
        docs_.push_back(std::make_unique<json>(std::move(*doc)));
        return docs_.back().get();
    }

    void loadScene(const std::filesystem::path& file) {
        // Set before anything is included, because include paths are resolved against this folder
        // and must stay within it.
        folder_ = file.parent_path();
        std::string fname = file.filename().string();
        const json* doc = parse(Assets::current().readAsset(file.generic_string()), fname);
        if (!doc) return;
        if (!doc->is_object())
            return error(fname, "", "expected an object with \"include\" and \"entities\"");
        // An unknown key is reported, but the rest of the file is still read so that its errors
        // show up in the same load.
        for (auto& [key, v] : doc->items())
            if (key != "include" && key != "entities")
                error(fname, "/" + key, "unknown key (a scene file has \"include\" and \"entities\")");
        if (auto it = doc->find("include"); it != doc->end()) {
            if (!it->is_array()) {
                error(fname, "/include", "expected an array of template file names");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const json& inc = (*it)[i];
                    if (!inc.is_string()) {
                        error(fname, "/include/" + std::to_string(i),
                              "expected a file name, got " + describeJson(inc));
                        continue;
                    }
                    // The empty dir means the scenes folder itself, where the scene file lies.
                    include(fname, "/include/" + std::to_string(i), {}, inc);
                }
            }
        }
        if (auto it = doc->find("entities"); it != doc->end()) {
            if (!it->is_array()) return error(fname, "/entities", "expected an array of entities");
            for (size_t i = 0; i < it->size(); ++i) {
                Entity* e = buildEntity((*it)[i], fname, "/entities/" + std::to_string(i), nullptr, nullptr);
                // Only top-level entities are listed; their children hang below them.
                if (e) sceneRoots_.push_back(e);
            }
        }
    }

    // An include names a file of the scenes folder, relative to the file that includes it (`dir`,
    // within the folder). One that is absolute, climbs out of the folder or leads out of it through
    // a link is refused: scene data is the game's, never any other file on the machine.
    void include(const std::string& from, const std::string& path, const std::filesystem::path& dir,
                 const json& inc) {
        const std::filesystem::path name = inc.get<std::string>();
        // Normalising settles ".." before the check. From dir "props", "../cars.json" becomes
        // "cars.json" and is accepted; from the top folder it stays "../cars.json" and is refused.
        const std::filesystem::path inFolder = (dir / name).lexically_normal();
        // Must be tested on the name as written: joining an absolute path to dir drops dir, and
        // the result would not begin with "..".
        if (name.has_root_path())
            return error(from, path,
                         "the include " + describeJson(inc) +
                             " is an absolute path (an include names a file inside the scenes folder)");
        if (!inFolder.empty() && *inFolder.begin() == "..")
            return error(from, path,
                         "the include " + describeJson(inc) + " climbs out of the scenes folder with \"..\"");
        loadTemplates(inFolder, inc.get<std::string>(), from, path, inc);
    }

    void loadTemplates(const std::filesystem::path& inFolder, const std::string& label,
                       const std::string& from, const std::string& includePath, const json& inc) {
        const std::filesystem::path file = folder_ / inFolder;
        // Entered before the file is read, so files that include each other come to an end. A file
        // reached by several includes is loaded once, and the later ones are passed over without
        // an error.
        if (!includedFiles_.insert(file.lexically_normal().generic_string()).second) return;
        AssetData data = Assets::current().readAssetWithin(file.generic_string(), folder_.generic_string());
        // The check in include() sees only the text of the path. Where links really lead is known
        // only when the file is read, so that answer comes back with the data.
        if (data.outside)
            return error(from, includePath,
                         "the include " + describeJson(inc) +
                             " leads outside the scenes folder through a link");
        const json* doc = parse(std::move(data), label);
        if (!doc) return;
        if (!doc->is_object() || !doc->contains("templates") || !(*doc)["templates"].is_array())
            return error(label, "", "expected an object with a \"templates\" array");
        for (auto& [key, v] : doc->items())
            if (key != "templates" && key != "include")
                error(label, "/" + key, "unknown key in a template file");
        // Included files come first, so when a name is used in both, the error falls on the file
        // that includes.
        if (auto it = doc->find("include"); it != doc->end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_string())
                    include(label, "/include/" + std::to_string(i), inFolder.parent_path(), (*it)[i]);
        const json& list = (*doc)["templates"];
        for (size_t i = 0; i < list.size(); ++i) {
            std::string path = "/templates/" + std::to_string(i);
            const json& t = list[i];
            if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) {
                error(label, path, "a template needs a \"name\"");
                continue;
            }
            std::string name = t["name"].get<std::string>();
            // The name is looked up in the whole scene, so it must also differ from templates that
            // were there before this load.
            if (scene_.findTemplate(name)) {
                error(label, path + "/name", "a template named \"" + name + "\" exists already");
                continue;
            }
            Entity* root = scene_.createTemplate(name);
            // Lists only what this load created, so a failed load takes back these templates and
            // leaves earlier ones alone.
            newTemplates_.push_back(root);
            // The root is passed as its own templateRoot, which marks everything below it as part
            // of a template and is where relative references start.
            fillEntity(*root, t, label, path, root);
        }
    }

    // Creates an entity and, through fillEntity(), everything below it. Returns null only when the
    // data is no object. An entity with a missing name is called "Entity", and one with a name of
    // the wrong type also gets that name along with an error.
    Entity* buildEntity(const json& e, const std::string& file, const std::string& path, Entity* parent,
                        Entity* templateRoot) {
        if (!e.is_object()) {
            error(file, path, "expected an entity object, got " + describeJson(e));
            return nullptr;
        }
        std::string name = "Entity";
        if (auto it = e.find("name"); it != e.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                error(file, path + "/name", "expected a string");
        }
        Entity* ent = scene_.createEntity(name, parent);
        fillEntity(*ent, e, file, path, templateRoot);
        return ent;
    }

    // Applies everything but the name to an entity that exists already; template roots and
    // ordinary entities share it. Each key is optional, and one that is missing or malformed
    // leaves the entity as it was created.
    void fillEntity(Entity& ent, const json& e, const std::string& file, const std::string& path,
                    Entity* templateRoot) {
        // "name" is listed although it is read by the callers, since it would be reported as
        // unknown otherwise.
        static const std::set<std::string> known = {"name",  "tag",  "active",     "position", "rotation",
                                                    "scale", "keep", "components", "children"};
        for (auto& [key, v] : e.items()) {
            if (!known.count(key))
                error(file, path + "/" + key,
                      "unknown entity key (known: name, tag, active, keep, position, rotation, scale, "
                      "components, children)");
        }
        if (auto it = e.find("tag"); it != e.end()) {
            if (it->is_string())
                ent.tag = it->get<std::string>();
            else
                error(file, path + "/tag", "expected a string");
        }
        if (auto it = e.find("active"); it != e.end()) {
            if (it->is_boolean())
                ent.setActive(it->get<bool>());
            else
                error(file, path + "/active", "expected true or false");
        }
        if (auto it = e.find("keep"); it != e.end()) {
            if (!it->is_boolean())
                error(file, path + "/keep", "expected true or false");
            else if (it->get<bool>()) {
                if (templateRoot || ent.parent())
                    error(file, path + "/keep", "only top-level scene entities can be kept across loads");
                else
                    keep_.push_back(&ent);
            }
        }
        Vec3 v;
        // v is shared by the three vectors below. That works because each setter runs only after
        // readVec3() has filled it.
        if (auto it = e.find("position"); it != e.end() && readVec3(*it, v, file, path + "/position"))
            ent.setLocalPosition(v);
        if (auto it = e.find("rotation"); it != e.end() && readVec3(*it, v, file, path + "/rotation"))
            ent.setLocalRotation(Quat::euler(v));
        if (auto it = e.find("scale"); it != e.end()) {
            // A single number scales evenly: 2 means [2, 2, 2].
            if (it->is_number()) {
                float s = it->get<float>();
                ent.setLocalScale({s, s, s});
            } else if (readVec3(*it, v, file, path + "/scale")) {
                ent.setLocalScale(v);
            }
        }
        if (auto it = e.find("components"); it != e.end()) {
            if (!it->is_array()) {
                error(file, path + "/components", "expected an array of components");
            } else {
                // An entity's own components are queued before those of its children, and
                // applyFields() fills them in the same order.
                for (size_t i = 0; i < it->size(); ++i)
                    buildComponent(ent, (*it)[i], file, path + "/components/" + std::to_string(i),
                                   templateRoot);
            }
        }
        if (auto it = e.find("children"); it != e.end()) {
            if (!it->is_array()) {
                error(file, path + "/children", "expected an array of entities");
            } else {
                for (size_t i = 0; i < it->size(); ++i)
                    buildEntity((*it)[i], file, path + "/children/" + std::to_string(i), &ent, templateRoot);
            }
        }
    }

    void buildComponent(Entity& ent, const json& c, const std::string& file, const std::string& path,
                        Entity* templateRoot) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            error(file, path, "expected a component object with a \"type\"");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            error(file, path + "/type", "unknown component \"" + typeName + "\"");
            return;
        }
        Component* comp = ent.addComponent(type->create());
        // The fields have to wait: a reference may name an entity or component that stands further
        // down in the file and does not exist yet.
        pending_.push_back({comp, &c, file, path, templateRoot});
    }

    // Takes exactly three numbers. On failure it records the error and leaves out untouched, so
    // the caller's value stays.
    bool readVec3(const json& v, Vec3& out, const std::string& file, const std::string& path) {
        if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            return true;
        }
        error(file, path, "expected [x, y, z], got " + describeJson(v));
        return false;
    }

    // Resolves a reference written in scene data; null with an error recorded if it dangles.
    Object* resolve(const json& v, const ValueType& type, const PendingComponent& pc, const std::string& path,
                    bool& ok) {
        // Tells the two kinds of null apart: a written null is a valid empty reference and leaves
        // ok true, while each failure sets it to false.
        ok = true;
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            ok = false;
            error(pc.file, path,
                  std::string("expected a reference (\"/Path\", \"#Template\"") +
                      (pc.templateRoot ? ", \".\" or \"Child/Path\"" : "") + ") or null, got " +
                      describeJson(v));
            return nullptr;
        }
        std::string ref = v.get<std::string>();
        std::string typePart;
        if (type.kind == ValueKind::ComponentRef || type.kind == ValueKind::ObjectRef) {
            // "/Car/Wheel:Collider" splits into "/Car/Wheel" and "Collider". The last colon
            // counts, so an entity name may hold one itself if a type follows. Fields that take
            // only entities are not split at all.
            if (auto colon = ref.rfind(':'); colon != std::string::npos) {
                typePart = ref.substr(colon + 1);
                ref = ref.substr(0, colon);
            }
        }
        Entity* target = nullptr;
        if (!ref.empty() && ref[0] == '#') {
            std::string rest = ref.substr(1);
            size_t slash = rest.find('/');
            Entity* t = scene_.findTemplate(rest.substr(0, slash));
            // "#Car/Wheel" looks up the template "Car" and then its child "Wheel"; "#Car" has no
            // slash and means the template's root.
            target = t && slash != std::string::npos ? t->findChild(rest.substr(slash + 1)) : t;
        } else if (!ref.empty() && ref[0] == '/') {
            if (pc.templateRoot) {
                ok = false;
                error(pc.file, path,
                      "a template cannot point at scene entity \"" + ref +
                          "\"; use a path relative to the template");
                return nullptr;
            }
            target = scene_.find(ref);
            // The new scene's own entities win. Only when none matches is the path looked up among
            // those kept from the earlier scene.
            if (!target && keptFrom_) target = keptFrom_->findKept(ref);
        } else if (pc.templateRoot) {
            // Relative to the root of the template, not to the entity that holds the component.
            target = pc.templateRoot->findChild(ref);
        } else {
            ok = false;
            error(pc.file, path, "expected a path starting with \"/\" or \"#\", got \"" + ref + "\"");
            return nullptr;
        }
        if (!target) {
            ok = false;
            error(pc.file, path, "no entity at \"" + ref + "\"");
            return nullptr;
        }
        if (type.kind == ValueKind::Entity || (type.kind == ValueKind::ObjectRef && typePart.empty()))
            return target;
        // Without a type part the first component that the field accepts is taken. With one, the
        // type name must match exactly and the component must be accepted as well, so naming a
        // class that does not fit the field is an error.
        for (const auto& comp : target->components()) {
            if (!typePart.empty() && comp->type().name != typePart) continue;
            if (type.accepts(comp.get())) return comp.get();
        }
        ok = false;
        // The message names the type that was asked for. When that differs from the field's class,
        // it adds what the component has to be, as in: has no Light that is a Collider.
        error(pc.file, path,
              "\"" + ref + "\" has no " + (typePart.empty() ? type.refType : typePart) +
                  (typePart.empty() || typePart == type.refType ? "" : " that is a " + type.refType));
        return nullptr;
    }

    // Reads one JSON value into the memory at out, which must hold the C++ type that type
    // describes, as the casts rely on it. Returns false with the error recorded. Apart from
    // records, which are filled member by member, a value refused here leaves what was there
    // before.
    bool readValue(const json& v, const ValueType& type, void* out, const PendingComponent& pc,
                   const std::string& path) {
        auto expect = [&](const char* what) {
            error(pc.file, path, std::string("expected ") + what + ", got " + describeJson(v));
            return false;
        };
        switch (type.kind) {
        case ValueKind::Bool:
            if (!v.is_boolean()) return expect("true or false");
            *static_cast<bool*>(out) = v.get<bool>();
            return true;
        case ValueKind::Int: {
            if (!v.is_number()) return expect("a whole number");
            // Read as a double so that 3.0 passes as 3, while 3.5 and 3000000000 are refused. The
            // range check has to come before the cast, which is undefined for values that do not
            // fit.
            double d = v.get<double>();
            if (std::floor(d) != d || d < std::numeric_limits<int32_t>::min() ||
                d > std::numeric_limits<int32_t>::max())
                return expect("a whole number within 32 bits");
            *static_cast<int32_t*>(out) = static_cast<int32_t>(d);
            return true;
        }
        case ValueKind::Float:
            if (!v.is_number()) return expect("a number");
            *static_cast<float*>(out) = v.get<float>();
            return true;
        case ValueKind::String:
            if (!v.is_string()) return expect("a string");
            *static_cast<std::string*>(out) = v.get<std::string>();
            return true;
        case ValueKind::Vec3: {
            Vec3 r;
            if (!readVec3(v, r, pc.file, path)) return false;
            *static_cast<Vec3*>(out) = r;
            return true;
        }
        case ValueKind::Enum: {
            std::string names;
            for (size_t i = 0; i < type.enumNames.size(); ++i) {
                if (v.is_string() && v.get<std::string>() == type.enumNames[i]) {
                    type.setEnum(out, static_cast<int>(i));
                    return true;
                }
                // Collects the names for the error message while searching; the list is complete
                // when no name has matched.
                names += (i ? ", " : "") + std::string("\"") + type.enumNames[i] + "\"";
            }
            // An index is accepted too: with three names, 0 to 2. This is also the form in which
            // valueToJson() writes a value that has no name.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 &&
                v.get<int64_t>() < static_cast<int64_t>(type.enumNames.size())) {
                type.setEnum(out, v.get<int>());
                return true;
            }
            return expect(("one of " + names).c_str());
        }
        case ValueKind::Entity:
        case ValueKind::ComponentRef:
        case ValueKind::ObjectRef: {
            bool ok;
            Object* o = resolve(v, type, pc, path, ok);
            // On an error the handle keeps what it had; a written null gets past this and clears
            // it.
            if (!ok) return false;
            type.setRef(out, o);
            return true;
        }
        case ValueKind::Curve:
            return readCurve(v, *static_cast<Curve*>(out), pc, path);
        case ValueKind::Record: {
            if (!v.is_object()) return expect("an object");
            bool ok = true;
            for (auto& [key, mv] : v.items()) {
                const RecordMember* member = nullptr;
                std::string names;
                for (const auto& m : type.members) {
                    if (m.name == key) member = &m;
                    names += (names.empty() ? "" : ", ") + m.name;
                }
                if (!member) {
                    error(pc.file, path + "/" + key, "unknown member (members: " + names + ")");
                    ok = false;
                    continue;
                }
                // readValue() stands before ok, so the remaining members are still read, and their
                // errors reported, after one has failed. Members that the data leaves out keep
                // their values.
                ok = readValue(mv, member->type, member->at(out), pc, path + "/" + key) && ok;
            }
            return ok;
        }
        case ValueKind::Asset: {
            if (v.is_null()) {
                type.setName(out, "");
                return true;
            }
            if (!v.is_string()) return expect("an asset name");
            // setName() answers with the text of a problem, which is recorded under this value's
            // path.
            std::string problem = type.setName(out, v.get<std::string>());
            if (!problem.empty()) {
                error(pc.file, path, problem);
                return false;
            }
            return true;
        }
        }
        return false;
    }

    // Builds the curve in local variables and assigns it at the end, so a malformed key or wrap
    // mode leaves the field's old curve in place.
    bool readCurve(const json& v, Curve& out, const PendingComponent& pc, const std::string& path) {
        auto wrap = [&](const char* key, CurveWrap& w) {
            auto it = v.find(key);
            // A missing key is fine and keeps the mode the caller has set, which is clamp.
            if (it == v.end()) return true;
            if (*it == "clamp")
                w = CurveWrap::Clamp;
            else if (*it == "loop")
                w = CurveWrap::Loop;
            else if (*it == "pingpong")
                w = CurveWrap::PingPong;
            else {
                error(pc.file, path + "/" + key, "expected \"clamp\", \"loop\" or \"pingpong\"");
                return false;
            }
            return true;
        };
        if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array()) {
            error(pc.file, path,
                  "expected a curve {\"keys\": [[time, value], [time, value, inTangent, outTangent], ...]}");
            return false;
        }
        const json& keys = v["keys"];
        std::vector<Keyframe> frames;
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            bool numbers = k.is_array() && (k.size() == 2 || k.size() == 4);
            // The flag is part of the loop condition, so entries are looked at only if the size
            // was right, and the first one that is no number ends the loop.
            for (size_t j = 0; numbers && j < k.size(); ++j)
                numbers = k[j].is_number();
            if (!numbers) {
                error(pc.file, path + "/keys/" + std::to_string(i),
                      "expected [time, value] or [time, value, inTangent, outTangent]");
                return false;
            }
            Keyframe f{k[0].get<float>(), k[1].get<float>(), 0, 0};
            if (k.size() == 4) {
                f.inTangent = k[2].get<float>();
                f.outTangent = k[3].get<float>();
            }
            frames.push_back(f);
        }
        // Two-number keys get the slopes of straight lines to their neighbours.
        for (size_t i = 0; i < keys.size(); ++i) {
            // Keys with four numbers bring their own tangents and are left alone. For [0, 0], [1,
            // 2], [3, 2] the slopes are 2 and 0, so the middle key arrives with 2 and leaves with
            // 0.
            if (keys[i].size() != 2) continue;
            auto slope = [&](size_t a, size_t b) {
                float dt = frames[b].time - frames[a].time;
                // Two keys at the same time have no slope between them; 0 avoids the division by
                // zero.
                return dt != 0 ? (frames[b].value - frames[a].value) / dt : 0.0f;
            };
            if (i > 0) frames[i].inTangent = slope(i - 1, i);
            if (i + 1 < frames.size()) frames[i].outTangent = slope(i, i + 1);
            // The first key has no neighbour before it and the last none after it, so each repeats
            // the slope of its one side. A lone key keeps 0 for both.
            if (i == 0 && frames.size() > 1) frames[i].inTangent = frames[i].outTangent;
            if (i + 1 == frames.size() && i > 0) frames[i].outTangent = frames[i].inTangent;
        }
        CurveWrap pre = CurveWrap::Clamp, post = CurveWrap::Clamp;
        if (!wrap("pre", pre) || !wrap("post", post)) return false;
        for (auto& [key, val] : v.items())
            if (key != "keys" && key != "pre" && key != "post")
                error(pc.file, path + "/" + key, "unknown curve key");
        out = Curve(std::move(frames), pre, post);
        return true;
    }

    // The second pass: fills the fields of the queued components in the order they were created.
    // It must run after all files have been read, or resolve() would miss entities that come
    // later.
    void applyFields() {
        for (const PendingComponent& pc : pending_) {
            Component& c = *pc.component;
            const TypeInfo& type = c.type();
            std::set<std::string> given;
            for (auto& [key, v] : pc.data->items()) {
                std::string path = pc.jsonPath + "/" + key;
                if (key == "type") continue;
                // Handled apart from the fields, as it applies to a component of whatever type.
                if (key == "enabled") {
                    if (v.is_boolean())
                        c.setEnabled(v.get<bool>());
                    else
                        error(pc.file, path, "expected true or false");
                    continue;
                }
                // A name that is not found, or belongs to a member that holds no data, gives null
                // here and is reported as unknown.
                const auto* field = dynamic_cast<const DataField*>(type.findField(key));
                if (!field) {
                    std::string names;
                    for (const auto& f : type.fields)
                        names += (names.empty() ? "" : ", ") + f->name;
                    error(pc.file, path,
                          "unknown field of " + type.name +
                              (names.empty() ? " (it has none)" : " (fields: " + names + ")"));
                    continue;
                }
                given.insert(key);
                if (field->isArray) {
                    if (!v.is_array()) {
                        error(pc.file, path, "expected an array, got " + describeJson(v));
                        continue;
                    }
                    // The array must have its full length first, since at() hands out the address
                    // of an existing entry.
                    field->resize(c, v.size());
                    for (size_t i = 0; i < v.size(); ++i)
                        readValue(v[i], field->value, field->at(c, i), pc, path + "/" + std::to_string(i));
                } else {
                    readValue(v, field->value, field->scalar(c), pc, path);
                }
            }
            std::vector<std::string> problems;
            // Called once all of the component's own fields are in, so it can judge them together.
            // Components later in the queue still have their defaults at this point, so a check
            // should not depend on the fields of others.
            c.validate(problems);
            for (const auto& p : problems)
                error(pc.file, pc.jsonPath, type.name + ": " + p);
            // Goes through the declared fields, not the given ones, so a required array that the
            // file leaves out is caught as well.
            for (const auto& f : type.fields) {
                const auto* field = dynamic_cast<const DataField*>(f.get());
                if (field && field->nonEmpty && field->isArray && field->size(c) == 0)
                    error(pc.file, pc.jsonPath + "/" + field->name,
                          type.name + "." + field->name + " needs at least one entry");
            }
        }
    }

    // Completes the load or takes it back. The fields are filled while activation is still
    // deferred, so no component of the scene starts on half-read data.
    void finish(const SceneLoadOptions& options) {
        applyFields();
        scene_.setDeferActivation(false);
        // A single error undoes the whole load. This comes before the kept entities are passed on,
        // so the scene never hears of an entity that is about to be discarded.
        if (!result_.ok()) {
            for (Entity* e : sceneRoots_)
                scene_.discard(e);
            for (Entity* t : newTemplates_)
                scene_.discard(t);
            return;
        }
        for (Entity* e : keep_)
            scene_.keepAcrossLoads(e);
        // Entities are marked as kept even when the caller wants no activation; they are then
        // built but not activated.
        if (!options.activate) return;
        // Activation waits until here, so when the first root is activated, the other roots
        // already exist with their fields set.
        for (Entity* e : sceneRoots_)
            scene_.activateTree(e);
    }

  private:
    Scene& scene_;
    SceneLoadResult& result_;
    std::vector<std::unique_ptr<json>> docs_;
    // Normalised paths, so that two spellings of one file count as the same.
    std::set<std::string> includedFiles_;
    std::filesystem::path folder_; // the scenes folder: the scene file's, where its includes stay
    std::vector<PendingComponent> pending_;
    std::vector<Entity*> sceneRoots_;
    std::vector<Entity*> newTemplates_;
    std::vector<Entity*> keep_;
    // Null when there is no earlier scene to look for kept entities in.
    const Scene* keptFrom_;
};

} // namespace

SceneLoadResult loadSceneFile(Scene& scene, const std::filesystem::path& file,
                              const SceneLoadOptions& options) {
    SceneLoadResult result;
    Loader loader(scene, result, options.keptFrom);
    // Has to be on before the first entity is created; finish() turns it off again, whether or not
    // the load succeeded.
    scene.setDeferActivation(true);
    loader.loadScene(file);
    loader.finish(options);
    return result;
}

// The counterpart of readValue(): writes each kind in the form that scene files use. p must point
// to the C++ type that type describes.
json valueToJson(const ValueType& type, const void* p) {
    switch (type.kind) {
    case ValueKind::Bool:
        return *static_cast<const bool*>(p);
    case ValueKind::Int:
        return *static_cast<const int32_t*>(p);
    case ValueKind::Float: {
        float f = *static_cast<const float*>(p);
        // JSON has no infinity or NaN, so such a float becomes null.
        return std::isfinite(f) ? json(f) : json(nullptr);
    }
    case ValueKind::String:
        return *static_cast<const std::string*>(p);
    case ValueKind::Vec3: {
        Vec3 v = *static_cast<const Vec3*>(p);
        return json::array({v.x, v.y, v.z});
    }
    case ValueKind::Enum: {
        int v = type.getEnum(p);
        if (v >= 0 && v < static_cast<int>(type.enumNames.size()))
            return type.enumNames[static_cast<size_t>(v)];
        // A value outside the list of names is written as its number, so it is not lost.
        return v;
    }
    case ValueKind::Entity:
    case ValueKind::ComponentRef:
    case ValueKind::ObjectRef: {
        // Goes through the object's id, so a handle whose object no longer resolves is written as
        // null.
        Object* o = Object::resolve(type.getId(p));
        if (auto* e = dynamic_cast<Entity*>(o)) return e->path();
        // The path, a colon and the type, the form that resolve() takes apart again.
        if (auto* c = dynamic_cast<Component*>(o)) return c->entity().path() + ":" + c->type().name;
        return nullptr;
    }
    case ValueKind::Curve: {
        const auto& c = *static_cast<const Curve*>(p);
        json keys = json::array();
        for (const auto& k : c.keys())
            keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
        json out{{"keys", keys}};
        // Written only when they are not the "clamp" that scene data leaves out.
        const char* wraps[] = {"clamp", "loop", "pingpong"};
        // The mode's number is the index, so the names above must stand in the order of
        // CurveWrap's values.
        if (c.preWrap() != CurveWrap::Clamp) out["pre"] = wraps[static_cast<int>(c.preWrap())];
        if (c.postWrap() != CurveWrap::Clamp) out["post"] = wraps[static_cast<int>(c.postWrap())];
        return out;
    }
    case ValueKind::Asset: {
        std::string name = type.getName(p);
        return name.empty() ? json(nullptr) : json(name);
    }
    case ValueKind::Record: {
        json o = json::object();
        // The object sorts its keys by name, so the declared order of the members is not kept
        // here.
        for (const auto& m : type.members)
            o[m.name] = valueToJson(m.type, m.at(const_cast<void*>(p)));
        return o;
    }
    }
    return nullptr;
}

json fieldToJson(const DataField& field, Component& c) {
    if (!field.isArray) return valueToJson(field.value, field.scalar(c));
    // Made an array from the start, so a field without entries gives [] and not null.
    json arr = json::array();
    for (size_t i = 0, n = field.size(c); i < n; ++i)
        arr.push_back(valueToJson(field.value, field.at(c, i)));
    return arr;
}

} // namespace rr
