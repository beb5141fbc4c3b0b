/*
 * Resolves what a renderer draws with, namely its material, property block and mesh filter, and
 * keeps the list of enabled renderers. The list holds plain pointers, so the destructor unlists as
 * well as OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/EnabledList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

using List = detail::EnabledList<MeshRenderer>;

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() { Unlist(); }

const Material& MeshRenderer::sharedMaterial() const {
    // A material set from code hides the authored one until SetMaterial is given null.
    if (owned_) return *owned_;
    if (material) return *material;
    return Material::Default();
}

void MeshRenderer::SetMaterial(std::shared_ptr<const Material> owned) { owned_ = std::move(owned); }

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    // Kept apart from the block's contents, since even an empty block takes the renderer out of
    // batching.
    hasBlock_ = true;
}

void MeshRenderer::ClearPropertyBlock() {
    block_.Clear();
    hasBlock_ = false;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }

MeshFilter* MeshRenderer::filter() {
    if (MeshFilter* f = filter_.get()) return f;
    if (!gameObject()) return nullptr;
    MeshFilter* f = gameObject()->GetComponent<MeshFilter>();
    // A failed search stores null, so the next call searches again and finds a filter added later.
    filter_ = f;
    return f;
}

Bounds MeshRenderer::bounds() {
    MeshFilter* f = filter();
    // May build the mesh on the spot, which is why bounds is not const.
    const Mesh* mesh = f ? f->sharedMesh() : nullptr;
    if (!mesh) return Bounds{transform()->position(), Vector3::zero()};
    return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() { List::Add(this, listed_); }
void MeshRenderer::OnDisable() { Unlist(); }
void MeshRenderer::Unlist() { List::Remove(this, listed_); }

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return List::items(); }

} // namespace engine
