/*
 * Awake keeps the authored placement as the landscape one before its first Apply, so the later
 * switches made from Update can restore it after the portrait fields have overwritten the
 * RectTransform.
 */
#include "game/ui/PortraitLayout.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PortraitLayout::Awake() {
    if (const auto* rect = GetComponent<engine::RectTransform>())
        _landscape = {rect->anchorMin, rect->anchorMax, rect->anchoredPosition, rect->sizeDelta};
    else engine::LogError("PortraitLayout on " + gameObject()->name() + " has no RectTransform");
    Apply();
}

void PortraitLayout::Apply() {
    const bool portrait = engine::Screen::height() > engine::Screen::width();
    // Writes only when the shape changes, so changes made to the rectangle in between are left
    // alone. A square screen counts as landscape.
    if (_applied && portrait == _portrait) return;
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    _portrait = portrait;
    _applied = true;
    const Placement p = portrait ? Placement{_anchorMin, _anchorMax, _anchoredPosition, _sizeDelta} : _landscape;
    rect->anchorMin = p.anchorMin;
    rect->anchorMax = p.anchorMax;
    rect->anchoredPosition = p.anchoredPosition;
    rect->sizeDelta = p.sizeDelta;
}

} // namespace game
