#pragma once
#include "engine/content/Reflect.h"

namespace engine {

// The registered type of a live object, for calling its methods by name (animation events).
// The answer is the most derived type in content::TypeRegistry whose fromObject accepts the object;
// it is cached per C++ class and recomputed when types are registered later. Main thread only.
class ReflectedTypes {
public:
    // Null when no registered type accepts the object.
    static const content::TypeInfo* Of(const Object& object);
};

} // namespace engine
