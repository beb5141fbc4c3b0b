/*
 * Writes live components, assets and object trees back as JSON text. The Fields overloads look up
 * the registered type and let a ValueWriter write its fields. Objects works in three passes: it
 * flattens the trees, gives each object a unique id, then writes the objects. The ids must be
 * complete before the first component is written, because a reference may point to an object later
 * in the list.
 */
#include "engine/content/ContentDump.h"

#include "engine/content/JsonValue.h"
#include "engine/content/Reflect.h"
#include "engine/content/detail/ValueCodec.h"
#include "engine/core/GameObject.h"

#include <unordered_map>
#include <unordered_set>

namespace engine::content {

namespace {
// Vector3 as files write it.
JsonValue Vec(Vector3 v) { return detail::ValueWriter{}.Write(*DescOf<Vector3>(), &v); }
} // namespace

std::string ContentDump::Fields(const Component& component, int indent) {
    const TypeInfo* type = TypeRegistry::Get().TypeOfInstance(component);
    if (!type) return "{}";
    // Instance takes a non-const pointer, hence the cast. This writer gets no objectName, as the
    // ids that Objects makes exist only inside that call.
    detail::Instance inst;
    inst.object = const_cast<Component*>(&component);
    return detail::ValueWriter{}.WriteFields(*type, inst).Dump(indent);
}

std::string ContentDump::Fields(const Asset& asset, int indent) {
    const TypeInfo* type = TypeRegistry::Get().TypeOfInstance(asset);
    if (!type) return "{}";
    detail::Instance inst;
    inst.asset = const_cast<Asset*>(&asset);
    return detail::ValueWriter{}.WriteFields(*type, inst).Dump(indent);
}

std::string ContentDump::Objects(const std::vector<GameObject*>& roots, int indent) {
    // Parents before children, as files list them.
    std::vector<const GameObject*> order;
    // Filled in reverse so that the first root is popped first. With roots A and B, and A1 below
    // A, the order is A, A1, B.
    std::vector<const GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // The children of a dead object are not pushed either, so its whole subtree is left out.
        if (!IsAlive(go)) continue;
        order.push_back(go);
        const auto& children = go->transform()->children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back((*c)->gameObject());
    }
    std::unordered_map<const GameObject*, std::string> ids;
    std::unordered_set<std::string> used;
    for (const GameObject* go : order) {
        std::string id = go->name().empty() ? "object" : go->name();
        // Three objects named "Door" get "Door", "Door#2" and "Door#3"; the loop goes on while a
        // numbered id is itself taken.
        for (int n = 2; used.count(id); ++n)
            id = (go->name().empty() ? "object" : go->name()) + "#" + std::to_string(n);
        used.insert(id);
        ids.emplace(go, id);
    }
    detail::ValueWriter writer;
    // An object without an id gives a null value, since no name in this file could stand for it.
    writer.objectName = [&ids](const GameObject* go) -> JsonValue {
        auto it = ids.find(go);
        return it == ids.end() ? JsonValue() : JsonValue(it->second);
    };

    JsonValue list = JsonValue::Array();
    for (const GameObject* go : order) {
        JsonValue o = JsonValue::Object();
        const std::string& id = ids[go];
        o.Set("id", id);
        // The second "Door" has the id "Door#2" and so needs its name written. An unnamed object
        // gets an empty name here, which keeps "object" from passing for its real one.
        if (go->name() != id) o.Set("name", go->name());
        const Transform* t = go->transform();
        // When the parent is outside the set the key is left out, which makes the object a root of
        // the written file.
        if (t->parent() && ids.count(t->parent()->gameObject())) o.Set("parent", ids[t->parent()->gameObject()]);
        if (!go->activeSelf()) o.Set("active", false);
        if (go->tag() != "Untagged") o.Set("tag", go->tag());
        if (go->layer() != 0) o.Set("layer", go->layer());
        if (t->localPosition() != Vector3{}) o.Set("position", Vec(t->localPosition()));
        if (const Quaternion q = t->localRotation(); q != Quaternion::identity())
            o.Set("rotation", writer.Write(*DescOf<Quaternion>(), &q));
        if (t->localScale() != Vector3{1, 1, 1}) o.Set("scale", Vec(t->localScale()));
        JsonValue components = JsonValue::Array();
        for (const auto& c : go->components()) {
            // The transform is already covered by parent, position, rotation and scale above.
            if (c.get() == t || c->IsDestroyed()) continue;
            const TypeInfo* type = TypeRegistry::Get().TypeOfInstance(*c);
            if (!type) continue;
            JsonValue cj = JsonValue::Object();
            cj.Set("type", type->name);
            if (!c->enabled()) cj.Set("enabled", false);
            detail::Instance inst;
            inst.object = c.get();
            JsonValue fields = writer.WriteFields(*type, inst);
            if (fields.size() > 0) cj.Set("fields", std::move(fields));
            components.Append(std::move(cj));
        }
        if (components.size() > 0) o.Set("components", std::move(components));
        list.Append(std::move(o));
    }
    JsonValue doc = JsonValue::Object();
    doc.Set("objects", std::move(list));
    return doc.Dump(indent);
}

} // namespace engine::content
