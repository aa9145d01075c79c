/*
 * Owns the shared list of static fields and redirects a component's entity and component
 * references through an id map.
 */
#include "platform/scene/describe.h"

namespace rr {

std::vector<StaticField>& staticFields() {
    static std::vector<StaticField> fields;
    return fields;
}

void DataField::remap(Component& c, const IdRemap& map) const {
    if (value.kind != ValueKind::Entity && value.kind != ValueKind::ComponentRef) return;
    auto fix = [&](void* p) {
        ObjectId id = value.getId(p);
        // Null references stay null and never reach the map.
        if (!id) return;
        ObjectId to = map(id);
        if (to != id) value.setRef(p, Object::resolve(to));
    };
    if (isArray) {
        for (size_t i = 0, n = size(c); i < n; ++i)
            fix(at(c, i));
    } else {
        fix(scalar(c));
    }
}

} // namespace rr
