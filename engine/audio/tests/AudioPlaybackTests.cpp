/*
 * Checks audio playback from the game's side without real sound output. The fixture builds a
 * headless world, an engine on a null device, a listener and one source; a test sets the source
 * up, moves game time on with Step or RunFor, then reads the source's state, the engine's voice
 * count and the device's peak. Where left and right matter, the test calls Mix itself and reads
 * interleaved stereo. The clips hold constant levels, so an expected peak is plain arithmetic on
 * the gains. The last two tests leave the fixture out: one mixes on a real thread while sounds
 * start and stop, the other has no engine at all.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

// A constant level: what comes out of the mixer shows the gain applied to it exactly.
std::unique_ptr<AudioClip> Level(float seconds, float level = 0.5f, int channels = 1) {
    // Rounded, not truncated: a length such as 0.01f has no exact float value, and a product just
    // below a whole number would lose a frame.
    const size_t frames = static_cast<size_t>(std::lround(seconds * AudioClip::kFrequency));
    return AudioClip::Create("level", channels, std::vector<float>(frames * static_cast<size_t>(channels), level));
}

// Members are built in the order they are declared, so the engine has its world before the
// constructor body creates objects, and it is destroyed before that world. Tests that need play on
// awake must switch it on themselves.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        listener = GameObject::Create("Camera")->AddComponent<AudioListener>();
        go = GameObject::Create("Speaker");
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        device().SetMeasureLevels(true); // these tests check what would be heard
    }
    // The cast is unchecked. It holds only as long as an engine constructed without a device
    // argument uses a NullAudioDevice.
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(audio.device()); }
    // Mixes a short block directly, as a device thread would.
    float MixPeak(int frames = 256) {
        // Two floats per frame, left then right, so the default 256 frames need 512.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        audio.Mix(out.data(), frames);
        float p = 0;
        for (float s : out) p = std::max(p, std::fabs(s));
        return p;
    }

    HeadlessWorld w;
    AudioEngine audio{w.world()};
    AudioListener* listener = nullptr;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, HeadlessOneShotPlaysForItsLengthThenStops) {
    auto clip = Level(0.5f);
    source->PlayOneShot(clip.get());
    EXPECT_TRUE(source->isPlaying());
    // 0.45 s lies inside the 0.5 s clip and the next 0.1 s brings the total to 0.55 s, so the end
    // is checked from both sides without landing on it.
    w.RunFor(0.45f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(device().peak(), 0.5f, 1e-6);
    w.RunFor(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.playingVoiceCount(), 0);
    EXPECT_EQ(source->clip, nullptr); // a one-shot leaves the source's own clip alone
}

// A headless run plays nothing, so by default its device mixes nothing; sounds must still move on and
// end exactly as mixed ones do.
TEST_F(AudioTest, WithoutLevelsPlaybackMovesOnAsWhenMixed) {
    auto once = Level(1.0f);
    auto loop = Level(0.25f);
    GameObject* other = GameObject::Create("Loop");
    auto* looping = other->AddComponent<AudioSource>();
    looping->playOnAwake = false;
    looping->clip = loop.get();
    looping->loop = true;
    source->clip = once.get();
    source->pitch = 1.5f;
    struct Seen {
        float onceAt, loopAt;
        bool onceEnded, loopPlays;
        uint64_t frames;
    };
    Seen seen[2];
    // The same scenario runs twice, first with time only and then mixed, and the results are
    // compared after the loop. After 0.4 s the one-shot clip at pitch 1.5 should be at 0.6 s, and
    // the 0.25 s loop at 0.15 s in its second round.
    for (int measure = 0; measure < 2; ++measure) {
        SCOPED_TRACE(measure ? "mixed" : "time only");
        device().SetMeasureLevels(measure != 0);
        const uint64_t before = device().framesMixed();
        source->Play();
        looping->Play();
        w.RunFor(0.4f);
        seen[measure].onceAt = source->time();
        seen[measure].loopAt = looping->time();
        w.RunFor(0.4f);
        seen[measure].onceEnded = !source->isPlaying();
        seen[measure].loopPlays = looping->isPlaying();
        seen[measure].frames = device().framesMixed() - before;
        // The loop is still sounding here, so a zero peak can only come from levels being off, not
        // from silence.
        EXPECT_EQ(device().peak() > 0, measure != 0) << "levels only when asked for";
        // Both sources are stopped and a frame is run, so the second pass starts without voices
        // left over from the first.
        source->Stop();
        looping->Stop();
        w.Step();
    }
    EXPECT_NEAR(seen[0].onceAt, seen[1].onceAt, 1e-3);
    EXPECT_NEAR(seen[0].onceAt, 0.6f, 2e-2);
    EXPECT_NEAR(seen[0].loopAt, seen[1].loopAt, 1e-3);
    EXPECT_TRUE(seen[0].onceEnded && seen[1].onceEnded) << "1 s at pitch 1.5 is over after 0.8 s";
    EXPECT_TRUE(seen[0].loopPlays && seen[1].loopPlays);
    EXPECT_EQ(seen[0].frames, seen[1].frames);
}

TEST_F(AudioTest, PlaybackFollowsGameTimeAndPitch) {
    auto clip = Level(1.0f);
    source->clip = clip.get();
    source->Play();
    w.RunFor(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // With time stopped, 120 frames must neither move the position nor end the sound.
    Time::SetTimeScale(0);
    w.RunFrames(120);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(1);
    // From 0.5 s, 0.2 s at pitch 2 adds 0.4 s and gives 0.9 s. Another 0.1 s would reach 1.1 s,
    // past the end of the 1 s clip.
    source->pitch = 2;
    w.RunFor(0.2f);
    EXPECT_NEAR(source->time(), 0.9f, 2e-3);
    w.RunFor(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayRestartsLoopKeepsGoingAndStopEndsEverything) {
    auto clip = Level(0.25f);
    auto shot = Level(1.0f);
    source->clip = clip.get();
    source->loop = true;
    source->Play();
    // Four rounds of 0.25 s take 1.0 s, which leaves the loop 0.1 s into its fifth.
    w.RunFor(1.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 2e-3);
    source->Play();
    EXPECT_EQ(source->time(), 0);
    // One-shots add voices while Play reuses the source's own: the restarted loop and two shots
    // make three.
    source->PlayOneShot(shot.get());
    source->PlayOneShot(shot.get());
    w.Step();
    EXPECT_EQ(audio.playingVoiceCount(), 3);
    EXPECT_NEAR(device().peak(), 1.0f, 1e-6); // three voices of 0.5 add up and are clipped
    source->Stop();
    // The source reports the stop at once; the voice count and the peak are read only after a
    // frame has run.
    EXPECT_FALSE(source->isPlaying());
    w.Step();
    EXPECT_EQ(audio.playingVoiceCount(), 0);
    EXPECT_EQ(device().peak(), 0.0f);

    source->Play();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Compared exactly below, because a paused position must not move even by a rounding error.
    const float at = source->time();
    w.RunFor(0.1f);
    EXPECT_EQ(source->time(), at);
    source->UnPause();
    w.RunFor(0.1f);
    EXPECT_GT(source->time(), at);
}

TEST_F(AudioTest, SourcesOnInactiveObjectsAreSilent) {
    auto clip = Level(2.0f);
    source->clip = clip.get();
    source->loop = true;
    source->Play();
    w.Step();
    EXPECT_GT(device().peak(), 0.0f);
    go->SetActive(false);
    // Checked before any step: deactivating the object must end playback immediately, not at the
    // next frame.
    EXPECT_FALSE(source->isPlaying());
    w.Step();
    EXPECT_EQ(device().peak(), 0.0f);

    LogCapture log;
    source->Play();
    source->PlayOneShot(clip.get());
    EXPECT_FALSE(source->isPlaying());
    w.Step();
    EXPECT_EQ(device().peak(), 0.0f);
    EXPECT_TRUE(log.Contains("disabled source"));

    // Play on awake: starts again each time the object becomes active.
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Disabling just the component silences it as well, while its object stays active.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MasterVolumeInDecibelsSetsTheOutputGain) {
    AudioMixer mixer;
    mixer.exposedParameters = {{"MasterVolume", 0}};
    std::string error;
    // The mixer is built by hand here, so OnLoaded is called directly, as the asset database would
    // after filling the fields.
    ASSERT_TRUE(mixer.OnLoaded(error)) << error;
    audio.SetMixer(&mixer);
    auto clip = Level(1.0f);
    source->clip = clip.get();
    source->Play();
    w.Step();

    struct Case {
        float decibels, gain;
    };
    // Every 20 dB is a factor of ten, so -40 gives 0.01 and -6.0206 gives 0.5. The bottom, -80,
    // must be true silence and not 0.0001, which the 1e-5 tolerance can tell apart. The case of
    // -100 stays last, since the GetFloat check after the loop expects its clamped value.
    for (const Case& c : {Case{-80, 0}, Case{-40, 0.01f}, Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-100, 0}}) {
        SCOPED_TRACE(c.decibels);
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.decibels));
        EXPECT_NEAR(mixer.masterGain(), c.gain, 1e-5);
        // Mixed before the step, so a new volume has to reach the output without waiting for a
        // game frame. The step then checks the same gain through the device.
        EXPECT_NEAR(MixPeak(), 0.5f * c.gain, 1e-6);
        w.Step();
        EXPECT_NEAR(device().peak(), 0.5f * c.gain, 1e-6);
    }
    float value = 1;
    EXPECT_TRUE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, -80.0f); // clamped to silence
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_TRUE(log.Contains("MusicVolume"));
    EXPECT_TRUE(mixer.ClearFloat("MasterVolume"));
    EXPECT_FLOAT_EQ(mixer.masterGain(), 1);
}

TEST_F(AudioTest, VolumePanAndDistanceShapeTheVoice) {
    auto clip = Level(1.0f, 0.8f);
    source->clip = clip.get();
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    w.Step();
    std::vector<float> out(64);
    audio.Mix(out.data(), 32);
    // Clip level 0.8 times volume 0.5 is 0.4. Even indices are left and odd ones right.
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
    EXPECT_NEAR(out[1], 0.4f, 1e-6);

    // Panning hard left silences the right side but leaves the left at 0.4, no louder than it was
    // in the centre.
    source->panStereo = -1; // hard left
    w.Step();
    audio.Mix(out.data(), 32);
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
    EXPECT_NEAR(out[1], 0.0f, 1e-6);

    source->panStereo = 0;
    source->spatialBlend = 1;
    // Beyond the minimum distance the level falls as minDistance / distance: 1 / 4 of 0.4 is 0.1,
    // all of it on the right.
    source->minDistance = 1;
    go->transform()->SetPosition({4, 0, 0}); // four units to the listener's right
    w.Step();
    audio.Mix(out.data(), 32);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[1], 0.4f / 4, 1e-6);

    source->mute = true;
    w.Step();
    EXPECT_EQ(device().peak(), 0.0f);
}

TEST_F(AudioTest, TheLastEnabledListenerHearsAndNoneMeansSilence) {
    auto clip = Level(2.0f);
    source->clip = clip.get();
    source->spatialBlend = 1;
    source->Play();
    auto* drone = GameObject::Create("Drone")->AddComponent<AudioListener>();
    // The source is still at the origin, so the drone hears 0.5 / 10 = 0.05, and the camera's
    // listener hears the full 0.5 once it takes over again.
    drone->transform()->SetPosition({0, 0, 10});
    w.Step();
    EXPECT_EQ(audio.listener(), drone);
    EXPECT_NEAR(device().peak(), 0.05f, 1e-5); // heard from ten units away
    drone->SetEnabled(false);
    w.Step();
    EXPECT_EQ(audio.listener(), listener);
    EXPECT_NEAR(device().peak(), 0.5f, 1e-6);
    listener->SetEnabled(false);
    w.Step();
    EXPECT_EQ(device().peak(), 0.0f);
    EXPECT_TRUE(source->isPlaying()); // still advancing, only unheard
}

TEST_F(AudioTest, StereoClipsKeepTheirChannels) {
    std::vector<float> samples;
    for (int i = 0; i < 4410; ++i) {
        samples.push_back(0.25f);
        samples.push_back(-0.75f);
    }
    auto clip = AudioClip::Create("stereo", 2, samples);
    // Counted per channel: 8820 floats in two channels are 4410 samples.
    EXPECT_EQ(clip->samples(), 4410);
    source->PlayOneShot(clip.get());
    w.Step();
    std::vector<float> out(8);
    audio.Mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.75f);
    w.RunFor(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, RunningOutOfVoicesRefusesNewSoundsAndRecovers) {
    auto clip = Level(0.2f);
    LogCapture log;
    // No frame runs inside this loop, so the voices are claimed by the calls themselves and the
    // five beyond the limit are refused.
    for (int i = 0; i < AudioEngine::kMaxVoices + 5; ++i) source->PlayOneShot(clip.get());
    EXPECT_EQ(audio.playingVoiceCount(), AudioEngine::kMaxVoices);
    EXPECT_TRUE(log.Contains("voices"));
    w.RunFor(0.3f);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(clip.get());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, DestroyingAPlayingSourceFreesItsVoices) {
    auto clip = Level(1.0f);
    source->clip = clip.get();
    source->Play();
    source->PlayOneShot(clip.get());
    // Both the clip's voice and the one-shot's must go with the object, although each has most of
    // a second left to play.
    Destroy(go);
    w.Step();
    EXPECT_EQ(audio.playingVoiceCount(), 0);
    EXPECT_EQ(device().peak(), 0.0f);
}

// A device with a thread of its own, as the desktop host's is: Mix runs while the main thread
// starts and stops sounds.
class ThreadDevice : public AudioDevice {
public:
    bool Start(AudioEngine& engine, std::string&) override {
        // Set before the thread exists; otherwise its loop could see false and end without mixing
        // a block.
        running_ = true;
        thread_ = std::thread([this, &engine] {
            std::vector<float> buffer(512 * 2);
            while (running_) {
                engine.Mix(buffer.data(), 512);
                // The condition is negated so that NaN, which fails every comparison, counts as
                // bad along with samples outside -1 to 1.
                for (float s : buffer)
                    if (!(std::fabs(s) <= 1.0f)) bad_ = true;
                ++blocks_;
            }
        });
        return true;
    }
    void Stop() override {
        // The flag comes first, or the join would wait forever. The joinable check lets Stop run a
        // second time, or without a Start.
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<bool> running_{false}, bad_{false};
    std::atomic<int> blocks_{0};
    // Must be joined through Stop before the device is destroyed, since destroying a joinable
    // std::thread terminates the program.
    std::thread thread_;
};

TEST(AudioThreadTest, MixOnADeviceThreadWhileTheGameStartsAndStopsSounds) {
    HeadlessWorld w;
    ThreadDevice device;
    // Clips outlive the engine that may be mixing them, as assets do.
    auto shortClip = Level(0.01f, 0.1f);
    auto longClip = Level(0.5f, 0.1f, 2);
    {
        // The inner scope destroys the engine before the clips and the device. The check of
        // running_ after it shows that this stopped the device thread.
        AudioEngine audio(w.world(), device);
        GameObject::Create("Camera")->AddComponent<AudioListener>();
        std::vector<AudioSource*> sources;
        for (int i = 0; i < 16; ++i) {
            auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
            s->playOnAwake = false;
            sources.push_back(s);
        }
        // At least 400 frames, and on until the device thread has mixed a good number of blocks
        // alongside them (a busy machine may start it late).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frame = 0; frame < 400 || (device.blocks_ < 200 && std::chrono::steady_clock::now() < deadline);
             ++frame) {
            for (size_t i = 0; i < sources.size(); ++i) {
                AudioSource* s = sources[i];
                // Adding the index staggers the sources, so with 16 of them each frame contains
                // all five cases. Pitches run from 0.5 to 2.375.
                switch ((frame + static_cast<int>(i)) % 5) {
                case 0: s->PlayOneShot(shortClip.get()); break;
                case 1:
                    s->clip = longClip.get();
                    s->Play();
                    break;
                case 2: s->pitch = 0.5f + static_cast<float>(i) / 8; break;
                case 3: s->Stop(); break;
                default: break;
                }
            }
            w.Step();
        }
        EXPECT_LE(audio.playingVoiceCount(), AudioEngine::kMaxVoices);
    }
    EXPECT_FALSE(device.running_);
    EXPECT_GE(device.blocks_.load(), 200);
    EXPECT_FALSE(device.bad_);
}

TEST(AudioEngineTest, SourcesWithoutAnEngineStaySilentAndSayWhy) {
    HeadlessWorld w;
    LogCapture log;
    auto clip = Level(0.1f);
    // Only a world exists here, so Play has no engine to start a voice on. It must leave the
    // source stopped and log the reason rather than crash.
    auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    w.Step();
    EXPECT_TRUE(log.Contains("no AudioEngine"));
}

} // namespace
