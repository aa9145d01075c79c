#pragma once
// What the platform knows of a component class: its name, how to make one, its scene-data fields
// and its bindable operations. Each class declares these once (see scene/describe.h); the scene
// loader, button bindings, delayed calls, triggers and the dump all read that one declaration.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace rr {

class Component;

// Maps an id inside a template being cloned to the id of its copy (others map to themselves).
using IdRemap = std::function<ObjectId(ObjectId)>;

struct FieldInfo {
    std::string name;
    // The scene data must give this array at least one entry.
    bool nonEmpty = false;
    virtual ~FieldInfo() = default;
    // What scene data writes as the field's value ("number", "array of entity", ...).
    virtual std::string typeName() const = 0;
    // The value a default-made component holds, written as scene data would write it (JSON).
    virtual std::string defaultValue() const = 0;
    // Rewrites the handles this field holds after its component was copied out of a template.
    virtual void remap(Component&, const IdRemap&) const {}
};

struct OpInfo {
    std::string name;
    // True when the operation takes the fixed string argument of its binding (a button's name).
    bool takesString = false;
    std::function<void(Component&, std::string_view)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<OpInfo> ops;

    const OpInfo* findOp(std::string_view op) const;
    const FieldInfo* findField(std::string_view field) const;
};

// A static of a component class that a run changes (a choice carried from one scene to the next, a
// scene singleton, a notification's handlers): how to put it back as the program started it, and
// how to keep the value it has now and bring it back later.
struct StaticState {
    std::function<void()> reset;
    std::function<std::function<void()>()> keep;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();
    // Takes ownership; a second registration of the same name replaces nothing and is ignored.
    const TypeInfo& add(std::unique_ptr<TypeInfo> type);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

    // Registers the static at `address`; the value it holds now is its starting value.
    template <class V> void addStatic(V* address) {
        statics_.push_back(
            {[address, start = *address] { *address = start; },
             [address] { return std::function<void()>([address, kept = *address] { *address = kept; }); }});
    }
    // Puts every registered static back to its starting value (a new engine's run starts as the
    // program did); returns what brings back the values they had before.
    std::function<void()> resetStatics() const;

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<StaticState> statics_;
};

} // namespace rr
