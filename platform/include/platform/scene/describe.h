#pragma once
// The one declaration of a component class: its scene-data fields under their names and its
// bindable operations. A class writes
//
//     class GameController : public rr::ComponentOf<GameController> {
//         RR_COMPONENT(GameController)
//     public: ...
//     };
//     void GameController::describe(rr::Describe<GameController>& d) {
//         d.field("Zombies", &GameController::Zombies).nonEmpty();
//         d.op("CreateLeft", &GameController::CreateLeft);
//     }
//     RR_REGISTER_COMPONENT(GameController)
//
// The scene loader, button bindings, DelayedCalls and the dump all read this declaration.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/singleton.h"
#include "platform/core/type_info.h"
#include "platform/scene/curve.h"

namespace rr {

// What one value of a field is, as scene data writes it.
// Asset: a named asset (a sound clip, a texture) written as its name.
// Record: a plain struct of named values, written as a JSON object (see RecordDescribe below).
// ObjectRef: an entity ("/Path") or a component ("/Path:Type") alike.
enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vec3,
    Enum,
    Entity,
    ComponentRef,
    ObjectRef,
    Curve,
    Asset,
    Record
};

struct RecordMember;

struct ValueType {
    ValueType() = default;
    explicit ValueType(ValueKind k);
    ValueKind kind = ValueKind::Float;
    std::vector<std::string> enumNames; // Enum: names of the values 0, 1, 2, ...
    std::string refType;                // ComponentRef: the component class it must be
    std::string assetKind;              // Asset: what its name names ("sound clip", "texture")
    // Entity and ComponentRef: read and write the handle held at a value's address.
    std::function<ObjectId(const void*)> getId;
    std::function<bool(void*, Object*)> setRef; // false if the object is of the wrong kind
    std::function<bool(Object*)> accepts;       // whether a handle of this kind can hold it
    // Enum: read and write the value as an int.
    std::function<int(const void*)> getEnum;
    std::function<void(void*, int)> setEnum;
    // Asset: read and write the asset's name; setName returns an error text, empty if it was good.
    std::function<std::string(const void*)> getName;
    std::function<std::string(void*, const std::string&)> setName;
    // Record: its members in declaration order.
    std::vector<RecordMember> members;
};

// One member of a record: its name in scene data, its type, and its address inside a record.
struct RecordMember {
    std::string name;
    ValueType type;
    std::function<void*(void*)> at;
};

inline ValueType::ValueType(ValueKind k) : kind(k) {}

// A field of scene data: one value or an array of values, reached through its component.
struct DataField : FieldInfo {
    ValueType value;
    bool isArray = false;
    // The class that declared the field: its default-made component holds the field's default.
    const TypeInfo* owner = nullptr;
    std::function<void*(Component&)> scalar;
    std::function<size_t(const Component&)> size;
    std::function<void(Component&, size_t)> resize;
    std::function<void*(Component&, size_t)> at;

    void remap(Component& c, const IdRemap& map) const override;
    std::string typeName() const override;
    std::string defaultValue() const override;
};

// What scene data writes as one value of this type: "number", "vector3", "component Car", ...
std::string sceneTypeName(const ValueType& type);
// A value as scene data writes it, on one line: a record's members in their declared order, a
// number in the fewest digits that read back as the same float.
std::string sceneValueText(const ValueType& type, const void* value);
// A field's value in a component, as scene data writes it.
std::string sceneFieldText(const DataField& field, Component& component);

// How a C++ type is written in scene data.
template <class V, class = void> struct ValueTraits;

// A bool that can live in a std::vector (which packs plain bools into bits with no address).
struct Flag {
    bool on = false;
    Flag() = default;
    Flag(bool v) : on(v) {}
    operator bool() const { return on; }
};
template <> struct ValueTraits<Flag> {
    static ValueType type() { return ValueType(ValueKind::Bool); }
};

template <> struct ValueTraits<bool> {
    static ValueType type() { return ValueType(ValueKind::Bool); }
};
template <> struct ValueTraits<int32_t> {
    static ValueType type() { return ValueType(ValueKind::Int); }
};
template <> struct ValueTraits<float> {
    static ValueType type() { return ValueType(ValueKind::Float); }
};
template <> struct ValueTraits<std::string> {
    static ValueType type() { return ValueType(ValueKind::String); }
};
template <> struct ValueTraits<Vec3> {
    static ValueType type() { return ValueType(ValueKind::Vec3); }
};
template <> struct ValueTraits<Curve> {
    static ValueType type() { return ValueType(ValueKind::Curve); }
};

template <> struct ValueTraits<EntityRef> {
    static ValueType type() {
        ValueType t{ValueKind::Entity};
        t.getId = [](const void* p) { return static_cast<const EntityRef*>(p)->id(); };
        t.setRef = [](void* p, Object* o) {
            auto* e = dynamic_cast<Entity*>(o);
            if (o && !e) return false;
            *static_cast<EntityRef*>(p) = e;
            return true;
        };
        t.accepts = [](Object* o) { return dynamic_cast<Entity*>(o) != nullptr; };
        return t;
    }
};

// The declaration of a plain record (a struct that is not a component, edited inside a component's
// field). The struct declares
//
//     struct ActivateAndDeactivateMenu {
//         rr::EntityRef DeactivateMenu;
//         bool isDisable = false;
//         static void describe(rr::RecordDescribe<ActivateAndDeactivateMenu>& d) {
//             d.field("DeactivateMenu", &ActivateAndDeactivateMenu::DeactivateMenu);
//             d.field("isDisable", &ActivateAndDeactivateMenu::isDisable);
//         }
//     };
//
// and a component's field of that type (or a std::vector of it) is written as a JSON object whose
// keys are the member names; members left out keep the struct's defaults.
template <class R> class RecordDescribe {
  public:
    explicit RecordDescribe(std::vector<RecordMember>& members) : members_(members) {}
    template <class V> void field(const char* name, V R::*member) {
        members_.push_back({name, ValueTraits<V>::type(),
                            [member](void* p) -> void* { return &(static_cast<R*>(p)->*member); }});
    }

  private:
    std::vector<RecordMember>& members_;
};

template <class R>
concept DescribedRecord = requires(RecordDescribe<R>& d) {
    R::describe(d);
}
&&!std::is_base_of_v<Component, R>;

template <class R>
requires DescribedRecord<R>
struct ValueTraits<R, void> {
    static ValueType type() {
        ValueType t{ValueKind::Record};
        RecordDescribe<R> d(t.members);
        R::describe(d);
        return t;
    }
};

// A reference to an entity or to a component, whichever the scene data names.
template <> struct ValueTraits<Ref<Object>> {
    static ValueType type() {
        ValueType t{ValueKind::ObjectRef};
        t.refType = "entity or component";
        t.getId = [](const void* p) { return static_cast<const Ref<Object>*>(p)->id(); };
        t.setRef = [](void* p, Object* o) {
            *static_cast<Ref<Object>*>(p) = o;
            return true;
        };
        t.accepts = [](Object* o) { return o != nullptr; };
        return t;
    }
};

// The name a reference to a base class (Component, Collider, ...) gives in messages.
template <class T> std::string refTypeName() {
    if constexpr (std::is_same_v<T, Component>)
        return "Component";
    else
        return "component of the right kind";
}

template <class T> struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static ValueType type() {
        ValueType t{ValueKind::ComponentRef};
        if constexpr (requires { T::typeInfo(); })
            t.refType = T::typeInfo().name;
        else
            t.refType = refTypeName<T>();
        t.getId = [](const void* p) { return static_cast<const Ref<T>*>(p)->id(); };
        t.setRef = [](void* p, Object* o) {
            auto* c = dynamic_cast<T*>(o);
            if (o && !c) return false;
            *static_cast<Ref<T>*>(p) = c;
            return true;
        };
        t.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        return t;
    }
};

// A static field of a class, shown in the dump as "Class.field".
struct StaticField {
    std::string label;
    ValueType value;
    const void* address;
    // A static array: its length and the address of each entry.
    std::function<size_t()> size;
    std::function<const void*(size_t)> at;
};
// Every static field that a class registered, in registration order.
std::vector<StaticField>& staticFields();

template <class T> class Describe {
  public:
    class FieldBuilder {
      public:
        explicit FieldBuilder(DataField& f) : f_(f) {}
        // The scene data must give at least one entry.
        FieldBuilder& nonEmpty() {
            f_.nonEmpty = true;
            return *this;
        }

      private:
        DataField& f_;
    };

    explicit Describe(TypeInfo& info) : info_(info) {}

    template <class V> FieldBuilder field(const char* name, V T::*member) {
        auto f = std::make_unique<DataField>();
        f->name = name;
        if constexpr (isVector<V>::value) {
            using E = typename V::value_type;
            f->value = ValueTraits<E>::type();
            f->isArray = true;
            f->size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
            f->resize = [member](Component& c, size_t n) { (static_cast<T&>(c).*member).resize(n); };
            f->at = [member](Component& c, size_t i) -> void* { return &(static_cast<T&>(c).*member)[i]; };
        } else {
            f->value = ValueTraits<V>::type();
            f->scalar = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        }
        return add(std::move(f));
    }

    // An enumeration field; `names` are the names of the values 0, 1, 2, ... in order.
    template <class E>
    FieldBuilder enumField(const char* name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E>);
        auto f = std::make_unique<DataField>();
        f->name = name;
        f->value = enumType<E>(std::move(names));
        f->scalar = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        return add(std::move(f));
    }

    // A static field of the class: shown in the dump, and put back to the value it holds now when a
    // new engine starts a run. A constant one is only shown.
    template <class V> void staticField(const char* name, V* address) {
        using Plain = std::remove_const_t<V>;
        if constexpr (isVector<Plain>::value) {
            staticFields().push_back({info_.name + "." + name,
                                      ValueTraits<typename Plain::value_type>::type(), address,
                                      [address] { return address->size(); },
                                      [address](size_t i) -> const void* { return &(*address)[i]; }});
        } else {
            staticFields().push_back({info_.name + "." + name, ValueTraits<Plain>::type(), address, {}, {}});
        }
        if constexpr (!std::is_const_v<V>) TypeRegistry::instance().addStatic(address);
    }
    template <class E> void staticEnum(const char* name, E* address, std::vector<std::string> names) {
        staticFields().push_back({info_.name + "." + name, enumType<E>(std::move(names)), address, {}, {}});
        TypeRegistry::instance().addStatic(address);
    }
    // A scene singleton, shown in the dump as the path of the instance's entity.
    template <class C> void singleton(const char* name, Singleton<C>* s) {
        ValueType t{ValueKind::Entity};
        t.getId = [](const void* p) {
            C* c = static_cast<const Singleton<C>*>(p)->get();
            return c ? c->entity().id() : ObjectId{};
        };
        staticFields().push_back({info_.name + "." + name, t, s, {}, {}});
        TypeRegistry::instance().addStatic(s);
    }
    // A static the dump does not show (a notification, a value of no scene-data kind), put back to
    // the value it holds now when a new engine starts a run, as the static fields are.
    template <class V> void staticState(V* address) { TypeRegistry::instance().addStatic(address); }

    void op(const char* name, void (T::*fn)()) {
        info_.ops.push_back(
            {name, false, [fn](Component& c, std::string_view) { (static_cast<T&>(c).*fn)(); }});
    }
    void op(const char* name, void (T::*fn)(const std::string&)) {
        info_.ops.push_back({name, true, [fn](Component& c, std::string_view a) {
                                 (static_cast<T&>(c).*fn)(std::string(a));
                             }});
    }

  private:
    template <class V> struct isVector : std::false_type {};
    template <class E, class A> struct isVector<std::vector<E, A>> : std::true_type {};

    template <class E> static ValueType enumType(std::vector<std::string> names) {
        ValueType t{ValueKind::Enum};
        t.enumNames = std::move(names);
        t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
        t.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
        return t;
    }

    FieldBuilder add(std::unique_ptr<DataField> f) {
        f->owner = &info_;
        DataField& ref = *f;
        info_.fields.push_back(std::move(f));
        return FieldBuilder(ref);
    }

    TypeInfo& info_;
};

// Builds and registers the TypeInfo of T from its declaration.
template <class T> const TypeInfo& describeType(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::make_unique<T>(); };
    TypeInfo* raw = info.get();
    const TypeInfo& registered = TypeRegistry::instance().add(std::move(info));
    if (&registered == raw) {
        Describe<T> d(*raw);
        T::describe(d);
    }
    return registered;
}

} // namespace rr

// Inside the class body: declares the class's TypeInfo and its describe().
#define RR_COMPONENT(T)                                                                                      \
  public:                                                                                                    \
    static const ::rr::TypeInfo& typeInfo() {                                                                \
        static const ::rr::TypeInfo& info = ::rr::describeType<T>(#T);                                       \
        return info;                                                                                         \
    }                                                                                                        \
    static void describe(::rr::Describe<T>& d);                                                              \
                                                                                                             \
  private:

// In the class's .cpp: registers the class by name before main() runs.
#define RR_REGISTER_COMPONENT(T)                                                                             \
    namespace {                                                                                              \
    [[maybe_unused]] const ::rr::TypeInfo& rrRegistered##T = T::typeInfo();                                  \
    }
