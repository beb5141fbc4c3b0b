#pragma once
// A scene or template file, read and checked; builds live objects on demand.
#include "engine/content/ContentError.h"
#include "engine/content/JsonValue.h"
#include "engine/content/detail/ValueCodec.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::content {
class AssetDatabase;
class FileTemplate;
} // namespace engine::content

namespace engine::content::detail {

struct ObjectDesc {
    struct Part {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        const JsonValue* fields = nullptr; // points into the file's document
        std::string pointer;               // of the fields object
    };
    std::string id;
    std::string name;
    std::string pointer; // "/objects/3"
    int parent = -1;
    bool hasName = false, hasActive = false, hasTag = false, hasLayer = false;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    std::optional<Vector3> position, scale;
    std::optional<Quaternion> rotation;
    std::shared_ptr<const FileTemplate> instanceOf; // an object that is a copy of a template
    std::vector<Part> components;
    ObjectSlot slot;
};

class ObjectFile : public ObjectScope {
public:
    enum class Kind { Scene, Template };

    // Reads and checks "scenes/menu" (scenes/menu.json). Null, with every problem in errors, when
    // anything is wrong; checking loads the assets and templates it refers to.
    static std::shared_ptr<const ObjectFile> Read(AssetDatabase& db, const std::string& path, Kind kind,
                                                  std::vector<ContentError>& errors);

    // Builds the objects under parent (or at the scene root) and fills their fields, inside one
    // batch so every Awake sees complete objects. On failure: false, errors, and nothing of the
    // file left alive when destroyOnError (a scene's manager clears a failed scene itself).
    bool Build(Transform* parent, std::vector<GameObject*>& roots, std::vector<ContentError>& errors,
               bool destroyOnError) const;

    const std::string& path() const { return path_; }
    const std::string& fileName() const { return file_; }
    const std::vector<ObjectDesc>& objects() const { return objects_; }
    const ObjectDesc& root() const { return objects_[roots_.front()]; }
    int IndexOf(std::string_view id) const;

    const ObjectSlot* FindSlot(std::string_view id) const override;
    GameObject* FindBuilt(std::string_view) const override { return nullptr; }

private:
    ObjectFile() = default;
    bool ReadObject(size_t index, const JsonValue& j, ValueReader& reader, FileReport& report);
    bool Link(FileReport& report);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    AssetDatabase* db_ = nullptr;
    Kind kind_ = Kind::Scene;
    std::string path_;
    std::string file_;
    std::string text_;
    JsonValue json_;
    std::vector<ObjectDesc> objects_;
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> ids_;
    std::vector<size_t> order_; // parents before children, siblings in file order
    std::vector<size_t> roots_;
};

} // namespace engine::content::detail
