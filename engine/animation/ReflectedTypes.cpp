#include "engine/animation/ReflectedTypes.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
struct Cache {
    std::unordered_map<std::type_index, const content::TypeInfo*> byClass;
    size_t registeredCount = 0; // registry size the entries were computed against
};
} // namespace

const content::TypeInfo* ReflectedTypes::Of(const Object& object) {
    static Cache cache;
    const auto& all = content::TypeRegistry::Get().all();
    if (cache.registeredCount != all.size()) {
        cache.byClass.clear();
        cache.registeredCount = all.size();
    }
    const std::type_index key(typeid(object));
    if (auto it = cache.byClass.find(key); it != cache.byClass.end()) return it->second;

    Object* o = const_cast<Object*>(&object);
    const content::TypeInfo* best = nullptr;
    for (const content::TypeInfo* t : all) {
        if (!t->fromObject || !t->fromObject(o)) continue;
        // A later match that derives from the best so far is more specific.
        if (!best || t->IsA(best)) best = t;
    }
    cache.byClass.emplace(key, best);
    return best;
}

} // namespace engine
