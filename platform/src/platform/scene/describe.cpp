/*
 * Describes component fields as text and repoints the handles stored in them. Type names and
 * values are built by walking a ValueType, going down into the members of records; values pass
 * through valueToJson() and come out as one line of JSON. DataField::remap() walks the same types
 * to exchange object ids, in single fields and arrays alike.
 */
#include "platform/scene/describe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/check.h"
#include "platform/scene/scene_data.h"

namespace rr {

std::vector<StaticField>& staticFields() {
    // Built on the first call, so code that runs during static initialisation can already use the
    // list.
    static std::vector<StaticField> fields;
    return fields;
}

namespace {

// Looks through records to any depth, so remap() can pass over a field without visiting its
// entries.
bool holdsHandles(const ValueType& t) {
    if (t.kind == ValueKind::Entity || t.kind == ValueKind::ComponentRef || t.kind == ValueKind::ObjectRef)
        return true;
    for (const auto& m : t.members)
        if (holdsHandles(m.type)) return true;
    return false;
}

void remapValue(const ValueType& t, void* p, const IdRemap& map) {
    if (t.kind == ValueKind::Record) {
        for (const auto& m : t.members)
            remapValue(m.type, m.at(p), map);
        return;
    }
    if (t.kind != ValueKind::Entity && t.kind != ValueKind::ComponentRef && t.kind != ValueKind::ObjectRef)
        return;
    ObjectId id = t.getId(p);
    // An empty handle stays empty, and the map is not asked about it.
    if (!id) return;
    ObjectId to = map(id);
    // A handle whose id the map returns unchanged is not written at all.
    if (to != id) t.setRef(p, Object::resolve(to));
}

// A float in the fewest digits that read back as the same float ("0.05", not 0.0500000007...),
// written out in full ("60", "1280") unless that runs long.
std::string floatText(double value) {
    // JSON numbers arrive as doubles. Narrowing first lets 0.05 come out as such instead of with
    // the digits the double adds.
    const auto f = static_cast<float>(value);
    if (!std::isfinite(f)) return "null";
    char text[64];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no to_chars for floats: the fewest digits that read back.
    auto shortest = [&](const char* format) {
        for (int digits = 0; digits < 40; ++digits) {
            // 0.05 is tried as "0", "0.1" and then "0.05", the first that reads back as the same
            // float.
            std::snprintf(text, sizeof text, format, digits, f);
            if (std::strtof(text, nullptr) == f) break;
        }
        return std::string(text);
    };
    std::string fixed = shortest("%.*f");
    return fixed.size() > 16 ? shortest("%.*g") : fixed;
#else
    auto [end, failed] = std::to_chars(text, text + sizeof text, f, std::chars_format::fixed);
    // 1e-20 written out in full takes 22 characters, over the limit of 16, so it becomes "1e-20".
    if (failed != std::errc() || end - text > 16) end = std::to_chars(text, text + sizeof text, f).ptr;
    return std::string(text, end);
#endif
}

// JSON on one line, spaced as the scene files are: [1, 2, 3], {"keys": [...]}.
std::string jsonText(const nlohmann::json& v) {
    if (v.is_number_float()) return floatText(v.get<double>());
    if (v.is_array() || v.is_object()) {
        std::string s = v.is_array() ? "[" : "{";
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) s += ", ";
            if (v.is_object()) s += nlohmann::json(it.key()).dump() + ": ";
            s += jsonText(*it);
        }
        return s + (v.is_array() ? "]" : "}");
    }
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A handle to a base class (Component, Collider) holds any of the registered classes made from it.
std::string acceptedClasses(const ValueType& t) {
    std::vector<const TypeInfo*> all = TypeRegistry::instance().all();
    std::vector<std::string> names;
    // Makes a throwaway instance of each registered class, since accepts() judges an object and
    // not a type.
    for (const TypeInfo* type : all)
        if (t.accepts(type->create().get())) names.push_back(type->name);
    if (names.size() == all.size()) return "any component";
    std::sort(names.begin(), names.end());
    std::string s = "component ";
    // Three names are joined as "A, B or C".
    for (size_t i = 0; i < names.size(); ++i)
        s += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return s;
}

} // namespace

std::string sceneTypeName(const ValueType& t) {
    switch (t.kind) {
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Int:
        return "integer";
    case ValueKind::Float:
        return "number";
    case ValueKind::String:
        return "string";
    case ValueKind::Vec3:
        return "vector3";
    case ValueKind::Enum: {
        std::string names;
        for (const auto& n : t.enumNames)
            names += (names.empty() ? "" : ", ") + ("\"" + n + "\"");
        return "enum (" + names + ")";
    }
    case ValueKind::Entity:
        return "entity";
    case ValueKind::ComponentRef:
        // A class that is not registered under its own name is taken as a base, and the classes
        // that fit it are listed.
        return TypeRegistry::instance().find(t.refType) ? "component " + t.refType : acceptedClasses(t);
    case ValueKind::ObjectRef:
        return "entity or component";
    case ValueKind::Curve:
        return "curve";
    case ValueKind::Asset:
        return (t.assetKind.empty() ? std::string("asset") : t.assetKind) + " name";
    case ValueKind::Record: {
        std::string members;
        for (const auto& m : t.members)
            members += (members.empty() ? "" : ", ") + m.name + ": " + sceneTypeName(m.type);
        return "object {" + members + "}";
    }
    }
    return "unknown";
}

std::string sceneValueText(const ValueType& t, const void* value) {
    // Records are written member by member below, because a json object sorts its keys and would
    // lose the declared order.
    if (t.kind != ValueKind::Record) return jsonText(valueToJson(t, value));
    std::string s = "{";
    for (const auto& m : t.members)
        s += (s.size() > 1 ? ", " : "") + nlohmann::json(m.name).dump() + ": " +
             sceneValueText(m.type, m.at(const_cast<void*>(value)));
    return s + "}";
}

std::string DataField::typeName() const {
    return (isArray ? "array of " : "") + sceneTypeName(value);
}

std::string sceneFieldText(const DataField& field, Component& c) {
    if (!field.isArray) return sceneValueText(field.value, field.scalar(c));
    std::string s = "[";
    for (size_t i = 0, n = field.size(c); i < n; ++i)
        s += (i ? ", " : "") + sceneValueText(field.value, field.at(c, i));
    return s + "]";
}

std::string DataField::defaultValue() const {
    RR_ASSERT(owner, "a field declared outside Describe has no class to make a default from");
    // The temporary component lives until the whole expression is done, so the text is finished
    // before it goes.
    return sceneFieldText(*this, *owner->create());
}

void DataField::remap(Component& c, const IdRemap& map) const {
    if (!holdsHandles(value)) return;
    auto fix = [&](void* p) { remapValue(value, p, map); };
    if (isArray) {
        for (size_t i = 0, n = size(c); i < n; ++i)
            fix(at(c, i));
    } else {
        fix(scalar(c));
    }
}

} // namespace rr
