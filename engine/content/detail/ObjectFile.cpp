/*
 * Turns a content JSON file into checked object descriptions, then into live objects on request.
 * Read parses the text, ReadObject fills one ObjectDesc per list entry, Link resolves parents and
 * slots and fixes the build order, and a last pass checks component fields without writing them.
 * Problems gather in a FileReport, and a file with one yields null, not a partial result. Build
 * creates the objects in order_ first and fills their fields second, since a reference may point
 * at an object created later. Descriptions point into json_, so they are valid only while their
 * ObjectFile lives.
 */
#include "engine/content/detail/ObjectFile.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/FileTemplate.h"
#include "engine/core/World.h"

#include <cassert>

namespace engine::content::detail {

namespace {

// A key listed here but without a branch in ReadObject's loop is skipped silently there; "id"
// relies on this, as it is read before the loop.
constexpr const char* kObjectKeys[] = {"id",       "name",     "parent", "active",     "tag",     "layer",
                                       "position", "rotation", "scale",  "components", "template"};
constexpr const char* kComponentKeys[] = {"type", "enabled", "fields"};

template <size_t N>
bool Allowed(const char* const (&keys)[N], std::string_view key) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

template <size_t N>
std::string KeyList(const char* const (&keys)[N]) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Works on a copy, so the caller's pointer stays as it is: "/objects/3" and "id" give
// "/objects/3/id".
std::string Child(const std::string& pointer, std::string_view key) {
    std::string p = pointer;
    AppendKey(p, key);
    return p;
}

std::string Element(const std::string& pointer, size_t index) {
    std::string p = pointer;
    AppendIndex(p, index);
    return p;
}

// Ids resolve to the objects of one build.
class BuildScope : public ObjectScope {
public:
    // Keeps references, not copies: the file and the built list must outlive the scope.
    BuildScope(const ObjectFile& file, const std::vector<GameObject*>& built) : file_(file), built_(built) {}
    const ObjectSlot* FindSlot(std::string_view id) const override { return file_.FindSlot(id); }
    GameObject* FindBuilt(std::string_view id) const override {
        int i = file_.IndexOf(id);
        // built_ runs parallel to the file's objects_, so one index serves both; an entry is null
        // until its object exists.
        return i < 0 ? nullptr : built_[static_cast<size_t>(i)];
    }

private:
    const ObjectFile& file_;
    const std::vector<GameObject*>& built_;
};

} // namespace

// StringHash and equal_to<> are transparent, so the lookup needs no temporary std::string. -1
// means no such id.
int ObjectFile::IndexOf(std::string_view id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? -1 : static_cast<int>(it->second);
}

const ObjectSlot* ObjectFile::FindSlot(std::string_view id) const {
    int i = IndexOf(id);
    return i < 0 ? nullptr : &objects_[static_cast<size_t>(i)].slot;
}

std::shared_ptr<const ObjectFile> ObjectFile::Read(AssetDatabase& db, const std::string& path, Kind kind,
                                                   std::vector<ContentError>& errors) {
    // make_shared could not reach the private constructor, hence the plain new.
    std::shared_ptr<ObjectFile> f(new ObjectFile());
    f->db_ = &db;
    f->kind_ = kind;
    f->path_ = path;
    f->file_ = path + ".json";
    if (!db.ReadFile(f->file_, f->text_)) {
        ContentError e;
        e.file = f->file_;
        e.message = "file not found";
        errors.push_back(std::move(e));
        return nullptr;
    }
    FileReport report(f->file_, f->text_);
    if (!report.Parse(f->json_)) {
        report.MoveTo(errors);
        return nullptr;
    }
    const JsonValue& doc = f->json_;
    const JsonValue* objects = doc.Find("objects");
    if (!objects || !objects->isArray()) {
        report.Add("", "", "expected {\"objects\": [ ... ]}", "");
        report.MoveTo(errors);
        return nullptr;
    }
    for (const JsonMember& member : doc.members())
        if (member.key != "objects")
            report.Add("", member.key, "unknown key (a file has only \"objects\")", Child("", member.key));

    // Passing false makes this a checking reader: object references are tested against slots, and
    // no live object is looked up.
    ValueReader reader(report, &db, f.get(), false);
    const JsonValue& list = *objects;
    // Sized before reading: ReadObject fills its entry by index, and a rejected entry still keeps
    // its place, so list and objects_ stay parallel as Link expects. It also keeps slot addresses
    // stable.
    f->objects_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) f->ReadObject(i, list[i], reader, report);
    f->Link(report);
    {
        // Fields last: references need every id and every object's components. They are checked
        // even when the file has other problems, so one run shows them all.
        for (size_t i = 0; i < f->objects_.size(); ++i) {
            const ObjectDesc& d = f->objects_[i];
            for (const ObjectDesc::Part& part : d.components) {
                if (!part.fields) continue;
                reader.SetSubject(d.id.empty() ? "objects[" + std::to_string(i) + "]" : d.id, part.type->name,
                                  part.pointer);
                // The empty Instance means there is nothing to write to: names and values are
                // checked, and the assets they name are resolved.
                reader.ReadFields(*part.fields, *part.type, Instance{});
            }
        }
    }
    if (!report.empty()) {
        report.MoveTo(errors);
        return nullptr;
    }
    return f;
}

// Fills objects_[index] from one list entry and goes on after most problems, so that one run shows
// many. True if this entry added no problem; Read ignores the result and tests the whole report.
bool ObjectFile::ReadObject(size_t index, const JsonValue& j, ValueReader& reader, FileReport& report) {
    ObjectDesc& d = objects_[index];
    d.pointer = Element("/objects", index);
    std::string label = "objects[" + std::to_string(index) + "]";
    const size_t before = report.count();
    if (!j.isObject()) {
        report.Add(label, "", "expected an object {\"id\": ..., \"components\": [...]}", d.pointer);
        return false;
    }
    const JsonValue* id = j.Find("id");
    if (!id || !id->isString() || id->stringValue().empty()) {
        report.Add(label, "id", "every object needs an \"id\": a non-empty string, unique in the file", d.pointer);
    } else {
        d.id = id->stringValue();
        label = d.id;
        // emplace keeps the earlier entry when the id is taken. With "door" at 0 and 2, the second
        // call returns the entry holding 0, and the message for objects[2] names objects[0].
        auto [it, added] = ids_.emplace(d.id, index);
        if (!added)
            report.Add(label, "id",
                       "id \"" + d.id + "\" is used twice (also by objects[" + std::to_string(it->second) + "])",
                       Child(d.pointer, "id"));
    }
    // The id serves as the name until a "name" key replaces it; hasName remembers the difference,
    // because Build renames a template copy only for an explicit name.
    d.name = d.id;
    for (const JsonMember& member : j.members()) {
        const std::string& key = member.key;
        const JsonValue& v = member.value;
        auto where = [&] { return Child(d.pointer, key); }; // built only for messages
        if (!Allowed(kObjectKeys, key)) {
            report.Add(label, key, "unknown key (an object has " + KeyList(kObjectKeys) + ")", where());
        } else if (key == "name") {
            if (!v.isString()) report.Add(label, key, "expected a string", where());
            else d.name = v.stringValue(), d.hasName = true;
        } else if (key == "parent") {
            if (!v.isString() && !v.isNull())
                report.Add(label, key, "expected the id of another object, or null", where());
        } else if (key == "active") {
            if (!v.isBool()) report.Add(label, key, "expected true or false", where());
            else d.active = v.boolValue(), d.hasActive = true;
        } else if (key == "tag") {
            if (!v.isString() || v.stringValue().empty()) report.Add(label, key, "expected a tag name", where());
            else d.tag = v.stringValue(), d.hasTag = true;
        } else if (key == "layer") {
            const std::optional<int64_t> layer = v.ToInt64();
            if (!layer || *layer < 0 || *layer > 31)
                report.Add(label, key, "expected a layer number from 0 to 31", where());
            else d.layer = static_cast<int>(*layer), d.hasLayer = true;
        } else if (key == "position" || key == "scale") {
            // Read into a local first, so a bad value leaves the optional empty.
            Vector3 value;
            reader.SetSubject(label, key, where());
            if (reader.Read(v, *DescOf<Vector3>(), &value)) (key == "position" ? d.position : d.scale) = value;
        } else if (key == "rotation") {
            Quaternion value;
            reader.SetSubject(label, key, where());
            if (reader.Read(v, *DescOf<Quaternion>(), &value)) d.rotation = value;
        } else if (key == "template") {
            std::string problem;
            std::shared_ptr<const Template> t;
            // The chain stops at the first problem; the empty branch leaves the message to
            // ResolveTemplate, which was given problem to fill. The template must be a
            // FileTemplate with a file(), because Link copies that file's root slot and Build
            // builds from it.
            if (!v.isString()) problem = "expected a template path (\"templates/crate\")";
            else if (!(t = db_->ResolveTemplate(v.stringValue(), problem)))
                ;
            else if (auto ft = std::dynamic_pointer_cast<const FileTemplate>(t); !ft || !ft->file())
                problem = "template \"" + t->name() + "\" contains a copy of itself";
            else d.instanceOf = std::move(ft);
            if (!problem.empty()) {
                report.Add(label, key, problem, where());
                // Marks the component list as unreliable, so references and calls to this object
                // do not raise follow-up errors about missing components.
                d.slot.incomplete = true;
            }
        } else if (key == "components") {
            // Tests the key, not instanceOf, so the answer does not depend on key order or on
            // whether the template could be loaded.
            if (j.Contains("template")) {
                report.Add(label, key, "a copy of a template takes its components from the template", where());
                continue;
            }
            if (!v.isArray()) {
                report.Add(label, key, "expected a list of components", where());
                d.slot.incomplete = true;
                continue;
            }
            for (size_t c = 0; c < v.size(); ++c) {
                const JsonValue& cj = v[c];
                auto cwhere = [&] { return Element(where(), c); };
                auto cfield = [c] { return "components[" + std::to_string(c) + "]"; };
                if (!cj.isObject()) {
                    report.Add(label, cfield(), "expected {\"type\": ..., \"fields\": {...}}", cwhere());
                    d.slot.incomplete = true;
                    continue;
                }
                ObjectDesc::Part part;
                for (const JsonMember& ck : cj.members())
                    if (!Allowed(kComponentKeys, ck.key))
                        report.Add(label, cfield() + "." + ck.key,
                                   "unknown key (a component has " + KeyList(kComponentKeys) + ")",
                                   Child(cwhere(), ck.key));
                const JsonValue* type = cj.Find("type");
                if (!type || !type->isString()) {
                    report.Add(label, cfield(), "a component needs a \"type\"", cwhere());
                    d.slot.incomplete = true;
                    continue;
                }
                const std::string& typeName = type->stringValue();
                part.type = TypeRegistry::Get().Find(typeName);
                if (!part.type || part.type->role != TypeRole::Component) {
                    report.Add(label, cfield(),
                               typeName == "Transform"
                                   ? "every object has its Transform: use position, rotation and scale"
                                   : "unknown component type \"" + typeName + "\"",
                               Child(cwhere(), "type"));
                    d.slot.incomplete = true;
                    continue;
                }
                if (!part.type->addComponent) {
                    report.Add(label, cfield(), typeName + " is abstract and cannot be added", Child(cwhere(), "type"));
                    d.slot.incomplete = true;
                    continue;
                }
                if (const JsonValue* en = cj.Find("enabled")) {
                    if (!en->isBool())
                        report.Add(label, typeName + ".enabled", "expected true or false", Child(cwhere(), "enabled"));
                    else part.enabled = en->boolValue();
                }
                if (const JsonValue* fields = cj.Find("fields")) {
                    part.pointer = Child(cwhere(), "fields");
                    if (!fields->isObject()) report.Add(label, typeName, "expected an object of fields", part.pointer);
                    else part.fields = fields;
                }
                // Parts keep file order. Build matches part k with live component k + 1, so
                // reordering them between here and there would fill the wrong component.
                d.components.push_back(std::move(part));
            }
        }
    }
    return report.count() == before;
}

// Runs after ReadObject has seen the whole list, so a parent may stand later in the file than its
// child. Cycles are sought only once parents are resolved without problems, and roots_ and order_
// only once there are no cycles.
bool ObjectFile::Link(FileReport& report) {
    const JsonValue& list = *json_.Find("objects");
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        ObjectDesc& d = objects_[i];
        const JsonValue* p = list[i].Find("parent"); // none when not an object
        if (!p || !p->isString()) continue;          // null, or reported already
        const std::string& pid = p->stringValue();
        int pi = IndexOf(pid);
        if (pi < 0)
            report.Add(d.id, "parent", "no object with id \"" + pid + "\" in this file", Child(d.pointer, "parent"));
        else if (static_cast<size_t>(pi) == i)
            report.Add(d.id, "parent", "an object cannot be its own parent", Child(d.pointer, "parent"));
        else d.parent = pi;
    }
    // Done before the first early return, since Read checks fields even when Link fails. A copy of
    // a template offers what the template's root offers; that slot was filled by the template's
    // own Link, so copies of copies work too.
    for (ObjectDesc& d : objects_) {
        if (d.instanceOf) d.slot = d.instanceOf->file()->root().slot;
        else
            for (const ObjectDesc::Part& part : d.components) d.slot.components.push_back(part.type);
    }
    if (!report.empty()) return false;

    // Walk up from every object; meeting an object of the walk in progress closes a cycle.
    std::vector<uint8_t> state(n, 0); // 0 new, 1 on the current walk, 2 known to reach a root
    // Example: a's parent is b, b's is c and c's is b. The walk from a marks a, b and c, then
    // meets b in state 1, and the chain reads "b -> c -> b".
    for (size_t i = 0; i < n; ++i) {
        std::vector<size_t> walk;
        size_t k = i;
        bool cycle = false;
        while (state[k] == 0) {
            state[k] = 1;
            walk.push_back(k);
            if (objects_[k].parent < 0) break;
            k = static_cast<size_t>(objects_[k].parent);
            if (state[k] == 1) {
                cycle = true;
                break;
            }
        }
        if (cycle) {
            std::string chain = objects_[k].id;
            // k lies on the cycle, so the parent indexes met here are valid and the steps lead
            // back to k.
            for (size_t m = k;;) {
                m = static_cast<size_t>(objects_[m].parent);
                chain += " -> " + objects_[m].id;
                if (m == k) break;
            }
            report.Add(objects_[k].id, "parent", "parent cycle: " + chain, Child(objects_[k].pointer, "parent"));
        }
        // Objects of a cycle get 2 as well, so later walks stop at them and the cycle is reported
        // once.
        for (size_t w : walk) state[w] = 2;
    }
    if (!report.empty()) return false;

    std::vector<std::vector<size_t>> children(n);
    for (size_t i = 0; i < n; ++i) {
        if (objects_[i].parent < 0) roots_.push_back(i);
        else children[static_cast<size_t>(objects_[i].parent)].push_back(i);
    }
    // root() and the copy.front() in Build rely on this single root. A scene may have several
    // roots, or none when its list is empty.
    if (kind_ == Kind::Template && roots_.size() != 1) {
        report.Add("", "",
                   "a template has exactly one root object (one without a parent); this file has " +
                       std::to_string(roots_.size()),
                   "/objects");
        return false;
    }
    // Depth first without recursion. Both pushes run backwards because the stack returns the last
    // one first: with roots 0 and 3, and 1 and 2 under 0, the stack starts as [3, 0] and order_
    // becomes 0, 1, 2, 3.
    std::vector<size_t> stack(roots_.rbegin(), roots_.rend());
    order_.reserve(n);
    while (!stack.empty()) {
        size_t i = stack.back();
        stack.pop_back();
        order_.push_back(i);
        for (auto c = children[i].rbegin(); c != children[i].rend(); ++c) stack.push_back(*c);
    }
    return true;
}

// Needs a current World. On success roots is replaced; on failure it is emptied and the problems
// are appended to errors. For a template copy it calls the Build of the template's file, so
// batches nest.
bool ObjectFile::Build(Transform* parent, std::vector<GameObject*>& roots, std::vector<ContentError>& errors,
                       bool destroyOnError) const {
    World* world = World::current();
    assert(world && "content is built into the current World");
    std::vector<GameObject*> built(objects_.size(), nullptr);
    std::vector<GameObject*> made;
    FileReport report(file_, text_);
    world->BeginBatch();
    for (size_t idx : order_) {
        const ObjectDesc& d = objects_[idx];
        // order_ puts parents first, so the parent's entry is already set here.
        Transform* under = d.parent >= 0 ? built[static_cast<size_t>(d.parent)]->transform() : parent;
        GameObject* go = nullptr;
        if (d.instanceOf) {
            std::vector<GameObject*> copy;
            std::vector<ContentError> inner;
            // The inner call gets true, so a failed copy removes its own objects whatever this
            // call was told.
            if (!d.instanceOf->file()->Build(under, copy, inner, true) || copy.empty()) {
                report.Add(d.id, "template", "the copy of \"" + d.instanceOf->name() + "\" could not be built",
                           Child(d.pointer, "template"));
                // The template's own problems come before this file's message about the copy. The
                // break leaves later entries of built null; the non-empty report keeps the field
                // pass from touching them.
                for (ContentError& e : inner) errors.push_back(std::move(e));
                break;
            }
            go = copy.front();
            if (d.hasName) go->SetName(d.name);
        } else {
            go = GameObject::Create(d.name, under);
            for (const ObjectDesc::Part& part : d.components) {
                Component* c = part.type->addComponent(*go);
                if (!part.enabled) c->SetEnabled(false);
            }
        }
        // From here copies and new objects are treated alike. Values are set only where the file
        // gives them, so a copy otherwise keeps what its template set.
        if (d.hasTag) go->SetTag(d.tag);
        if (d.hasLayer) go->SetLayer(d.layer);
        Transform* t = go->transform();
        if (d.position) t->SetLocalPosition(*d.position);
        if (d.rotation) t->SetLocalRotation(*d.rotation);
        if (d.scale) t->SetLocalScale(*d.scale);
        if (d.hasActive) go->SetActive(d.active);
        built[idx] = go;
        if (d.parent < 0) made.push_back(go);
    }
    if (report.empty()) {
        BuildScope scope(*this, built);
        ValueReader reader(report, db_, &scope, true);
        // Plain file order is enough now that the objects exist. Template copies have no parts
        // here, as the inner Build filled their fields.
        for (size_t idx = 0; idx < objects_.size(); ++idx) {
            const ObjectDesc& d = objects_[idx];
            const auto& components = built[idx]->components();
            for (size_t k = 0; k < d.components.size(); ++k) {
                const ObjectDesc::Part& part = d.components[k];
                if (!part.fields) continue;
                reader.SetSubject(d.id, part.type->name, part.pointer);
                Instance inst;
                // Index 0 is the object's Transform, which the file does not list as a component,
                // so part 0 belongs to components[1].
                inst.object = components[k + 1].get();
                reader.ReadFields(*part.fields, *part.type, inst);
            }
        }
    }
    const bool ok = report.empty();
    // Must stay before EndBatch, or the batch would close with half-filled objects in it.
    if (!ok && destroyOnError)
        for (GameObject* r : made) world->Destroy(r);
    world->EndBatch();
    if (!ok) {
        report.MoveTo(errors);
        roots.clear();
        return false;
    }
    roots = std::move(made);
    return true;
}

} // namespace engine::content::detail
