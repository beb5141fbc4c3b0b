/*
 * Computes where UI rectangles land on the screen. Nothing is cached: a query climbs to the
 * outermost canvas, takes that canvas's pose, or the whole screen when there is none, and then
 * works back down, turning each parent pose into a child pose. The setters run the same arithmetic
 * backwards, changing anchoredPosition and sizeDelta so that a requested position or edge comes
 * out. Because poses are rebuilt on each call, a change to an ancestor shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Deeper UI hierarchies than this are laid out from the deepest part that fits (never in practice).
constexpr int kMaxDepth = 128;

constexpr float kMinScale = 1e-12f;

RectPose ScreenPose() {
    RectPose p;
    p.origin = {0, 0};
    p.scale = {1, 1};
    p.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return p;
}

Vector2 ScaleXY(const GameObject& go) {
    const Vector3 s = go.transform()->localScale();
    return {s.x, s.y};
}
} // namespace

bool RectPose::ScreenToLocal(Vector2 screen, Vector2& local) const {
    // Returns before local is written, so the caller's value is untouched on failure. The test is
    // on magnitude, so negative scales still convert.
    if (std::fabs(scale.x) < kMinScale || std::fabs(scale.y) < kMinScale) return false;
    local = {(screen.x - origin.x) / scale.x, (screen.y - origin.y) / scale.y};
    return true;
}

Rect RectPose::screenRect() const {
    const Vector2 a = LocalToScreen(rect.min());
    const Vector2 b = LocalToScreen(rect.max());
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 ref = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    return parentRect.min() + Vector2::Scale(parentRect.size(), ref);
}

RectPose RectTransform::ChildPose(const RectPose& parent, Vector2 localScale) const {
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 800 *
    // 0.5 + 20 = 420.
    const Vector2 size = Vector2::Scale(parent.rect.size(), anchorMax - anchorMin) + sizeDelta;
    const Vector2 pivotLocal = AnchorReference(parent.rect) + anchoredPosition;
    RectPose p;
    // Only the parent's scale enters the origin, so an object's own scale grows it around its
    // pivot without moving the pivot.
    p.origin = parent.LocalToScreen(pivotLocal);
    p.scale = Vector2::Scale(parent.scale, localScale);
    p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
}

RectPose RectTransform::PoseOf(const GameObject& object) {
    // The chain up to the outermost canvas, then laid out downwards from it.
    const GameObject* chain[kMaxDepth];
    int n = 0;
    int rootIndex = -1;
    for (const Transform* t = object.transform(); t && n < kMaxDepth; t = t->parent()) {
        chain[n] = t->gameObject();
        // Each canvas met on the way up overwrites the last, which leaves the outermost; nested
        // canvases are then laid out like any other object.
        if (chain[n]->GetComponent<Canvas>()) rootIndex = n;
        ++n;
    }
    RectPose pose;
    int start;
    if (rootIndex >= 0) {
        pose = chain[rootIndex]->GetComponent<Canvas>()->rootPose();
        // The canvas has supplied its own pose, so layout resumes at its child. For the canvas
        // itself start is -1 and the loop below is skipped.
        start = rootIndex - 1;
    } else {
        pose = ScreenPose();
        start = n - 1;
    }
    for (int i = start; i >= 0; --i)
        if (const RectTransform* rt = chain[i]->GetComponent<RectTransform>())
            pose = rt->ChildPose(pose, ScaleXY(*chain[i]));
    return pose;
}

RectPose RectTransform::pose() const { return PoseOf(*gameObject()); }

Rect RectTransform::rect() const { return pose().rect; }

Rect RectTransform::screenRect() const { return pose().screenRect(); }

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    const RectPose p = pose();
    const Rect& r = p.rect;
    const Vector2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 s = p.LocalToScreen(local[i]);
        corners[static_cast<size_t>(i)] = {s.x, s.y, 0};
    }
}

Vector3 RectTransform::position() const {
    const Vector2 o = pose().origin;
    return {o.x, o.y, 0};
}

void RectTransform::SetPosition(Vector3 world) {
    const Transform* parent = transform()->parent();
    // A canvas root is placed by the canvas, not by its anchors.
    if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return;
    const RectPose parentPose = parent ? PoseOf(*parent->gameObject()) : ScreenPose();
    Vector2 local;
    if (!parentPose.ScreenToLocal({world.x, world.y}, local)) return;
    // Inverse of ChildPose, which adds anchoredPosition to this same reference point.
    anchoredPosition = local - AnchorReference(parentPose.rect);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 delta = value - offsetMin();
    sizeDelta = sizeDelta - delta;
    // Shifting the pivot by this share keeps offsetMax fixed. With size 100, pivot 0.5 and
    // position 0, changing offsetMin from -50 to -30 gives size 80 and position 10, so the upper
    // offset stays 50.
    anchoredPosition = anchoredPosition + Vector2::Scale(delta, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 delta = value - offsetMax();
    sizeDelta = sizeDelta + delta;
    anchoredPosition = anchoredPosition + Vector2::Scale(delta, pivot);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on after a hit so that the outermost canvas is returned, not the nearest.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

} // namespace engine
