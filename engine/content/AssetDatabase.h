#pragma once
#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/core/Template.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::content {

class FileTemplate;

// The authored content of one content folder: data assets and templates loaded by path, each
// once, shared and read-only; text resources by name. Create it before the World and destroy it
// after: components keep pointers to its assets.
//
//   content/assets/weapons/pistol.json   ->  Load("assets/weapons/pistol")
//   content/templates/enemy.json         ->  LoadTemplate("templates/enemy")
//   content/text/Localization.txt        ->  LoadText("Localization")
class AssetDatabase {
public:
    explicit AssetDatabase(std::string contentDir);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The database the game loads from: the most recently created one still alive.
    static AssetDatabase* current() { return current_; }
    const std::string& contentDir() const { return dir_; }

    // The data asset at path; null when it is missing or has errors (those are logged once).
    const Asset* Load(std::string_view path);
    // Also null (and logged) when the asset is not a T.
    template <class T>
    const T* Load(std::string_view path);
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // text/NAME.txt as it stands; nullopt when there is no such resource.
    std::optional<std::string> LoadText(std::string_view name) const;

    // The loaded asset that carries this persistent id (see Asset::PersistentId); null if none.
    const Asset* FindByPersistentId(std::string_view id) const;
    // Every loaded asset that is a T, in load order.
    template <class T>
    std::vector<const T*> LoadedAssets() const;
    // Errors of every asset and template that failed to load so far, in load order.
    const std::vector<ContentError>& loadErrors() const { return loadErrors_; }

    // For file readers: Load / LoadTemplate telling why in `problem` when they return null.
    const Asset* Resolve(std::string_view path, std::string& problem);
    // Deferred: only the file's presence is checked now; its objects are read at the first Build
    // (or when the same path is resolved without deferring).
    std::shared_ptr<const Template> ResolveTemplate(std::string_view path, std::string& problem, bool deferred = false);

    // A content path as files write it: relative, '/'-separated, no "." or ".." parts, no
    // extension (a trailing ".json" is dropped). False with the reason for anything else.
    static bool NormalizePath(std::string_view path, std::string& out, std::string& problem);
    // Reads a file below the content folder ("scenes/menu.json"); false when absent or unreadable.
    bool ReadFile(std::string_view relative, std::string& out) const;

private:
    enum class State { Loading, Ready, Failed, Missing, Deferred }; // Deferred: templates only
    struct AssetEntry {
        State state = State::Loading;
        std::unique_ptr<Asset> asset; // kept even after a failure: a cycle may point at it
    };
    struct TemplateEntry {
        State state = State::Loading;
        std::shared_ptr<FileTemplate> tmpl;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using Map = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

    const Asset* LoadAsset(const std::string& path, std::string& problem);
    void Fail(std::vector<ContentError>& errors);
    static void LogWrongType(std::string_view path, const char* wanted);

    static inline AssetDatabase* current_ = nullptr;
    AssetDatabase* previous_ = nullptr;
    std::string dir_;
    Map<AssetEntry> assets_;
    std::vector<const Asset*> loaded_;
    Map<TemplateEntry> templates_;
    Map<std::string> persistentIds_; // id -> asset path
    std::vector<ContentError> loadErrors_;
};

template <class T>
const T* AssetDatabase::Load(std::string_view path) {
    const Asset* a = Load(path);
    if (!a) return nullptr;
    const T* t = dynamic_cast<const T*>(a);
    if (!t) {
        if constexpr (requires { T::ReflectName; }) LogWrongType(path, T::ReflectName);
        else LogWrongType(path, "the asked-for type");
    }
    return t;
}

template <class T>
std::vector<const T*> AssetDatabase::LoadedAssets() const {
    std::vector<const T*> out;
    for (const Asset* a : loaded_)
        if (auto* t = dynamic_cast<const T*>(a)) out.push_back(t);
    return out;
}

} // namespace engine::content
