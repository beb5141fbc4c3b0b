/*
 * Keeps live decibel values beside the authored parameters and turns the master one into a linear
 * gain. Names are resolved to an index by Find, and that index is used in both exposedParameters
 * and the list from Values. SetFloat clamps and stores a value, then has the engine read the gain
 * again if this mixer is the one it uses.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace engine {

int AudioMixer::Find(std::string_view name) const {
    for (size_t i = 0; i < exposedParameters.size(); ++i)
        if (exposedParameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A changed parameter count rebuilds the whole list from the authored values, which drops values
// set at run time.
std::vector<float>& AudioMixer::Values() const {
    if (values_.size() != exposedParameters.size()) {
        values_.resize(exposedParameters.size());
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i] = Mathf::Clamp(exposedParameters[i].value, kMinDecibels, kMaxDecibels);
    }
    return values_;
}

bool AudioMixer::SetFloat(std::string_view name, float value) const {
    const int i = Find(name);
    if (i < 0 || std::isnan(value)) {
        Log::Error("AudioMixer " + assetPath() + ": " +
                   (i < 0 ? "no exposed parameter " + std::string(name) : std::string(name) + " is not a number"));
        return false;
    }
    Values()[static_cast<size_t>(i)] = Mathf::Clamp(value, kMinDecibels, kMaxDecibels);
    if (AudioEngine* engine = AudioEngine::current(); engine && engine->mixer() == this) engine->RefreshMasterGain();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const int i = Find(name);
    if (i < 0) return false;
    value = Values()[static_cast<size_t>(i)];
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) const {
    const int i = Find(name);
    if (i < 0) return false;
    // Goes through SetFloat so that clamping and the engine's gain refresh apply here too.
    return SetFloat(name, exposedParameters[static_cast<size_t>(i)].value);
}

float AudioMixer::masterGain() const {
    float db = 0;
    if (!GetFloat(masterVolumeParameter, db)) return 1;
    return DecibelsToGain(db);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also gives silence. Above the floor, 20 dB gives
    // a gain of 10 and -20 dB gives 0.1.
    if (!(decibels > kMinDecibels)) return 0;
    return std::pow(10.0f, Mathf::Min(decibels, kMaxDecibels) / 20.0f);
}

bool AudioMixer::OnLoaded(std::string& error) {
    for (size_t i = 0; i < exposedParameters.size(); ++i) {
        const AudioMixerParameter& p = exposedParameters[i];
        // Find returns the first match, so a repeated name at index 3 yields the earlier index and
        // is caught as a duplicate.
        if (p.name.empty() || Find(p.name) != static_cast<int>(i)) {
            error = p.name.empty() ? "an exposed parameter has no name"
                                   : "exposed parameter '" + p.name + "' is declared twice";
            return false;
        }
        if (!std::isfinite(p.value)) {
            error = "exposed parameter '" + p.name + "' is not a number";
            return false;
        }
    }
    // Cleared first because Values rebuilds only on a size mismatch; a reload with the same count
    // would otherwise keep old values.
    values_.clear();
    Values();
    return true;
}

} // namespace engine
