/*
 * Builds copies of a template's objects from its checked file, which a deferred template has the
 * database read at the first Build.
 */
#include "engine/content/FileTemplate.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/detail/ObjectFile.h"
#include "engine/platform/Log.h"

namespace engine::content {

FileTemplate::FileTemplate(std::string path) : Template(std::move(path), nullptr) {}

FileTemplate::~FileTemplate() = default;

GameObject* FileTemplate::Build(Transform* parent) const {
    if (!file_ && deferredFrom_) {
        // Read into this very object; a file with errors logs them and builds nothing.
        std::string problem;
        // Build is const and cannot set file_ itself; the resolve has to supply it through Attach,
        // so file_ is tested again below.
        if (!deferredFrom_->ResolveTemplate(name(), problem)) {
            Log::Error(problem);
            return nullptr;
        }
    }
    if (!file_) {
        Log::Error("template \"" + name() +
                   "\" is used while it is still being read (it contains itself) or after its content folder closed");
        return nullptr;
    }
    std::vector<GameObject*> roots;
    std::vector<ContentError> errors;
    // Empty roots count as a failure too, because front() needs an element.
    if (!file_->Build(parent, roots, errors, true) || roots.empty()) {
        for (const ContentError& e : errors) Log::Error(e.ToString());
        return nullptr;
    }
    return roots.front();
}

} // namespace engine::content
