/*
 * Gathers curve samples into numbered slots and writes the blended result to transforms. Binding
 * turns a path and property into a slot index. Within a frame, Begin loads the transforms' current
 * values, each layer is sampled into per-side scratch values and folded into the running result,
 * and Apply writes out the slots that some layer touched. Indices stay valid until Clear, because
 * slots are only appended.
 */
#include "engine/animation/TransformPose.h"

#include "engine/core/Transform.h"

namespace engine {

void TransformPose::Clear() {
    slots_.clear();
    layerTouched_.clear();
}

int TransformPose::Bind(Transform& root, const std::string& path, TransformProperty property) {
    // Clips that drive the same path and property must get the same index, otherwise their values
    // could not blend with each other.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].property == property && slots_[i].path == path) return static_cast<int>(i);
    Slot s;
    s.path = path;
    s.property = property;
    s.target = root.Find(path);
    slots_.push_back(std::move(s));
    // A slot enters layerTouched_ at most once per layer, while its sides bits are still zero, so
    // this capacity keeps the push_back in Sample from allocating.
    layerTouched_.reserve(slots_.size());
    return static_cast<int>(slots_.size() - 1);
}

void TransformPose::Rebind(Transform& root) {
    for (Slot& s : slots_) s.target = root.Find(s.path);
}

void TransformPose::BindClip(Transform& root, const AnimationClipData& clip, std::vector<int>& out) {
    for (const TransformCurve& c : clip.curves) out.push_back(Bind(root, c.path, c.property));
}

void TransformPose::Begin() {
    for (Slot& s : slots_) {
        s.driven = false;
        s.sides = 0;
        Transform* t = s.target.get();
        if (!t) continue;
        switch (s.property) {
        case TransformProperty::LocalPosition: s.value = t->localPosition(); break;
        case TransformProperty::LocalScale: s.value = t->localScale(); break;
        case TransformProperty::LocalRotation: s.rotation = t->localRotation(); break;
        }
    }
}

void TransformPose::BeginLayer() {
    for (int i : layerTouched_) slots_[static_cast<size_t>(i)].sides = 0;
    layerTouched_.clear();
}

// Side values hold Euler angles for rotations while the running result is a quaternion, so it is
// converted before curves overwrite single channels.
Vector3 TransformPose::Fallback(const Slot& s) {
    return s.property == TransformProperty::LocalRotation ? s.rotation.eulerAngles() : s.value;
}

void TransformPose::Sample(const AnimationClipData& clip, std::span<const int> slots, float t, int side) {
    const size_t n = std::min(slots.size(), clip.curves.size());
    const uint8_t bit = static_cast<uint8_t>(1u << side);
    for (size_t i = 0; i < n; ++i) {
        if (slots[i] < 0) continue;
        Slot& s = slots_[static_cast<size_t>(slots[i])];
        if (!s.target) continue;
        if (!s.sides) layerTouched_.push_back(slots[i]);
        // A side starts from the result so far, so a channel without a curve keeps what the
        // transform or the earlier layers gave it.
        if (!(s.sides & bit)) {
            s.side[side] = Fallback(s);
            s.sides |= bit;
        }
        const TransformCurve& c = clip.curves[i];
        Vector3& v = s.side[side];
        if (c.x) v.x = c.x->Evaluate(t);
        if (c.y) v.y = c.y->Evaluate(t);
        if (c.z) v.z = c.z->Evaluate(t);
    }
}

void TransformPose::EndLayer(float blend, float weight) {
    for (int i : layerTouched_) {
        Slot& s = slots_[static_cast<size_t>(i)];
        // A side that did not sample this slot is replaced by the result so far, so a property
        // driven by only one of two blended states fades from or to the value beneath it.
        const bool a = s.sides & 1, b = s.sides & 2;
        if (s.property == TransformProperty::LocalRotation) {
            const Quaternion qa = a ? Quaternion::Euler(s.side[0]) : s.rotation;
            const Quaternion qb = b ? Quaternion::Euler(s.side[1]) : s.rotation;
            const Quaternion layer = Quaternion::Slerp(qa, qb, blend);
            s.rotation = Quaternion::Slerp(s.rotation, layer, weight);
        } else {
            const Vector3 va = a ? s.side[0] : s.value;
            const Vector3 vb = b ? s.side[1] : s.value;
            const Vector3 layer = Vector3::Lerp(va, vb, blend);
            // With 10 from the earlier layers, a layer value of 4 and a weight of 0.5, the result
            // is 7.
            s.value = Vector3::Lerp(s.value, layer, weight);
        }
        s.driven = true;
    }
}

void TransformPose::Apply() {
    for (Slot& s : slots_) {
        if (!s.driven) continue;
        Transform* t = s.target.get();
        if (!t) continue;
        switch (s.property) {
        case TransformProperty::LocalPosition: t->SetLocalPosition(s.value); break;
        case TransformProperty::LocalScale: t->SetLocalScale(s.value); break;
        case TransformProperty::LocalRotation: t->SetLocalRotation(s.rotation); break;
        }
    }
}

} // namespace engine
