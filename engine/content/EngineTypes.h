#pragma once

namespace engine {

// Registers every component and asset class of the engine's modules with the type registry, so
// files can name them. The apps call it once at start-up, before reading any content.
void RegisterEngineTypes();

} // namespace engine
