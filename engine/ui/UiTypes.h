#pragma once

namespace engine {

// Registers every UI component and asset type with the content type registry.
void RegisterUiTypes();

} // namespace engine
