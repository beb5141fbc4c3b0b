/*
 * Checks that frames full of starting and stopping sounds allocate no memory once playback has
 * settled. Eight sources driven by Noisy run through a warm-up, and then an AllocationScope counts
 * over 600 further frames, each followed by a mix of 512 sample frames. Clips, objects and the mix
 * buffer are made before the scope, since they would be counted otherwise.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::testing;

namespace {

// Plays, stops and layers sounds every few frames, as footsteps and gunfire do.
struct Noisy : Component {
    const AudioClip* step = nullptr;
    const AudioClip* shot = nullptr;
    int frame = 0;
    void Update() override {
        auto* s = GetComponent<AudioSource>();
        ++frame;
        // The periods share no factor, so the calls meet in changing combinations: frame 161 has a
        // one-shot and a Play, and frame 427 stops a one-shot it has just started.
        if (frame % 7 == 0) s->PlayOneShot(shot, 0.5f);
        if (frame % 23 == 0) s->Play();
        if (frame % 61 == 0) s->Stop();
        s->pitch = 0.8f + 0.01f * static_cast<float>(frame % 40);
        s->volume = 0.5f;
    }
};

TEST(AudioAllocationTest, SteadyStateFramesAndMixingAllocateNothing) {
    HeadlessWorld w;
    AudioEngine audio(w.world());
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    auto step = AudioClip::Create("step", 1, std::vector<float>(4410, 0.2f));
    auto shot = AudioClip::Create("shot", 2, std::vector<float>(2 * 8820, 0.3f));
    for (int i = 0; i < 8; ++i) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition({static_cast<float>(i), 0, 2});
        auto* s = go->AddComponent<AudioSource>();
        s->clip = step.get();
        s->spatialBlend = 0.5f;
        auto* n = go->AddComponent<Noisy>();
        n->step = step.get();
        n->shot = shot.get();
    }
    // By frame 61 each of Noisy's three calls has happened at least once, so first-time
    // allocations fall into the warm-up.
    w.RunFrames(120);
    std::vector<float> buffer(2 * 512);
    const uint64_t before = static_cast<NullAudioDevice&>(audio.device()).framesMixed();

    AllocationScope scope;
    for (int i = 0; i < 600; ++i) {
        w.Step();
        audio.Mix(buffer.data(), 512);
    }
    EXPECT_EQ(scope.count(), 0u);
    // Without this the test would also pass if playback had stood still.
    EXPECT_GT(static_cast<NullAudioDevice&>(audio.device()).framesMixed(), before);
}

} // namespace
