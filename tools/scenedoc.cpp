// The reference of the scene format, written as Markdown from the component declarations: the shape
// of a scene file, then every registered component with its fields and bindable operations.
// docs/scene-format.md is its output; a test regenerates it and fails when the two differ.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/scene/describe.h"
#include "platform/scene/scene_data.h"

namespace {

// What every scene file shares, as the loader reads it (platform/scene/scene_data.cpp).
constexpr const char* kShape = R"(# The scene format

<!-- Written by build/tools/scenedoc from the component declarations; do not edit by hand.
     Change a declaration (or tools/scenedoc.cpp) and run: build/tools/scenedoc > docs/scene-format.md -->

Scene data is JSON with comments (`//` and `/* */`), read from the scenes folder (`scenes/`).
Loading checks everything before anything starts: every mistake is reported with the file, the
JSON path and what was expected (`GamePlay.json: /entities/3/components/0/speed: expected a
number, got "fast"`), and a scene with any mistake does not load. Objects and arrays nest at most
128 deep. `build/tools/scenecheck scenes` loads every scene the same way without running it.

## Files

- **The build order**, `build.json`: `{"scenes": ["PrivacyGate", "Splash", ...]}`, the scene
  names (each a file `NAME.json` beside it) in build order. Index 0 is the privacy gate and index 1
  the splash; the others are loaded by name, which matches without regard to letter case.
- **A scene**, `NAME.json`: an object with only these keys, both optional:
  - `include`: an array of template file names, each relative to the scenes folder;
  - `entities`: an array of entities, the scene's top-level entities.
- **A template file** (in `templates/` by custom): an object with
  - `templates`: an array of entities, required; each needs a `name`, unique among every
    template the scene loads, and is referred to as `"#Name"`;
  - `include`: an array of further template files, each relative to the file that names it.

An include names a file inside the scenes folder: one that is an absolute path, climbs out with
`..` or leads out through a link is refused. A file included twice is read once.

## Entities

| key | value | when left out |
| --- | --- | --- |
| `name` | string (a template's is required) | `"Entity"` |
| `tag` | string, found by tag at run time | `""` |
| `active` | bool: an inactive entity and its children are not in play | `true` |
| `keep` | bool: a top-level scene entity kept when the next scene loads | `false` |
| `position` | vector3, relative to the parent | `[0, 0, 0]` |
| `rotation` | vector3, Euler angles in degrees | `[0, 0, 0]` |
| `scale` | vector3, or one number for all three | `[1, 1, 1]` |
| `components` | array of components | `[]` |
| `children` | array of entities | `[]` |

Any other key is a mistake.

## Components

A component is an object: `{"type": "Light", "enabled": true, "intensity": 0.7, ...}`.

- `type` (required) names a registered component class, below.
- `enabled` (bool, default `true`): a disabled component is attached but not run.
- Every other key is one of the class's fields. A field left out keeps its default; an unknown one
  is a mistake. A field marked "at least one entry" must be given a non-empty array.
- Some classes check more when they load (a button's `operation` must be one its `target` has, a
  curve must have a key): below, each class lists what loading says of one left at its defaults.

## Values

| type | written as |
| --- | --- |
| bool | `true` or `false` |
| integer | a whole number within 32 bits (`3`, `3.0`) |
| number | any number, kept as a float |
| string | a string |
| vector3 | `[x, y, z]`, three numbers (positions, directions, sizes and colours `[r, g, b]` alike) |
| enum (`"a"`, `"b"`, ...) | one of the names, or its index counted from 0 |
| entity | a reference to an entity, or `null` for none |
| component `Type`, or component `A`, `B` or `C` | a reference to an entity and a component of that class (or of one of those) on it, or `null` |
| any component | a reference to an entity and a component on it, or `null` |
| entity or component | a reference to either, or `null` |
| sound clip name, texture name, UI texture name | the asset's name as a string, or `null` for none; an unknown texture is a mistake, an unknown sound is logged and stays silent |
| curve | `{"keys": [[time, value], [time, value, inTangent, outTangent], ...], "pre": "clamp", "post": "clamp"}`; a two-number key takes the slopes to its neighbours, `pre` and `post` (before the first key and after the last) are `"clamp"`, `"loop"` or `"pingpong"`, `"clamp"` when left out |
| object {`member`: type, ...} | a JSON object of those members; a member left out keeps its default |
| array of T | a JSON array of values of T |

A default is the value a component holds when scene data leaves the field out, written as scene
data writes it. A `null` where a number belongs is no number at all (NaN): the field is unset until
scene data gives it one, and only a number can be written there.

## References

- `"/Root/Child"`: a scene entity by its path from the top.
- `"#Template"` and `"#Template/Child"`: a template, or an entity inside one.
- Inside a template, `"."` is its root and `"Child/Grandchild"` a path from its root; a template
  cannot point at a scene entity. When a template is cloned, the references that point inside it
  point inside the copy.
- A component: the entity's reference, then `:Type` (`"/World/Key:Light"`); without
  `:Type`, the entity's first component of the kind the field holds.
- A scene may name an entity kept from the scene before it (`"keep": true`).

## Operations

Bindable operations are called by name: a `Button` calls its `operation` on the component its
`target` names when it is clicked, a `CallOnStart` when it starts, and a `Zub_Event` whose `action`
is `"Trigger"` calls `DoActivateTrigger` on every component at or below its `target` that has it.
An operation that takes the string argument receives the binding's `argument`.

## Component classes
)";

// A table cell's text, with the pipes that would end the cell escaped.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

std::string code(const std::string& text) {
    return "`" + cell(text) + "`";
}

std::string row(const std::vector<std::string>& cells) {
    std::string out = "|";
    for (const auto& c : cells)
        out += " " + c + " |";
    return out + "\n";
}

// The rows of a record's members: their types, and the defaults of a default-made record (the
// field's own value, or a fresh entry of its array).
void memberRows(std::string& out, const rr::DataField& field) {
    std::unique_ptr<rr::Component> made = field.owner->create();
    void* record = nullptr;
    if (field.isArray) {
        field.resize(*made, 1);
        record = field.at(*made, 0);
    } else {
        record = field.scalar(*made);
    }
    const std::string prefix = field.name + (field.isArray ? "[]." : ".");
    for (const auto& m : field.value.members)
        out += row({code(prefix + m.name), cell(rr::sceneTypeName(m.type)),
                    code(rr::sceneValueText(m.type, m.at(record))), ""});
}

// One scene file held in memory: a lone component of a class, every field left at its default.
class LoneComponent : public rr::AssetSource {
  public:
    static constexpr const char* kName = "Defaults.json";
    std::string text;
    rr::AssetData readAsset(const std::string& name) override {
        if (name == kName) return {text, {}, false};
        return {{}, "no such file", false};
    }
    bool hasAsset(const std::string& name) override { return name == kName; }
    std::vector<std::string> listAssets(const std::string&) override { return {kName}; }
    rr::FontFile findFont(const std::string&, bool) override { return {}; }
};

// What loading says of a component of the class left at its defaults, beyond the arrays its
// declaration says need an entry: the checks the class makes of itself.
std::vector<std::string> defaultsRefused(const rr::TypeInfo& type, LoneComponent& source) {
    source.text = R"({"entities": [{"components": [{"type": ")" + type.name + "\"}]}]}";
    rr::Scene scene;
    rr::SceneLoadResult r = rr::loadSceneFile(scene, LoneComponent::kName, {.activate = false});
    const std::string at = std::string(LoneComponent::kName) + ": /entities/0/components/0";
    std::vector<std::string> out;
    for (std::string e : r.errors) {
        if (e.find("needs at least one entry") != std::string::npos) continue;
        if (e.rfind(at, 0) == 0) e = e.substr(at.size());
        if (e.rfind(": " + type.name + ": ", 0) == 0) e = e.substr(type.name.size() + 4);
        out.push_back(e);
    }
    return out;
}

std::string component(const rr::TypeInfo& type, LoneComponent& source) {
    std::string out = "\n### " + type.name + "\n\n";
    if (type.fields.empty()) {
        out += "No fields.\n";
    } else {
        out += row({"field", "type", "default", "required"}) + row({"---", "---", "---", "---"});
        for (const auto& f : type.fields) {
            out += row({code(f->name), cell(f->typeName()), code(f->defaultValue()),
                        f->nonEmpty ? "at least one entry" : ""});
            const auto* data = dynamic_cast<const rr::DataField*>(f.get());
            if (data && data->value.kind == rr::ValueKind::Record) memberRows(out, *data);
        }
    }
    std::vector<std::string> refused = defaultsRefused(type, source);
    if (!refused.empty()) {
        out += "\nLoading refuses one left at its defaults:\n\n";
        for (const auto& why : refused)
            out += "- " + why + "\n";
    }
    if (!type.ops.empty()) {
        out += "\n" + row({"operation", "string argument"}) + row({"---", "---"});
        for (const auto& op : type.ops)
            out += row({code(op.name), op.takesString ? "yes" : "no"});
    }
    return out;
}

} // namespace

int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: scenedoc > docs/scene-format.md\n");
        return 2;
    }
    std::vector<const rr::TypeInfo*> types = rr::TypeRegistry::instance().all();
    // Alphabetical whatever the letter case ("carSelection" beside "Car", not after "Zub_Event").
    auto folded = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    std::sort(types.begin(), types.end(), [&](const rr::TypeInfo* a, const rr::TypeInfo* b) {
        return std::pair(folded(a->name), a->name) < std::pair(folded(b->name), b->name);
    });
    std::string out = kShape;
    out += "\n" + std::to_string(types.size()) + " classes, in alphabetical order:\n";
    // A link to each one's heading (a heading's anchor is its text in lower case).
    for (size_t i = 0; i < types.size(); ++i)
        out += std::string(i == 0 ? "" : ",") + (i % 6 == 0 ? "\n" : " ") + "[" + types[i]->name + "](#" +
               folded(types[i]->name) + ")";
    out += ".\n";
    LoneComponent source;
    rr::Assets::setCurrent(&source);
    for (const rr::TypeInfo* t : types)
        out += component(*t, source);
    rr::Assets::setCurrent(nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
