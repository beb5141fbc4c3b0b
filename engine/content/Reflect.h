#pragma once
// Authored fields and callable methods, declared once in each class next to its fields.
//
//   class Door : public engine::Component {
//   public:
//       float _openTime = 1;
//       engine::Ref<engine::Animator> _animator;
//       void Open();
//       STRIKE_REFLECT(Door, engine::Component) {
//           r.Field("_openTime", &Door::_openTime);
//           r.Field("_animator", &Door::_animator);
//           r.Method("Open", &Door::Open);
//       }
//   };
//   and once, in the module's type list: registry.Register<Door>();
//
// Plain nested records use STRIKE_RECORD(Name) { r.Field(...); }, enumerations STRIKE_ENUM.
// The declarations compile inside the class, so the types of reflected fields (referenced components,
// assets, records) must be complete there: include their headers, a forward declaration is not enough.
// These are plain descriptions (no file format here): the content loader reads files through them,
// diagnostics dump fields through them.
#include "engine/content/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#define STRIKE_REFLECT(Type, Base)                    \
    using ReflectBase = Base;                         \
    static constexpr const char* ReflectName = #Type; \
    static void Reflect([[maybe_unused]] ::engine::content::TypeBuilder<Type>& r)

#define STRIKE_RECORD(Type) STRIKE_REFLECT(Type, void)

// At namespace scope of the enum: STRIKE_ENUM(game::UIViewType, {"soldier", 0}, {"codePanel", 1})
#define STRIKE_ENUM(Enum, ...)                                                   \
    template <>                                                                  \
    struct engine::content::EnumNames<Enum> {                                    \
        static constexpr ::engine::content::EnumEntry entries[] = {__VA_ARGS__}; \
    }

namespace engine::content {

struct TypeInfo;

// The shape of one authored value.
// clang-format off
enum class ValueKind : uint8_t {
    Bool, Int32, UInt32, Float, String, Char,
    Enum,        // by member name, or by its number
    Vector2, Vector3, Vector3Int, Quaternion, Color, Rect, Curve,
    Array,       // std::vector<X> (any length) or std::array<X, N> (exactly N)
    Optional,    // std::optional<X>
    Record,      // a nested plain struct declared with STRIKE_RECORD
    ObjectRef,   // Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>: an object of the same file
    AssetRef,    // const SomeAsset*: an entry of the asset database, by path
    TemplateRef, // std::shared_ptr<const Template>: a template file, by path
    Event,       // AuthoredEvent<...>: an ordered list of authored calls
};
// clang-format on

struct EnumEntry {
    const char* name;
    int32_t value;
};

template <class E>
struct EnumNames; // specialised by STRIKE_ENUM

class AuthoredCalls;

namespace detail {
// The reflected class of a reference target when it is known without an instance (GameObject,
// Transform, Component, or a class declaring its own STRIKE_REFLECT); null otherwise.
template <class T>
constexpr auto StaticTypeOf() -> const TypeInfo* (*)();
} // namespace detail

// Everything the loader needs to read, write or walk one value, without knowing its C++ type.
struct ValueDesc {
    ValueKind kind{};
    std::string typeName; // for messages: "float", "Vector3", "Ref<Animator>", "list of int"

    // Enum
    std::span<const EnumEntry> enumEntries;
    void (*setEnum)(void*, int32_t) = nullptr;
    int32_t (*getEnum)(const void*) = nullptr;

    // Array / Optional
    const ValueDesc* element = nullptr;
    size_t fixedCount = 0; // std::array length; 0 for vectors and optionals
    size_t (*count)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr; // optional: 0 resets, 1 emplaces
    void* (*at)(void*, size_t) = nullptr;
    const void* (*atConst)(const void*, size_t) = nullptr;

    // Record
    const TypeInfo* (*record)() = nullptr;

    // ObjectRef: the loader offers the referenced game object itself (wantsGameObject) or each of its
    // components in order until one is accepted.
    bool wantsGameObject = false;
    bool (*accepts)(Object*) = nullptr;
    void (*setObject)(void*, Object*) = nullptr;
    Object* (*getObject)(const void*) = nullptr;

    // AssetRef
    bool (*acceptsAsset)(const Asset*) = nullptr;
    void (*setAsset)(void*, const Asset*) = nullptr;
    const Asset* (*getAsset)(const void*) = nullptr;

    // TemplateRef; deferred: only the file's presence is checked on load, its objects are read when
    // the template is first built or loaded by path.
    bool deferred = false;
    void (*setTemplate)(void*, std::shared_ptr<const Template>) = nullptr;
    const Template* (*getTemplate)(const void*) = nullptr;

    // Event
    AuthoredCalls* (*calls)(void*) = nullptr;

    // ObjectRef: the referenced class when known statically, so files can be checked before any
    // object exists; null when only `accepts` can tell.
    const TypeInfo* (*objectType)() = nullptr;
};

// One authored field: its name in files and where it lives in an instance of its declaring class.
struct FieldInfo {
    std::string name;
    const ValueDesc* desc = nullptr;
    // Where the field lives in self, an instance of the declaring class.
    void* address(void* self) const { return access(member, self); }
    const void* addressConst(const void* self) const { return access(member, const_cast<void*>(self)); }

    // The member pointer, kept as bytes so that one plain function per field type reads it: a
    // type-erased callable per field made every module's type list slow to compile.
    void* (*access)(const unsigned char* member, void* self) = nullptr;
    alignas(void*) unsigned char member[sizeof(void*)]{};
};

// Constant argument of an authored call.
struct CallArgument {
    enum class Kind : uint8_t { None, Bool, Int, Float, String, Object } kind = Kind::None;
    bool b = false;
    int32_t i = 0;
    float f = 0;
    std::string s;
    Ref<Object> object;
};

// A method callable by name from content (authored calls, animation events).
struct MethodInfo {
    std::string name;
    CallArgument::Kind argument = CallArgument::Kind::None;
    // Calls the method on self, an instance of the declaring class.
    void invoke(void* self, const CallArgument& argument) const { call(method, self, argument); }
    void (*call)(const unsigned char* method, void* self, const CallArgument& argument) = nullptr;
    alignas(void*) unsigned char method[2 * sizeof(void*)]{}; // the member function pointer, as bytes

    // Object arguments: what the method takes (checked like an object reference field).
    const TypeInfo* (*argumentType)() = nullptr;
    bool (*acceptsObject)(Object*) = nullptr;
};

enum class TypeRole : uint8_t { Record, Object, Component, Asset };

// A reflected class: its own fields and methods, its base, and how to make one.
struct TypeInfo {
    std::string name;
    TypeRole role = TypeRole::Record;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    Component* (*addComponent)(GameObject&) = nullptr; // null for abstract classes
    std::unique_ptr<Asset> (*createAsset)() = nullptr;
    void* (*fromObject)(Object*) = nullptr; // null when o is not one
    void* (*fromAsset)(Asset*) = nullptr;
    void* (*fromConstAsset)(const Asset*) = nullptr;
    const std::type_info* cppType = nullptr; // the exact C++ class, to find the type of an instance

    const FieldInfo* FindField(std::string_view name) const;
    // The method and the class that declares it (to cast the target).
    const MethodInfo* FindMethod(std::string_view name, const TypeInfo** declaredBy = nullptr) const;
    // Every field with its declaring class, bases first.
    void AllFields(std::vector<std::pair<const TypeInfo*, const FieldInfo*>>& out) const;
    bool IsA(const TypeInfo* other) const;
};

namespace detail {
// A member pointer back from the bytes it was kept in.
template <class P>
P MemberFrom(const unsigned char* bytes) {
    P p;
    std::memcpy(&p, bytes, sizeof p);
    return p;
}
// The type-independent part of declaring a field or a method, compiled once.
void AddField(TypeInfo& info, std::string_view name, const ValueDesc* desc, const void* member, size_t size,
              void* (*access)(const unsigned char*, void*));
void AddMethod(TypeInfo& info, std::string_view name, CallArgument::Kind kind, const void* method, size_t size,
               void (*call)(const unsigned char*, void*, const CallArgument&));
} // namespace detail

template <class T>
struct ValueTraits; // describes a field type; unsupported types do not compile

template <class T>
const ValueDesc* DescOf() {
    static const ValueDesc desc = ValueTraits<T>::Make();
    return &desc;
}

template <class T>
const TypeInfo* TypeOf();

// The description of a template reference whose file is read when first needed.
const ValueDesc* DeferredTemplateDesc();

// Collects the declarations of class T.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    void Field(std::string_view name, M T::*member) {
        static_assert(sizeof(member) <= sizeof(FieldInfo::member));
        detail::AddField(info_, name, DescOf<M>(), &member, sizeof member,
                         [](const unsigned char* m, void* self) -> void* {
                             return &(static_cast<T*>(self)->*detail::MemberFrom<M T::*>(m));
                         });
    }

    // A template reference read only when the template is first built: for an object that loads
    // where the template's own classes may be unknown (a kit's weapon naming the game's bullet).
    void DeferredTemplate(std::string_view name, std::shared_ptr<const Template> T::*member) {
        Field(name, member);
        info_.fields.back().desc = DeferredTemplateDesc();
    }

    template <class R>
    void Method(std::string_view name, R (T::*method)()) {
        Add(name, CallArgument::Kind::None, method, [](const unsigned char* m, void* self, const CallArgument&) {
            (static_cast<T*>(self)->*detail::MemberFrom<R (T::*)()>(m))();
        });
    }
    template <class R>
    void Method(std::string_view name, R (T::*method)(bool)) {
        Add(name, CallArgument::Kind::Bool, method, [](const unsigned char* m, void* self, const CallArgument& a) {
            (static_cast<T*>(self)->*detail::MemberFrom<R (T::*)(bool)>(m))(a.b);
        });
    }
    template <class R>
    void Method(std::string_view name, R (T::*method)(int)) {
        Add(name, CallArgument::Kind::Int, method, [](const unsigned char* m, void* self, const CallArgument& a) {
            (static_cast<T*>(self)->*detail::MemberFrom<R (T::*)(int)>(m))(a.i);
        });
    }
    template <class R>
    void Method(std::string_view name, R (T::*method)(float)) {
        Add(name, CallArgument::Kind::Float, method, [](const unsigned char* m, void* self, const CallArgument& a) {
            (static_cast<T*>(self)->*detail::MemberFrom<R (T::*)(float)>(m))(a.f);
        });
    }
    template <class R>
    void Method(std::string_view name, R (T::*method)(const std::string&)) {
        Add(name, CallArgument::Kind::String, method, [](const unsigned char* m, void* self, const CallArgument& a) {
            (static_cast<T*>(self)->*detail::MemberFrom<R (T::*)(const std::string&)>(m))(a.s);
        });
    }
    template <class R, class O>
    requires std::is_base_of_v<Object, O>
    void Method(std::string_view name, R (T::*method)(O*)) {
        Add(name, CallArgument::Kind::Object, method, [](const unsigned char* m, void* self, const CallArgument& a) {
            (static_cast<T*>(self)->*detail::MemberFrom<R (T::*)(O*)>(m))(dynamic_cast<O*>(a.object.get()));
        });
        info_.methods.back().argumentType = detail::StaticTypeOf<O>();
        info_.methods.back().acceptsObject = [](Object* o) { return dynamic_cast<O*>(o) != nullptr; };
    }

private:
    template <class P>
    void Add(std::string_view name, CallArgument::Kind kind, P method,
             void (*call)(const unsigned char*, void*, const CallArgument&)) {
        static_assert(sizeof(method) <= sizeof(MethodInfo::method));
        detail::AddMethod(info_, name, kind, &method, sizeof method, call);
    }
    TypeInfo& info_;
};

// Roots of the class trees; GameObject carries the methods content may call on objects (SetActive).
template <>
const TypeInfo* TypeOf<Object>();
template <>
const TypeInfo* TypeOf<Component>();
template <>
const TypeInfo* TypeOf<GameObject>();
template <>
const TypeInfo* TypeOf<Transform>();
template <>
const TypeInfo* TypeOf<Asset>();

template <class T>
const TypeInfo* TypeOf() {
    static const TypeInfo info = [] {
        TypeInfo ti;
        ti.name = T::ReflectName;
        ti.cppType = &typeid(T);
        using B = typename T::ReflectBase;
        if constexpr (!std::is_void_v<B>) ti.base = TypeOf<B>();
        if constexpr (std::is_base_of_v<Component, T>) {
            ti.role = TypeRole::Component;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                ti.addComponent = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
            ti.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            ti.role = TypeRole::Asset;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                ti.createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
            ti.fromAsset = [](Asset* a) -> void* { return dynamic_cast<T*>(a); };
            ti.fromConstAsset = [](const Asset* a) -> void* { return const_cast<T*>(dynamic_cast<const T*>(a)); };
        }
        TypeBuilder<T> builder(ti);
        T::Reflect(builder);
        return ti;
    }();
    return &info;
}

// Type names to TypeInfo, for components and assets named in files.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    template <class T>
    void Register() {
        Add(TypeOf<T>());
    }
    void Add(const TypeInfo* type);
    const TypeInfo* Find(std::string_view name) const;
    const std::vector<const TypeInfo*>& all() const { return types_; }
    // The registered class of a live component or a loaded asset: its exact class, else the most
    // derived registered class it is one of; null when none fits.
    const TypeInfo* TypeOfInstance(const Object& object) const;
    const TypeInfo* TypeOfInstance(const Asset& asset) const;

private:
    std::vector<const TypeInfo*> types_;
    std::unordered_map<std::string_view, const TypeInfo*> byName_; // views of the infos' own names
};

// ---- value descriptions -----------------------------------------------------------------------

namespace detail {
inline ValueDesc Plain(ValueKind kind, const char* name) {
    ValueDesc d;
    d.kind = kind;
    d.typeName = name;
    return d;
}
template <class T>
concept Reflected = requires {
    T::ReflectName;
    &T::Reflect;
};
// T declares STRIKE_REFLECT itself (not only through a base).
template <class T>
concept OwnReflect = requires {
    { &T::Reflect } -> std::same_as<void (*)(TypeBuilder<T>&)>;
};
template <class T>
constexpr auto StaticTypeOf() -> const TypeInfo* (*)() {
    if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, GameObject> || std::is_same_v<T, Component> ||
                  std::is_same_v<T, Transform>)
        return &TypeOf<T>;
    else if constexpr (OwnReflect<T>) return &TypeOf<T>;
    else return nullptr;
}
} // namespace detail

template <>
struct ValueTraits<bool> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Bool, "bool"); }
};
template <>
struct ValueTraits<int32_t> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Int32, "int"); }
};
template <>
struct ValueTraits<uint32_t> {
    static ValueDesc Make() { return detail::Plain(ValueKind::UInt32, "uint"); }
};
template <>
struct ValueTraits<float> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Float, "float"); }
};
template <>
struct ValueTraits<std::string> {
    static ValueDesc Make() { return detail::Plain(ValueKind::String, "string"); }
};
template <>
struct ValueTraits<char> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Char, "char"); }
};
template <>
struct ValueTraits<Vector2> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Vector2, "Vector2"); }
};
template <>
struct ValueTraits<Vector3> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Vector3, "Vector3"); }
};
template <>
struct ValueTraits<Vector3Int> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Vector3Int, "Vector3Int"); }
};
template <>
struct ValueTraits<Quaternion> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Quaternion, "Quaternion"); }
};
template <>
struct ValueTraits<Color> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Color, "Color"); }
};
template <>
struct ValueTraits<Rect> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Rect, "Rect"); }
};
template <>
struct ValueTraits<AnimationCurve> {
    static ValueDesc Make() { return detail::Plain(ValueKind::Curve, "AnimationCurve"); }
};

template <class E>
requires std::is_enum_v<E>
struct ValueTraits<E> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::Enum, "enum");
        d.enumEntries = std::span<const EnumEntry>(EnumNames<E>::entries);
        d.setEnum = [](void* v, int32_t x) { *static_cast<E*>(v) = static_cast<E>(x); };
        d.getEnum = [](const void* v) { return static_cast<int32_t>(*static_cast<const E*>(v)); };
        return d;
    }
};

template <class X>
struct ValueTraits<std::vector<X>> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::Array, "list");
        d.element = DescOf<X>();
        d.typeName = "list of " + d.element->typeName;
        d.count = [](const void* c) { return static_cast<const std::vector<X>*>(c)->size(); };
        d.resize = [](void* c, size_t n) { static_cast<std::vector<X>*>(c)->resize(n); };
        d.at = [](void* c, size_t i) -> void* { return &(*static_cast<std::vector<X>*>(c))[i]; };
        d.atConst = [](const void* c, size_t i) -> const void* { return &(*static_cast<const std::vector<X>*>(c))[i]; };
        return d;
    }
};

template <class X, size_t N>
struct ValueTraits<std::array<X, N>> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::Array, "array");
        d.element = DescOf<X>();
        d.fixedCount = N;
        d.typeName = "array of " + std::to_string(N) + " " + d.element->typeName;
        d.count = [](const void*) { return N; };
        d.resize = [](void*, size_t) {};
        d.at = [](void* c, size_t i) -> void* { return &(*static_cast<std::array<X, N>*>(c))[i]; };
        d.atConst = [](const void* c, size_t i) -> const void* {
            return &(*static_cast<const std::array<X, N>*>(c))[i];
        };
        return d;
    }
};

template <class X>
struct ValueTraits<std::optional<X>> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::Optional, "optional");
        d.element = DescOf<X>();
        d.typeName = "optional " + d.element->typeName;
        d.count = [](const void* c) -> size_t { return static_cast<const std::optional<X>*>(c)->has_value() ? 1 : 0; };
        d.resize = [](void* c, size_t n) {
            auto* o = static_cast<std::optional<X>*>(c);
            if (n == 0) o->reset();
            else if (!o->has_value()) o->emplace();
        };
        d.at = [](void* c, size_t) -> void* { return &**static_cast<std::optional<X>*>(c); };
        d.atConst = [](const void* c, size_t) -> const void* { return &**static_cast<const std::optional<X>*>(c); };
        return d;
    }
};

template <class R>
requires detail::Reflected<R>
struct ValueTraits<R> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::Record, R::ReflectName);
        d.record = &TypeOf<R>;
        return d;
    }
};

template <class T>
requires std::is_base_of_v<Object, T>
struct ValueTraits<Ref<T>> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::ObjectRef, "reference");
        if constexpr (std::is_same_v<T, GameObject>) {
            d.typeName = "Ref<GameObject>";
            d.wantsGameObject = true;
        } else if constexpr (std::is_same_v<T, Transform>) {
            d.typeName = "Ref<Transform>";
        } else if constexpr (detail::Reflected<T>) {
            d.typeName = std::string("Ref<") + T::ReflectName + ">";
        } else {
            d.typeName = "Ref<component>";
        }
        d.objectType = detail::StaticTypeOf<T>();
        d.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        d.setObject = [](void* r, Object* o) { *static_cast<Ref<T>*>(r) = dynamic_cast<T*>(o); };
        d.getObject = [](const void* r) -> Object* { return static_cast<const Ref<T>*>(r)->get(); };
        return d;
    }
};

template <class T>
requires std::is_base_of_v<Asset, T>
struct ValueTraits<const T*> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::AssetRef, "asset");
        if constexpr (detail::Reflected<T>) d.typeName = std::string("asset ") + T::ReflectName;
        d.acceptsAsset = [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; };
        d.setAsset = [](void* r, const Asset* a) { *static_cast<const T**>(r) = dynamic_cast<const T*>(a); };
        d.getAsset = [](const void* r) -> const Asset* { return *static_cast<const T* const*>(r); };
        return d;
    }
};

template <>
struct ValueTraits<std::shared_ptr<const Template>> {
    static ValueDesc Make() {
        ValueDesc d = detail::Plain(ValueKind::TemplateRef, "template");
        d.setTemplate = [](void* r, std::shared_ptr<const Template> t) {
            *static_cast<std::shared_ptr<const Template>*>(r) = std::move(t);
        };
        d.getTemplate = [](const void* r) { return static_cast<const std::shared_ptr<const Template>*>(r)->get(); };
        return d;
    }
};

} // namespace engine::content
