#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {

class MeshFilter;

// Draws the MeshFilter of its object with a material. Renderers sharing a mesh are drawn together
// in one instanced batch, unless they carry their own property block (then alone).
class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    const Material* material = nullptr; // null: Material::Default()
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn with its front faces culled: an inflated copy then shows only a rim (outlines).
    bool backFacesOnly = false;

    // The material drawn: one set from code, else the authored one, else the default.
    const Material& sharedMaterial() const;
    // Keeps a material made in code alive with this renderer.
    void SetMaterial(std::shared_ptr<const Material> owned);

    // Gives this renderer its own copy of the block (even an empty one): it leaves batching.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Back to the material's values and to batching.
    void ClearPropertyBlock();
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return hasBlock_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // The filter beside it (looked up once, then kept while it lives).
    MeshFilter* filter();
    // World-space box of the mesh; empty at the object's position without a mesh.
    Bounds bounds();

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled renderer of active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    STRIKE_REFLECT(MeshRenderer, Component) {
        r.Field("material", &MeshRenderer::material);
        r.Field("castShadows", &MeshRenderer::castShadows);
        r.Field("receiveShadows", &MeshRenderer::receiveShadows);
        r.Field("backFacesOnly", &MeshRenderer::backFacesOnly);
    }

private:
    void Unlist();
    std::shared_ptr<const Material> owned_;
    MaterialPropertyBlock block_;
    bool hasBlock_ = false;
    bool listed_ = false;
    Ref<MeshFilter> filter_;
};

} // namespace engine
