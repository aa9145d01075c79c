#include "platform/scene/describe.h"

namespace rr {

std::vector<StaticField>& staticFields() {
    static std::vector<StaticField> fields;
    return fields;
}

namespace {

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
    if (!id) return;
    ObjectId to = map(id);
    if (to != id) t.setRef(p, Object::resolve(to));
}

} // namespace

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
