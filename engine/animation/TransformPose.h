#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

class Transform;

// The transform properties an animated object's clips drive, and their blend within one frame:
//   Begin(); per layer: BeginLayer(); Sample(source, 0); Sample(destination, 1); EndLayer(...); Apply();
// Each property starts from the transform's own value; a layer's result (source and destination
// blended) overrides the result so far by the layer's weight. Properties no clip drives this frame
// keep their values. Allocation happens only in Bind.
class TransformPose {
public:
    void Clear();
    // The slot of (path, property) below root, shared by every clip that drives it. The target is
    // looked up now and again by Rebind; a missing object leaves the slot idle.
    int Bind(Transform& root, const std::string& path, TransformProperty property);
    // Looks up the targets again (children created or renamed since).
    void Rebind(Transform& root);
    // Slots for every curve of clip, in curve order, appended to out.
    void BindClip(Transform& root, const AnimationClipData& clip, std::vector<int>& out);

    void Begin();
    void BeginLayer();
    // Curves of clip at clip time t (seconds); slots[i] belongs to clip.curves[i]. side 0 is the
    // playing state, side 1 the state being blended in.
    void Sample(const AnimationClipData& clip, std::span<const int> slots, float t, int side);
    // Folds the layer in: destination weight `blend` against the source, then `weight` against
    // what the earlier layers made.
    void EndLayer(float blend, float weight);
    // Writes the properties driven this frame.
    void Apply();

    size_t size() const { return slots_.size(); }

private:
    struct Slot {
        Ref<Transform> target;
        std::string path;
        TransformProperty property = TransformProperty::LocalPosition;
        Vector3 value;       // position or scale so far this frame
        Quaternion rotation; // rotation so far this frame
        Vector3 side[2];     // this layer's values (Euler degrees for rotations)
        uint8_t sides = 0;   // bit per side sampled in this layer
        bool driven = false;
    };
    static Vector3 Fallback(const Slot& s);

    std::vector<Slot> slots_;
    std::vector<int> layerTouched_; // slots sampled in the current layer
};

} // namespace engine
