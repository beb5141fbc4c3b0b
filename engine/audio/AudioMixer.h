#pragma once
#include "engine/content/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An exposed mixer value in decibels, with its authored starting value.
struct AudioMixerParameter {
    std::string name;
    float value = 0; // dB

    STRIKE_RECORD(AudioMixerParameter) {
        r.Field("name", &AudioMixerParameter::name);
        r.Field("value", &AudioMixerParameter::value);
    }
};

// The game's output mixer: exposed parameters that scripts set by name. The one named by
// `masterVolumeParameter` ("MasterVolume") attenuates everything the AudioEngine plays:
// 0 dB is full level, -80 dB and below is silence. Values are run-time state of the shared asset
// (main thread); the authored values are where they start.
class AudioMixer : public Asset {
public:
    static constexpr float kMinDecibels = -80;
    static constexpr float kMaxDecibels = 20;

    std::vector<AudioMixerParameter> exposedParameters;
    std::string masterVolumeParameter = "MasterVolume";

    // False (logged) when no exposed parameter has that name or the value is not a number;
    // values are clamped to -80..20 dB.
    bool SetFloat(std::string_view name, float value) const;
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the authored value.
    bool ClearFloat(std::string_view name) const;

    // Linear output gain from the master parameter (1 when the mixer exposes none).
    float masterGain() const;
    // 10^(dB/20), with -80 dB and below as exact silence.
    static float DecibelsToGain(float decibels);

    // After loading: names must be unique and values numbers.
    bool OnLoaded(std::string& error) override;

    STRIKE_REFLECT(AudioMixer, Asset) {
        r.Field("exposedParameters", &AudioMixer::exposedParameters);
        r.Field("masterVolumeParameter", &AudioMixer::masterVolumeParameter);
    }

private:
    int Find(std::string_view name) const;
    // Live values, one per exposed parameter, made on first use.
    std::vector<float>& Values() const;
    mutable std::vector<float> values_;
};

} // namespace engine
