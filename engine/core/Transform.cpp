/*
 * Maintains the transform tree and converts between local and world space. Only local position,
 * rotation and scale are stored; world values are worked out on each call by climbing through the
 * parents, so their cost grows with depth. SetParent keeps the parent link, the child or root list
 * and the scene of the subtree in step. Pose setters write local values, then flag the whole
 * subtree as changed.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {
// Divides axis by axis and gives 0 where the divisor is 0, so a flattened axis does not produce
// infinity or NaN.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
} // namespace

// Descendants are flagged too, because their world pose is derived from this one.
void Transform::MarkChanged() {
    hasChanged = true;
    for (Transform* c : children_) c->MarkChanged();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// All refusals come before the first change, so a refused call leaves the tree as it was. A null
// parent makes the object a root of its current scene.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A destroyed subtree keeps its shape until it is freed: the flush walks it as it was destroyed.
    if (gameObject()->IsDestroyed()) {
        Log::Error("SetParent refused: " + gameObject()->name() + " is destroyed");
        return;
    }
    if (parent && parent->gameObject()->IsDestroyed()) {
        Log::Error("SetParent refused: " + gameObject()->name() + " cannot join destroyed " +
                   parent->gameObject()->name());
        return;
    }
    // IsChildOf also matches the transform itself, so parenting to itself is refused here too.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent refused: " + gameObject()->name() + " cannot become a child of its own descendant " +
                   parent->gameObject()->name());
        return;
    }
    // Read before the links change, since these values are computed through parent_.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    GameObject* go = gameObject();
    Scene* oldScene = go->scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (oldScene) {
        // A root appears once; an object just created under a parent is the last root, so searching
        // from the back keeps building a big scene linear.
        auto& roots = oldScene->roots_;
        // The base of a reverse iterator lies one past its element. For roots A, B, C with B
        // found, it.base() points to C and std::next(it).base() to B.
        if (auto it = std::find(roots.rbegin(), roots.rend(), go); it != roots.rend())
            roots.erase(std::next(it).base());
    }
    parent_ = parent;
    Scene* newScene = parent ? parent->gameObject()->scene() : oldScene;
    if (parent) parent->children_.push_back(this);
    else if (newScene) newScene->roots_.push_back(go);
    if (newScene != oldScene) World::SetSceneOfSubtree(go, newScene);

    if (worldPositionStays) {
        if (parent) {
            // Solves for the local values that give the old world pose. Under an unrotated root
            // parent at x 10 with scale 2, world x 14 becomes local x 2.
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Inverse(parent->rotation()) * worldRot;
            localScale_ = SafeDivide(worldScale, parent->lossyScale());
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkChanged();
    // A root has no parent to switch it off, so it counts as having an active one.
    World::current()->RefreshHierarchyActive(go, parent ? parent->gameObject()->activeInHierarchy() : true);
}

// This is the position in the raw list, destroyed entries included, so it can differ from the
// index in GetRootGameObjects.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject()->scene()) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject());
        return static_cast<int>(it - s->roots_.begin());
    }
    return 0;
}

namespace {
template <class V, class E>
void MoveTo(V& list, E item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, when the size is the last valid slot. Moving A to 5 in A, B, C
    // leaves B, C, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
} // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_) MoveTo(parent_->children_, this, index);
    else if (Scene* s = gameObject()->scene()) MoveTo(s->roots_, gameObject(), index);
}

// A huge index that MoveTo clamps to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first living child that matches each part and does not backtrack: with two children
// named A, "A/B" looks only below the first. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->gameObject()->IsDestroyed() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkChanged();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to isolate
    // the local part.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    MarkChanged();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies per axis and ignores rotation, so below a rotated, unevenly scaled parent it only
// approximates the true scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotation, then offset, and on to the parent. With no rotation, scale 2 and
    // position x 1, a point at x 3 lands at x 7.
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(r) : r;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse, outermost parent first; in the same example x 7 gives (7 -
    // 1) / 2 = 3.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

// Leaves out positions, so only rotation and scale act on the vector.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // TransformDirection applies no scale, so the distance moved is in world units even for
    // Space::Self.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent goes on the left so that the local matrix acts first, as in TransformPoint.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

} // namespace engine
