#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Reflect.h"
#include "engine/math/AnimationCurve.h"
#include "kits/rig/SpringSettings.h"

#include <vector>

namespace kits::rig {

// A location and a rotation path of a motion (x, y, z curves each), with their scale and springs.
// A curve list is used only when it holds exactly three curves.
class ACurves : public engine::Asset {
public:
    float locationMultiplier = 1;
    SpringSettings locationSpring = SpringSettings::Default();
    std::vector<engine::AnimationCurve> locationCurves;
    float rotationMultiplier = 1;
    SpringSettings rotationSpring = SpringSettings::Default();
    std::vector<engine::AnimationCurve> rotationCurves;

    STRIKE_REFLECT(ACurves, engine::Asset) {
        r.Field("locationMultiplier", &ACurves::locationMultiplier);
        r.Field("locationSpring", &ACurves::locationSpring);
        r.Field("locationCurves", &ACurves::locationCurves);
        r.Field("rotationMultiplier", &ACurves::rotationMultiplier);
        r.Field("rotationSpring", &ACurves::rotationSpring);
        r.Field("rotationCurves", &ACurves::rotationCurves);
    }
};

} // namespace kits::rig
