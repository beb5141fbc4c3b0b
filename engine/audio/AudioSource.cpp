/*
 * Keeps two pieces of state about a source's sounds, the index of its main voice (-1 for none) and
 * a count of one-shots, while the AudioEngine owns the voices themselves. Play and PlayOneShot
 * first ask Engine, which refuses when there is no engine or the source is disabled. Ends come
 * back through VoiceEnded, which brings the state up to date.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Shared by all sources, so a missing engine is logged once and not again, while reportedDisabled_
// belongs to one source and is cleared by OnEnable.
bool reportedNoEngine = false;
} // namespace

AudioSource::~AudioSource() {
    if (AudioEngine* e = AudioEngine::current()) e->StopVoices(*this);
}

AudioEngine* AudioSource::Engine(const char* what) {
    AudioEngine* e = AudioEngine::current();
    if (!e) {
        if (!reportedNoEngine) {
            reportedNoEngine = true;
            Log::Error(std::string("audio: no AudioEngine, ") + what + " on " + gameObject()->path() + " is silent");
        }
        return nullptr;
    }
    if (!isActiveAndEnabled()) {
        if (!reportedDisabled_) {
            reportedDisabled_ = true;
            Log::Error(std::string("audio: ") + what + " on the disabled source " + gameObject()->path() +
                       " is ignored");
        }
        return nullptr;
    }
    return e;
}

void AudioSource::Play() {
    if (!clip) return;
    AudioEngine* e = Engine("Play");
    if (!e) return;
    // Restarting replaces only the main voice; one-shots already layered on top keep playing.
    if (mainVoice_ >= 0) e->StopVoice(mainVoice_);
    paused_ = false;
    mainVoice_ = e->StartVoice(*this, *clip, 1, false);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("audio: PlayOneShot without a clip on " + gameObject()->path());
        return;
    }
    AudioEngine* e = Engine("PlayOneShot");
    if (!e) return;
    // A negative scale counts as 0, and only a voice that really started (index 0 or more) is
    // counted.
    if (e->StartVoice(*this, *oneShot, volumeScale > 0 ? volumeScale : 0, true) >= 0) ++oneShots_;
}

void AudioSource::Stop() {
    if (AudioEngine* e = AudioEngine::current()) e->StopVoices(*this);
    mainVoice_ = -1;
    oneShots_ = 0;
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const {
    AudioEngine* e = AudioEngine::current();
    return e && mainVoice_ >= 0 ? static_cast<float>(e->VoiceSeconds(mainVoice_)) : 0.0f;
}

void AudioSource::VoiceEnded(int voice) {
    if (voice == mainVoice_) mainVoice_ = -1;
    else if (oneShots_ > 0) --oneShots_;
}

void AudioSource::OnEnable() {
    reportedDisabled_ = false;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
