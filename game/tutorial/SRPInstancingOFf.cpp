/*
 * On waking, gives the mesh renderer on the same object, if there is one, an empty property block.
 */
#include "game/tutorial/SRPInstancingOFf.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void SRPInstancingOFf::Awake() {
    if (engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>())
        renderer->SetPropertyBlock(engine::MaterialPropertyBlock{});
}

} // namespace game
