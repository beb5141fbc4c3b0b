/*
 * Hands six render types, from cameras to the scene's lighting settings, to the shared content
 * type registry; a further type with reflected fields would need its own Register call here.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RegisterRenderTypes() {
    auto& registry = content::TypeRegistry::Get();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<Material>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<RenderSettings>();
}

} // namespace engine
