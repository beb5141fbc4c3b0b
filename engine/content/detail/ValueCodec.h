#pragma once
// Reading authored values from JSON into fields through their ValueDesc, and writing them back.
#include "engine/content/AuthoredEvent.h"
#include "engine/content/JsonValue.h"
#include "engine/content/Reflect.h"
#include "engine/content/detail/FileReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {
class AssetDatabase;
}

namespace engine::content::detail {

// What a file knows about one of its objects before any is built: its components in order.
struct ObjectSlot {
    std::vector<const TypeInfo*> components; // without the Transform
    bool incomplete = false;                 // a component could not be read: references to it are not judged
};

// The object ids of one scene or template file.
class ObjectScope {
public:
    virtual ~ObjectScope() = default;
    virtual const ObjectSlot* FindSlot(std::string_view id) const = 0;
    // The live object while building; null while only checking.
    virtual GameObject* FindBuilt(std::string_view id) const = 0;
};

// Where the fields of a reflected instance live; all null while only checking.
struct Instance {
    Object* object = nullptr;
    Asset* asset = nullptr;
    void* record = nullptr;
    // The instance seen as the class that declares a field.
    void* As(const TypeInfo* declaring) const;
    bool empty() const { return !object && !asset && !record; }
};

// A method found for an authored call: which component of the target declares it.
struct CallTarget {
    static constexpr int kGameObject = -1;
    static constexpr int kTransform = -2;
    int component = kGameObject; // index into ObjectSlot::components, or one of the above
    const TypeInfo* declaring = nullptr;
    const MethodInfo* method = nullptr;
};

// Reads values of one file. With building false nothing is written and references are checked
// against the scope's slots; with building true they point at the built objects.
class ValueReader {
public:
    ValueReader(FileReport& report, AssetDatabase* db, const ObjectScope* scope, bool building)
        : report_(report), db_(db), scope_(scope), building_(building) {}

    // Who the following errors are about: object id (or asset type) and JSON pointer of its fields.
    void SetSubject(std::string_view object, std::string_view field, std::string_view pointer);

    // Reads a {"field": value} object into an instance of type (or checks it when inst is empty).
    bool ReadFields(const JsonValue& fields, const TypeInfo& type, const Instance& inst);
    bool Read(const JsonValue& j, const ValueDesc& d, void* dst);

    // The method an authored call names on an object of the file.
    static bool ResolveCall(const ObjectSlot& slot, std::string_view component, std::string_view method,
                            CallTarget& out, std::string& error);

    void Error(std::string message);
    size_t errorCount() const { return report_.count(); }

private:
    bool Wrong(const JsonValue& j, std::string_view expected);
    bool ReadObjectRef(const JsonValue& j, const ValueDesc& d, void* dst);
    bool ReadAssetRef(const JsonValue& j, const ValueDesc& d, void* dst);
    bool ReadTemplateRef(const JsonValue& j, const ValueDesc& d, void* dst);
    bool ReadEvent(const JsonValue& j, const ValueDesc& d, void* dst);
    bool ReadCall(const JsonValue& j, AuthoredCall* out);
    // The object an id names, checked against a wanted class; at build time the live one.
    bool CheckObject(std::string_view id, bool wantsGameObject, const TypeInfo* (*type)(), std::string_view typeName);
    Object* PickObject(std::string_view id, bool wantsGameObject, const std::function<bool(Object*)>& accepts);

    // Nesting: field text ("Door._steps[2].name") and JSON pointer grow and shrink together.
    struct Mark {
        size_t field, pointer;
    };
    Mark Enter(std::string_view key);
    Mark EnterIndex(size_t index);
    void Leave(Mark m) {
        field_.resize(m.field);
        pointer_.resize(m.pointer);
    }

    FileReport& report_;
    AssetDatabase* db_;
    const ObjectScope* scope_;
    bool building_;
    std::string object_;
    std::string field_;
    std::string pointer_;
};

// Writes values back as the files spell them.
class ValueWriter {
public:
    // How a reference to a scene object is written: its id in files, its path in dumps.
    std::function<JsonValue(const GameObject*)> objectName;

    JsonValue Write(const ValueDesc& d, const void* src) const;
    // Every field of the instance's class, bases first.
    JsonValue WriteFields(const TypeInfo& type, const Instance& inst) const;

private:
    JsonValue Reference(const Object* o) const;
};

} // namespace engine::content::detail
