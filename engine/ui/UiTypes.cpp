/*
 * Adds the UI component types and the Sprite asset type to the content type registry, with one
 * Register call for each. The registry comes from TypeRegistry::Get, so the registrations outlast
 * this call. A new UI type needs both its header and its own line here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiTypes() {
    auto& registry = content::TypeRegistry::Get();
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<RectMask2D>();
    registry.Register<ScrollRect>();
    registry.Register<EventTrigger>();
    registry.Register<Sprite>();
}

} // namespace engine
