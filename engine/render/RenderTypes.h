#pragma once

namespace engine {

// Registers the render module's components and assets with the content type registry.
void RegisterRenderTypes();

} // namespace engine
