/*
 * Stores a weapon's motion settings as reflected fields and hands them out through the base
 * class's getters. The getters return the component's own fields by reference or pointer, not
 * copies, so a caller sees later changes and must not keep the result longer than the component
 * lives.
 */
#pragma once
#include "kits/rig/ItemAnimationDataBehaviour.h"

namespace kits::rig {

// Motion data authored on each weapon.
class ItemAnimationData : public ItemAnimationDataBehaviour {
public:
    ItemOffsets itemOffsets;
    LowerData lowerData;
    LeaningData leaningData;
    RecoilData cameraRecoilData;
    RecoilData weaponRecoilData;

    const ItemOffsets& GetItemOffsets() const override { return itemOffsets; }
    const LowerData& GetLowerData() const override { return lowerData; }
    const LeaningData& GetLeaningData() const override { return leaningData; }
    const RecoilData* GetRecoilData(MotionType motionType) const override {
        switch (motionType) {
        case MotionType::Camera: return &cameraRecoilData;
        case MotionType::Item: return &weaponRecoilData;
        }
        // Reached only by a value cast from an integer that matches neither enumerator, so callers
        // have to allow for null.
        return nullptr;
    }

    STRIKE_REFLECT(ItemAnimationData, ItemAnimationDataBehaviour) {
        r.Field("itemOffsets", &ItemAnimationData::itemOffsets);
        r.Field("lowerData", &ItemAnimationData::lowerData);
        r.Field("leaningData", &ItemAnimationData::leaningData);
        r.Field("cameraRecoilData", &ItemAnimationData::cameraRecoilData);
        r.Field("weaponRecoilData", &ItemAnimationData::weaponRecoilData);
    }
};

} // namespace kits::rig
