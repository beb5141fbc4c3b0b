/*
 * Builds and searches the descriptions through which content reaches C++ fields and methods by
 * name. Each class has one TypeInfo in a function-local static, linked to its base, so lookups
 * walk from the class to the root and types compare by address. The registry finds descriptions by
 * name or by live instance. Authored calls cast their target to the class declaring the method,
 * then invoke the stored member pointer on it.
 */
#include "engine/content/Reflect.h"
#include "engine/content/AuthoredEvent.h"

namespace engine::content {

// A class's own fields are searched before its base's, so a redeclared name hides the base field.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// declaredBy is written only on a hit. The method's wrapper casts self to that class, which may be
// a base of this one.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, const TypeInfo** declaredBy) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) {
                if (declaredBy) *declaredBy = t;
                return &m;
            }
    return nullptr;
}

// Appends without clearing out. A name declared in both base and derived class is listed twice,
// unlike in FindField.
void TypeInfo::AllFields(std::vector<std::pair<const TypeInfo*, const FieldInfo*>>& out) const {
    if (base) base->AllFields(out);
    for (const FieldInfo& f : fields) out.emplace_back(this, &f);
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

namespace detail {
void AddField(TypeInfo& info, std::string_view name, const ValueDesc* desc, const void* member, size_t size,
              void* (*access)(const unsigned char*, void*)) {
    // A later emplace_back can move the fields, so pointers to them hold only once the class is
    // fully declared.
    FieldInfo& f = info.fields.emplace_back();
    f.name = name;
    f.desc = desc;
    // The member pointer may be smaller than the buffer, so only size bytes are copied; access
    // must read them back as the same pointer type.
    std::memcpy(f.member, member, size);
    f.access = access;
}

void AddMethod(TypeInfo& info, std::string_view name, CallArgument::Kind kind, const void* method, size_t size,
               void (*call)(const unsigned char*, void*, const CallArgument&)) {
    MethodInfo& m = info.methods.emplace_back();
    m.name = name;
    m.argument = kind;
    std::memcpy(m.method, method, size);
    m.call = call;
}
} // namespace detail

// Kept apart from the description DescOf shares between template fields, as setting deferred there
// would change them all.
const ValueDesc* DeferredTemplateDesc() {
    static const ValueDesc desc = [] {
        ValueDesc d = ValueTraits<std::shared_ptr<const Template>>::Make();
        d.deferred = true;
        return d;
    }();
    return &desc;
}

namespace {
TypeInfo MakeRoot(const char* name, TypeRole role, const TypeInfo* base) {
    TypeInfo t;
    t.name = name;
    t.role = role;
    t.base = base;
    return t;
}
} // namespace

template <>
const TypeInfo* TypeOf<Object>() {
    static const TypeInfo info = [] {
        TypeInfo t = MakeRoot("Object", TypeRole::Object, nullptr);
        t.cppType = &typeid(Object);
        t.fromObject = [](Object* o) -> void* { return o; };
        return t;
    }();
    return &info;
}

template <>
const TypeInfo* TypeOf<Component>() {
    static const TypeInfo info = [] {
        TypeInfo t = MakeRoot("Component", TypeRole::Component, TypeOf<Object>());
        t.cppType = &typeid(Component);
        t.fromObject = [](Object* o) -> void* { return dynamic_cast<Component*>(o); };
        TypeBuilder<Component> r(t);
        r.Method("StopAllCoroutines", &Component::StopAllCoroutines);
        r.Method("SetEnabled", &Component::SetEnabled);
        return t;
    }();
    return &info;
}

template <>
const TypeInfo* TypeOf<GameObject>() {
    static const TypeInfo info = [] {
        TypeInfo t = MakeRoot("GameObject", TypeRole::Object, TypeOf<Object>());
        t.cppType = &typeid(GameObject);
        t.fromObject = [](Object* o) -> void* { return dynamic_cast<GameObject*>(o); };
        TypeBuilder<GameObject> r(t);
        r.Method("SetActive", &GameObject::SetActive);
        return t;
    }();
    return &info;
}

template <>
const TypeInfo* TypeOf<Transform>() {
    static const TypeInfo info = [] {
        TypeInfo t = MakeRoot("Transform", TypeRole::Component, TypeOf<Component>());
        t.cppType = &typeid(Transform);
        t.fromObject = [](Object* o) -> void* { return dynamic_cast<Transform*>(o); };
        return t;
    }();
    return &info;
}

template <>
const TypeInfo* TypeOf<Asset>() {
    static const TypeInfo info = [] {
        TypeInfo t = MakeRoot("Asset", TypeRole::Asset, nullptr);
        t.cppType = &typeid(Asset);
        t.fromAsset = [](Asset* a) -> void* { return a; };
        t.fromConstAsset = [](const Asset* a) -> void* { return const_cast<Asset*>(a); };
        return t;
    }();
    return &info;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeInfo* type) {
    for (const TypeInfo* t : types_)
        if (t == type) return;
    // A class whose name is already taken is still listed here, so lookup by instance finds it.
    // The name keys are views into type->name, so the TypeInfo must outlive its entry.
    types_.push_back(type);
    byName_.emplace(type->name, type); // the first class registered under a name keeps it
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

namespace {
// Exact class first; otherwise the registered class deepest in the tree that the instance is one of.
template <class Cast>
const TypeInfo* MostDerived(const std::vector<const TypeInfo*>& types, const std::type_info& exact, Cast cast) {
    for (const TypeInfo* t : types)
        if (t->cppType && *t->cppType == exact) return t;
    // A candidate replaces best only if it descends from it. For an unregistered subclass of Door,
    // with Component and Door registered, best goes from Component to Door; in the other order
    // Door stays, as Component is not a Door.
    const TypeInfo* best = nullptr;
    for (const TypeInfo* t : types)
        if (cast(t) && (!best || t->IsA(best))) best = t;
    return best;
}
} // namespace

const TypeInfo* TypeRegistry::TypeOfInstance(const Object& object) const {
    // fromObject takes a mutable pointer, but here its result is only tested for null.
    Object* o = const_cast<Object*>(&object);
    return MostDerived(types_, typeid(object), [o](const TypeInfo* t) { return t->fromObject && t->fromObject(o); });
}

const TypeInfo* TypeRegistry::TypeOfInstance(const Asset& asset) const {
    return MostDerived(types_, typeid(asset),
                       [&asset](const TypeInfo* t) { return t->fromConstAsset && t->fromConstAsset(&asset); });
}

void AuthoredCalls::InvokeCalls() const {
    // By index: a call may wire more calls; those run from the next raise on.
    const size_t n = calls.size();
    for (size_t i = 0; i < n; ++i) {
        const AuthoredCall& call = calls[i];
        Object* target = call.target.get();
        if (!target || !call.method || !call.declaringType) continue;
        // The wrapper static_casts self from void*, so it must point to the declaring class's part
        // of the object, whose address can differ under multiple inheritance. A target of another
        // class gives null and is skipped.
        void* self = call.declaringType->fromObject ? call.declaringType->fromObject(target) : nullptr;
        if (self) call.method->invoke(self, call.argument);
    }
}

} // namespace engine::content
