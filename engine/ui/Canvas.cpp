/*
 * Decides which canvases are drawn and walks the objects below each one, either to list its
 * graphics or to find the one under a point. A static registry holds the enabled canvases in
 * enabling order, and GetCanvasesInDrawOrder filters and sorts it. CollectDrawItems and Raycast
 * both start from RootState and go through Walk, which hands pose, opacity, raycast blocking and
 * clip down in a NodeState, so drawing and hit testing visit the same graphics in the same order.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/UiKind.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Built on first use, so it does not depend on the order of static initialisation. The pointers
// are not owned; OnDisable takes them out.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// What a node of the hierarchy inherits from the nodes above it.
struct NodeState {
    RectPose pose;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give an empty one, not a negative size: 0 to 10 and 20 to 30
    // give 20 to 20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Visits every enabled graphic below the root in draw order, without allocating.
template <class F>
void Walk(const GameObject& go, const NodeState& parent, bool isRoot, F& visit) {
    // Returning here leaves out the whole subtree, not just this object.
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    using ui_detail::UiKind;
    // A copy for each object, so what it changes reaches its children but not its siblings.
    NodeState s = parent;
    const auto& components = go.components();
    // Groups and masks count for the graphics of their own object, so they go first.
    bool hasGraphic = false;
    bool masks = false;
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        switch (ui_detail::KindOf(*c)) {
        case UiKind::RectTransform:
            // The root's pose comes from RootState, so its own RectTransform must not be applied
            // again.
            if (!isRoot) {
                const Vector3 ls = go.transform()->localScale();
                s.pose = static_cast<const RectTransform&>(*c).ChildPose(parent.pose, {ls.x, ls.y});
            }
            break;
        case UiKind::CanvasGroup:
            if (const auto& g = static_cast<const CanvasGroup&>(*c); g.enabled()) {
                // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Raycast blocking, once off,
                // stays off further down.
                s.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
                s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
            }
            break;
        case UiKind::Graphic: hasGraphic = true; break;
        case UiKind::RectMask: masks = masks || c->enabled(); break;
        case UiKind::Canvas:
            // A nested canvas with its own sorting is walked on its own.
            if (!isRoot && static_cast<const Canvas&>(*c).overrideSorting && c->enabled()) return;
            break;
        case UiKind::Other: break;
        }
    }
    // Done after the loop because the mask's rectangle needs the final pose. The mask clips its
    // own object's graphics too, and nested masks narrow the clip.
    if (masks) {
        const Rect own = s.pose.screenRect();
        s.clip = s.clipped ? Intersection(s.clip, own) : own;
        s.clipped = true;
    }
    if (hasGraphic)
        for (const auto& c : components)
            if (!c->IsDestroyed() && ui_detail::KindOf(*c) == UiKind::Graphic)
                if (const auto& g = static_cast<const Graphic&>(*c); g.enabled()) visit(g, s);
    // Children come after their parent's graphics and in sibling order, so later ones lie on top.
    for (const Transform* child : go.transform()->children()) Walk(*child->gameObject(), s, false, visit);
}

// Groups above the canvas object still count.
NodeState RootState(const Canvas& canvas) {
    NodeState s;
    // A nested canvas drawn on its own stays where the outer layout puts it.
    s.pose = canvas.isRootCanvas() ? canvas.rootPose() : RectTransform::PoseOf(*canvas.gameObject());
    // Starts at the parent because Walk applies the canvas object's own group; starting at the
    // object would count it twice.
    if (const Transform* parent = canvas.transform()->parent()) {
        s.alpha = CanvasGroup::AlphaAbove(*parent->gameObject());
        s.blocksRaycasts = CanvasGroup::BlocksRaycastsAbove(*parent->gameObject());
    }
    return s;
}

} // namespace

float Canvas::scaleFactor() const {
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactorFor(screenSize());
    // Zero, negative and non-finite factors fall back to 1, as rootPose divides by the result.
    return scaleFactor_ > 0 && std::isfinite(scaleFactor_) ? scaleFactor_ : 1.0f;
}

Vector2 Canvas::screenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // The search goes on to the top of the hierarchy, so the outermost canvas wins, or this one if
    // none is above.
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

RectPose Canvas::rootPose() const {
    const float s = scaleFactor();
    const Vector2 screen = screenSize();
    // On a 1920 by 1080 screen with a factor of 2, the rectangle is 960 by 540 units around an
    // origin at (960, 540), and the scale brings it back to the full screen.
    const Vector2 size = screen / s;
    RectPose p;
    p.origin = screen * 0.5f;
    p.scale = {s, s};
    p.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return p;
}

void Canvas::CollectDrawItems(std::vector<UiDrawItem>& out) const {
    const NodeState root = RootState(*this);
    auto visit = [&out](const Graphic& g, const NodeState& s) {
        UiDrawItem item;
        item.graphic = &g;
        item.screenRect = s.pose.screenRect();
        if (s.clipped) {
            if (!item.screenRect.Overlaps(s.clip)) return; // wholly outside its mask
            item.clipped = true;
            item.clipRect = s.clip;
        }
        // Mirrored objects have a negative scale, but font sizes and borders need its magnitude.
        item.scale = {std::fabs(s.pose.scale.x), std::fabs(s.pose.scale.y)};
        item.groupAlpha = s.alpha;
        item.color = g.TintedColor();
        // color now includes the group's opacity. groupAlpha carries the same value for texts,
        // which fade their own run colours; applying both would fade twice.
        item.color.a *= s.alpha;
        out.push_back(item);
    };
    Walk(*gameObject(), root, true, visit);
}

Graphic* Canvas::Raycast(Vector2 screenPoint) const {
    const NodeState root = RootState(*this);
    const Graphic* top = nullptr;
    auto visit = [&](const Graphic& g, const NodeState& s) {
        // Each hit replaces the one before, and since the visits follow draw order, the topmost
        // remains. No hit leaves null.
        if (g.raycastTarget && s.blocksRaycasts && s.pose.screenRect().Contains(screenPoint) &&
            (!s.clipped || s.clip.Contains(screenPoint)))
            top = &g;
    };
    Walk(*gameObject(), root, true, visit);
    return const_cast<Graphic*>(top);
}

void Canvas::GetCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->drawsOnItsOwn()) continue;
        // Stable insertion: equal orders keep enabling order, so later ones draw on top.
        auto at = std::upper_bound(out.begin(), out.end(), c->sortingOrder,
                                   [](int order, const Canvas* other) { return order < other->sortingOrder; });
        out.insert(at, c);
    }
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return Registry(); }

void Canvas::OnEnable() {
    auto& r = Registry();
    // A canvas listed twice would be drawn twice. Enabling one again puts it at the end, above
    // others of equal sortingOrder.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

} // namespace engine
