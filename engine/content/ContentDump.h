#pragma once
#include <string>
#include <vector>

namespace engine {
class Asset;
class Component;
class GameObject;
} // namespace engine

namespace engine::content {

// Authored values written back as JSON text, the way files spell them: for diagnostics (the
// automation log, content-check) and for round trips.
class ContentDump {
public:
    // {"_openTime": 1.5, ...}: every authored field of the component's registered class, bases
    // first; references to scene objects as their paths. "{}" for an unregistered class.
    static std::string Fields(const Component& component, int indent = -1);
    static std::string Fields(const Asset& asset, int indent = -1);
    // A scene file ({"objects": [...]}) with these objects and everything below them; ids are made
    // from the names. References to objects outside the set are written as null, components of
    // unregistered classes are left out.
    static std::string Objects(const std::vector<GameObject*>& roots, int indent = 2);
};

} // namespace engine::content
