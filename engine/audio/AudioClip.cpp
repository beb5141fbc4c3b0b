/*
 * Fills a clip with float samples from a buffer passed to Create, a WAV file or rendered tones.
 * OnLoaded checks that exactly one of file and tones is set, then hands over to LoadWavFile or
 * Synthesize. Both work on a local buffer and move it in on success, so a failure leaves the
 * earlier samples in place.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavReader.h"
#include "engine/content/AssetDatabase.h"

#include <cassert>

namespace engine {

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int channels, std::vector<float> samples) {
    assert((channels == 1 || channels == 2) && samples.size() % static_cast<size_t>(channels) == 0);
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->data_ = std::move(samples);
    return clip;
}

bool AudioClip::OnLoaded(std::string& error) {
    if (name_.empty()) {
        const size_t slash = assetPath().find_last_of('/');
        name_ = slash == std::string::npos ? assetPath() : assetPath().substr(slash + 1);
    }
    if (file.empty() == tones.empty()) {
        error = file.empty() ? "an audio clip needs a file or tones" : "an audio clip takes a file or tones, not both";
        return false;
    }
    if (!tones.empty()) return Synthesize(error);
    // Relative to the content folder being loaded; the database names the asset in its message.
    const content::AssetDatabase* db = content::AssetDatabase::current();
    // file cannot be empty here: exactly one of the two is set and tones is empty, so front() is
    // valid.
    const bool absolute = file.front() == '/';
    const std::string path = absolute || !db ? file : db->contentDir() + "/" + file;
    return LoadWavFile(path, error);
}

bool AudioClip::LoadWavFile(const std::string& path, std::string& error) {
    WavReader::Pcm pcm;
    if (!WavReader::ReadFile(path, pcm, error)) return false;
    // AudioEngine steps through every clip as if it were 44100 Hz, so a 22050 Hz file would play
    // at double speed.
    if (pcm.sampleRate != kFrequency) {
        error = path + ": sample rate " + std::to_string(pcm.sampleRate) + " Hz; clips must be 44100 Hz";
        return false;
    }
    channels_ = pcm.channels;
    data_ = std::move(pcm.samples);
    return true;
}

bool AudioClip::Synthesize(std::string& error) {
    std::vector<float> out;
    if (!ToneSynth::Render(tones, kFrequency, out, error)) return false;
    channels_ = 1;
    data_ = std::move(out);
    return true;
}

} // namespace engine
