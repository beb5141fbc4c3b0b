#pragma once

namespace engine {

// Registers every physics component and asset type with the content type registry.
void RegisterPhysicsTypes();

} // namespace engine
