#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAbove(*gameObject()); }

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace engine
