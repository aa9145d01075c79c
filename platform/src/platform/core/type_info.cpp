/*
 * Holds the process-wide list of types and looks up types, operations and fields by name with
 * linear searches that return null when nothing matches.
 */
#include "platform/core/type_info.h"

namespace rr {

const OpInfo* TypeInfo::findOp(std::string_view op) const {
    for (const auto& o : ops)
        if (o.name == op) return &o;
    return nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view field) const {
    for (const auto& f : fields)
        if (f->name == field) return f.get();
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> type) {
    // The first registration of a name wins and the new one is discarded. Returned references
    // survive later additions, because the vector moves the owning pointers and not the types.
    if (const TypeInfo* existing = find(type->name)) return *existing;
    types_.push_back(std::move(type));
    return *types_.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_)
        out.push_back(t.get());
    return out;
}

std::function<void()> TypeRegistry::resetStatics() const {
    std::vector<std::function<void()>> kept;
    kept.reserve(statics_.size());
    for (const auto& s : statics_) {
        // Saved before the reset, which would otherwise lose the value. The returned function owns
        // the saved values and puts them back when called.
        kept.push_back(s.keep());
        s.reset();
    }
    return [kept = std::move(kept)] {
        for (const auto& bringBack : kept)
            bringBack();
    };
}

} // namespace rr
