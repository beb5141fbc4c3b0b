#include "engine/content/ContentDump.h"

#include "engine/content/Reflect.h"
#include "engine/content/detail/Json.h"
#include "engine/content/detail/ValueCodec.h"
#include "engine/core/GameObject.h"

#include <unordered_map>
#include <unordered_set>

namespace engine::content {

using detail::FloatJson;
using detail::Json;

namespace {
// Vector3 as files write it.
Json Vec(Vector3 v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
} // namespace

std::string ContentDump::Fields(const Component& component, int indent) {
    const TypeInfo* type = TypeRegistry::Get().TypeOfInstance(component);
    if (!type) return "{}";
    detail::Instance inst;
    inst.object = const_cast<Component*>(&component);
    return detail::DumpText(detail::ValueWriter{}.WriteFields(*type, inst), indent);
}

std::string ContentDump::Fields(const Asset& asset, int indent) {
    const TypeInfo* type = TypeRegistry::Get().TypeOfInstance(asset);
    if (!type) return "{}";
    detail::Instance inst;
    inst.asset = const_cast<Asset*>(&asset);
    return detail::DumpText(detail::ValueWriter{}.WriteFields(*type, inst), indent);
}

std::string ContentDump::Objects(const std::vector<GameObject*>& roots, int indent) {
    // Parents before children, as files list them.
    std::vector<const GameObject*> order;
    std::vector<const GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!IsAlive(go)) continue;
        order.push_back(go);
        const auto& children = go->transform()->children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back((*c)->gameObject());
    }
    std::unordered_map<const GameObject*, std::string> ids;
    std::unordered_set<std::string> used;
    for (const GameObject* go : order) {
        std::string id = go->name().empty() ? "object" : go->name();
        for (int n = 2; used.count(id); ++n)
            id = (go->name().empty() ? "object" : go->name()) + "#" + std::to_string(n);
        used.insert(id);
        ids.emplace(go, id);
    }
    detail::ValueWriter writer;
    writer.objectName = [&ids](const GameObject* go) -> Json {
        auto it = ids.find(go);
        return it == ids.end() ? Json(nullptr) : Json(it->second);
    };

    Json list = Json::array();
    for (const GameObject* go : order) {
        Json o = Json::object();
        const std::string& id = ids[go];
        o["id"] = id;
        if (go->name() != id) o["name"] = go->name();
        const Transform* t = go->transform();
        if (t->parent() && ids.count(t->parent()->gameObject())) o["parent"] = ids[t->parent()->gameObject()];
        if (!go->activeSelf()) o["active"] = false;
        if (go->tag() != "Untagged") o["tag"] = go->tag();
        if (go->layer() != 0) o["layer"] = go->layer();
        if (t->localPosition() != Vector3{}) o["position"] = Vec(t->localPosition());
        if (const Quaternion q = t->localRotation(); q != Quaternion::identity())
            o["rotation"] = writer.Write(*DescOf<Quaternion>(), &q);
        if (t->localScale() != Vector3{1, 1, 1}) o["scale"] = Vec(t->localScale());
        Json components = Json::array();
        for (const auto& c : go->components()) {
            if (c.get() == t || c->IsDestroyed()) continue;
            const TypeInfo* type = TypeRegistry::Get().TypeOfInstance(*c);
            if (!type) continue;
            Json cj = Json::object();
            cj["type"] = type->name;
            if (!c->enabled()) cj["enabled"] = false;
            detail::Instance inst;
            inst.object = c.get();
            Json fields = writer.WriteFields(*type, inst);
            if (!fields.empty()) cj["fields"] = std::move(fields);
            components.push_back(std::move(cj));
        }
        if (!components.empty()) o["components"] = std::move(components);
        list.push_back(std::move(o));
    }
    Json doc = Json::object();
    doc["objects"] = std::move(list);
    return detail::DumpText(doc, indent);
}

} // namespace engine::content
