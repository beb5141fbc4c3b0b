#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "kits/rig/ACurves.h"
#include "kits/rig/SpringSettings.h"

#include <cstdint>

namespace kits::rig {

// Which transform a motion moves: the camera or the held item.
enum class MotionType : int32_t { Camera = 0, Item = 1 };

// Where the weapon sits in each stance and during actions (locations in metres, rotations in degrees).
struct ItemOffsets {
    engine::Vector3 standingLocation, standingRotation;
    engine::Vector3 aimingLocation, aimingRotation;
    engine::Vector3 runningLocation, runningRotation;
    engine::Vector3 crouchingLocation, crouchingRotation;
    engine::Vector3 actionLocation, actionRotation;

    STRIKE_RECORD(ItemOffsets) {
        r.Field("standingLocation", &ItemOffsets::standingLocation);
        r.Field("standingRotation", &ItemOffsets::standingRotation);
        r.Field("aimingLocation", &ItemOffsets::aimingLocation);
        r.Field("aimingRotation", &ItemOffsets::aimingRotation);
        r.Field("runningLocation", &ItemOffsets::runningLocation);
        r.Field("runningRotation", &ItemOffsets::runningRotation);
        r.Field("crouchingLocation", &ItemOffsets::crouchingLocation);
        r.Field("crouchingRotation", &ItemOffsets::crouchingRotation);
        r.Field("actionLocation", &ItemOffsets::actionLocation);
        r.Field("actionRotation", &ItemOffsets::actionRotation);
    }
};

// The weapon pulled in when it is lowered near a wall.
struct LowerData {
    SpringSettings interpolation = SpringSettings::Default();
    engine::Vector3 locationOffset, rotationOffset;

    STRIKE_RECORD(LowerData) {
        r.Field("interpolation", &LowerData::interpolation);
        r.Field("locationOffset", &LowerData::locationOffset);
        r.Field("rotationOffset", &LowerData::rotationOffset);
    }
};

// Leaning paths of the item and the camera, aiming and not.
struct LeaningData {
    const ACurves* itemAiming = nullptr;
    const ACurves* itemStanding = nullptr;
    const ACurves* cameraAiming = nullptr;
    const ACurves* cameraStanding = nullptr;

    STRIKE_RECORD(LeaningData) {
        r.Field("itemAiming", &LeaningData::itemAiming);
        r.Field("itemStanding", &LeaningData::itemStanding);
        r.Field("cameraAiming", &LeaningData::cameraAiming);
        r.Field("cameraStanding", &LeaningData::cameraStanding);
    }
};

// Kick paths over the shots of one trigger pull, aiming and not.
struct RecoilData {
    float standingStateMultiplier = 1;
    const ACurves* standingState = nullptr;
    float aimingStateMultiplier = 1;
    const ACurves* aimingState = nullptr;

    STRIKE_RECORD(RecoilData) {
        r.Field("standingStateMultiplier", &RecoilData::standingStateMultiplier);
        r.Field("standingState", &RecoilData::standingState);
        r.Field("aimingStateMultiplier", &RecoilData::aimingStateMultiplier);
        r.Field("aimingState", &RecoilData::aimingState);
    }
};

// A weapon's data for the procedural motions of the view and the held item.
class ItemAnimationDataBehaviour : public engine::Component {
public:
    virtual const ItemOffsets& GetItemOffsets() const = 0;
    virtual const LowerData& GetLowerData() const = 0;
    virtual const LeaningData& GetLeaningData() const = 0;
    // Null for a motion type other than Camera or Item.
    virtual const RecoilData* GetRecoilData(MotionType motionType) const = 0;

    STRIKE_REFLECT(ItemAnimationDataBehaviour, engine::Component) {}
};

} // namespace kits::rig

STRIKE_ENUM(kits::rig::MotionType, {"Camera", 0}, {"Item", 1});
