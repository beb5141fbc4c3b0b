#pragma once
#include "engine/core/Template.h"

#include <memory>
#include <string>

namespace engine::content {

class AssetDatabase;

namespace detail {
class ObjectFile;
}

// A template read from a template file: Instantiate builds a fresh copy of its objects, and
// references between them point at the copy's own objects. Its name is its content path.
class FileTemplate final : public Template {
public:
    explicit FileTemplate(std::string path);
    ~FileTemplate() override;

    // Null (with the errors logged) when the copy cannot be built.
    GameObject* Build(Transform* parent) const override;

    // The checked file; null while it is still being read.
    const detail::ObjectFile* file() const { return file_.get(); }
    void Attach(std::shared_ptr<const detail::ObjectFile> file) { file_ = std::move(file); }
    // The database that reads the file at the first Build; null once read or when it is gone.
    void Defer(AssetDatabase* from) { deferredFrom_ = from; }

private:
    std::shared_ptr<const detail::ObjectFile> file_;
    AssetDatabase* deferredFrom_ = nullptr;
};

} // namespace engine::content
