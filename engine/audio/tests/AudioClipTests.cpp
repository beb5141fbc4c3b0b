/*
 * Tests how clips come from WAV files, JSON assets and synth recipes. The file tests build bytes
 * with WavBytes, write them into the data directory of a HeadlessWorld and load them from there,
 * while the synthesis tests render tones and measure them by zero crossings and peaks. Bad input
 * is listed in tables whose rows hold a test name, a way to make the bad input and a part of the
 * message expected for it.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavReader.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;
using namespace engine::testing;

namespace {

// A RIFF/WAVE file written byte by byte, so each field can be spoiled on purpose.
struct WavBytes {
    // The defaults describe a valid mono file, so a test changes only the fields it is about.
    // Format and bits are only written into the header; the samples stay 16-bit integers.
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 44100;
    int16_t blockAlign = -1; // -1: channels * 2
    std::vector<int16_t> samples = {0, 16384, -16384, 32767};
    bool extensible = false;
    bool junkChunk = false;
    // Changes the claimed size but not the bytes: with 100 added, the 8 bytes of default samples
    // claim to be 108 and run past the end of the file.
    int32_t dataSizeDelta = 0; // added to the data chunk's size field
    bool dataFirst = false;

    static void U16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void U32(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    static void Tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> fmt, data, body;
        // An extensible header carries the marker here and the real format tag at the start of its
        // sub-format GUID, where WavReader looks for it.
        U16(fmt, extensible ? 0xFFFE : format);
        U16(fmt, channels);
        U32(fmt, rate);
        U32(fmt, rate * channels * 2);
        U16(fmt, blockAlign < 0 ? static_cast<uint16_t>(channels * 2) : static_cast<uint16_t>(blockAlign));
        U16(fmt, bits);
        if (extensible) {
            // The extension has 22 bytes: 2 for the valid bits, 4 for the channel mask and 16 for
            // the GUID. With the 16 basic bytes and this length field the chunk reaches the 40
            // bytes that WavReader asks for.
            U16(fmt, 22);
            U16(fmt, bits);
            U32(fmt, 0);
            U16(fmt, format); // sub-format GUID starts with the format tag
            for (int i = 0; i < 14; ++i) fmt.push_back(0);
        }
        for (int16_t s : samples) U16(data, static_cast<uint16_t>(s));
        auto chunk = [&](const char* tag, const std::vector<uint8_t>& c, int32_t delta) {
            Tag(body, tag);
            U32(body, static_cast<uint32_t>(static_cast<int32_t>(c.size()) + delta));
            body.insert(body.end(), c.begin(), c.end());
            // The pad byte is not part of the chunk's size field, so a reader has to add it by
            // itself.
            if (c.size() & 1) body.push_back(0);
        };
        // Three bytes are an odd size on purpose: a reader that forgot the padding would look for
        // the next chunk one byte too early.
        if (junkChunk) chunk("LIST", {1, 2, 3}, 0);
        if (dataFirst) chunk("data", data, dataSizeDelta);
        chunk("fmt ", fmt, 0);
        if (!dataFirst) chunk("data", data, dataSizeDelta);
        std::vector<uint8_t> file;
        Tag(file, "RIFF");
        // The RIFF size counts the WAVE tag as well as the chunks, hence the 4.
        U32(file, static_cast<uint32_t>(body.size() + 4));
        Tag(file, "WAVE");
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

// GoogleTest makes a new fixture object for each test, so each test has a HeadlessWorld of its own
// to write files into.
class WavFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = w.dataDir() + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the path is used.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    HeadlessWorld w;
};

TEST_F(WavFileTest, ReadsMonoAndStereoPcm16) {
    WavBytes mono;
    mono.junkChunk = true; // chunks the reader does not know are skipped
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(clip.LoadWavFile(Write("mono.wav", mono.Build()), error)) << error;
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.samples(), 4);
    EXPECT_FLOAT_EQ(clip.data()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.data()[2], -0.5f);
    EXPECT_NEAR(clip.length(), 4.0f / 44100, 1e-9);

    WavBytes stereo;
    stereo.channels = 2;
    stereo.extensible = true;
    // Loads into the clip that already holds the mono sound, so the new data has to replace the
    // old. The same four values now make two sample frames of two channels.
    ASSERT_TRUE(clip.LoadWavFile(Write("stereo.wav", stereo.Build()), error)) << error;
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.samples(), 2);
}

TEST_F(WavFileTest, ClipsAndMixersLoadThroughTheAssetDatabase) {
    // The JSON below names its types by string, so they are registered before the database loads
    // anything.
    RegisterAudioTypes();
    std::filesystem::create_directories(w.dataDir() + "/assets/sounds");
    std::filesystem::create_directories(w.dataDir() + "/sounds");
    Write("sounds/door.wav", WavBytes{}.Build());
    auto asset = [&](const std::string& name, const std::string& json) {
        std::ofstream(w.dataDir() + "/assets/sounds/" + name + ".json") << json;
    };
    asset("door", R"({"type": "AudioClip", "fields": {"file": "sounds/door.wav"}})");
    asset("beep", R"({"type": "AudioClip", "fields": {"tones": [
        {"waveform": "Square", "frequency": 880, "duration": 0.1, "volume": 0.3},
        {"waveform": "Noise", "start": 0.05, "duration": 0.05}]}})");
    // Its sound file is never written, so this asset has to fail while the others load.
    asset("lost", R"({"type": "AudioClip", "fields": {"file": "sounds/lost.wav"}})");
    asset("Mixer",
          R"({"type": "AudioMixer", "fields": {"exposedParameters": [{"name": "MasterVolume", "value": -6}]}})");

    content::AssetDatabase db(w.dataDir());
    const AudioClip* door = db.Load<AudioClip>("assets/sounds/door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->samples(), 4);
    EXPECT_EQ(door->name(), "door");
    const AudioClip* beep = db.Load<AudioClip>("assets/sounds/beep");
    ASSERT_NE(beep, nullptr);
    // Both tones end at 0.1 seconds, the noise because 0.05 + 0.05 is 0.1, and 0.1 * 44100 is
    // 4410.
    EXPECT_EQ(beep->samples(), 4410);
    const AudioMixer* mixer = db.Load<AudioMixer>("assets/sounds/Mixer");
    ASSERT_NE(mixer, nullptr);
    // -6 dB is a gain of 10^(-6/20), about 0.501.
    EXPECT_NEAR(mixer->masterGain(), 0.501f, 1e-3);
    EXPECT_EQ(db.Load<AudioClip>("assets/sounds/lost"), nullptr);
    // Exactly one error also shows that the three good assets reported nothing.
    ASSERT_EQ(db.loadErrors().size(), 1u);
    EXPECT_NE(db.loadErrors()[0].ToString().find("lost.wav: cannot open"), std::string::npos)
        << db.loadErrors()[0].ToString();
}

// One file that must be refused. WavReader takes any sample rate, so the WrongRate row is turned
// down by AudioClip instead. The NoData row cuts the file after 12 + 8 + 16 = 36 bytes, which
// leaves only the header and the format chunk, and sets the RIFF size to 36 - 8 = 28 to match.
struct BadWav {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* message;
};

class BadWavFiles : public WavFileTest, public ::testing::WithParamInterface<BadWav> {};

TEST_P(BadWavFiles, AreRefusedWithAClearError) {
    const std::string path = Write("bad.wav", GetParam().bytes());
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(clip.LoadWavFile(path, error));
    // Searching backwards from position 0 can match only at the very start, so the path has to
    // come first in the message.
    EXPECT_EQ(error.rfind(path, 0), 0u) << error; // names the file
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(clip.samples(), 0);
}

// Applies one change to a valid file description and returns it by value, so that Build can be
// called on the result.
WavBytes With(std::function<void(WavBytes&)> f) {
    WavBytes b;
    f(b);
    return b;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, BadWavFiles,
    ::testing::Values(
        BadWav{"Empty", [] { return std::vector<uint8_t>{}; }, "not a RIFF/WAVE file"},
        BadWav{"Text", [] { std::string s = "hello, this is not sound"; return std::vector<uint8_t>(s.begin(), s.end()); }, "not a RIFF/WAVE file"},
        BadWav{"Float", [] { return With([](auto& b) { b.format = 3; }).Build(); }, "not PCM"},
        BadWav{"EightBit", [] { return With([](auto& b) { b.bits = 8; }).Build(); }, "8-bit"},
        BadWav{"SixChannels", [] { return With([](auto& b) { b.channels = 6; b.samples.resize(6); }).Build(); }, "6 channels"},
        BadWav{"WrongRate", [] { return With([](auto& b) { b.rate = 22050; }).Build(); }, "22050 Hz"},
        BadWav{"BadBlockAlign", [] { return With([](auto& b) { b.blockAlign = 3; }).Build(); }, "block size"},
        BadWav{"TruncatedData", [] { return With([](auto& b) { b.dataSizeDelta = 100; }).Build(); }, "runs past the end"},
        BadWav{"HalfFrame", [] { return With([](auto& b) { b.channels = 2; b.samples.resize(3); }).Build(); }, "inside a sample frame"},
        BadWav{"NoSamples", [] { return With([](auto& b) { b.samples.clear(); }).Build(); }, "no samples"},
        BadWav{"DataBeforeFormat", [] { return With([](auto& b) { b.dataFirst = true; }).Build(); }, "before the format"},
        BadWav{"NoData", [] { auto v = WavBytes{}.Build(); v.resize(12 + 8 + 16); v[4] = 28; return v; }, "no data chunk"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(WavFileTest, MissingFileIsAnError) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(clip.LoadWavFile(w.dataDir() + "/none.wav", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// ---- synthesis ------------------------------------------------------------------------------------

int ZeroCrossings(std::span<const float> s, size_t from, size_t to) {
    // Counts sign changes between neighbours, with 0 taken as positive. The first pair is from and
    // from + 1, so nothing before the range is read; to must not exceed the length.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

float Peak(std::span<const float> s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(SynthesisTest, ToneHasItsPitchLengthAndEnvelope) {
    AudioClip clip;
    SynthTone tone;
    tone.frequency = 441;
    tone.duration = 0.5f;
    tone.volume = 0.8f;
    tone.attack = 0.1f;
    // With no decay and the default sustain of 1, the level stays full from 0.1 to 0.4 seconds,
    // that is from sample 4410 to 17640. The middle window checked below lies well inside that.
    tone.decay = 0;
    tone.release = 0.1f;
    clip.tones = {tone};
    std::string error;
    ASSERT_TRUE(clip.OnLoaded(error)) << error;
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.samples(), 22050);
    // 441 Hz crosses zero twice per cycle: 441 times in half a second.
    EXPECT_NEAR(ZeroCrossings(clip.data(), 0, 22050), 441, 2);
    // The window is the first 0.01 seconds of a 0.1 second attack, so the level stays below 0.1
    // and the peak below 0.1 * 0.8 = 0.08.
    EXPECT_LT(Peak(clip.data(), 0, 441), 0.1f);               // rising from silence
    EXPECT_NEAR(Peak(clip.data(), 8820, 13230), 0.8f, 0.01f); // full in the middle
    // At most 20 / 44100 seconds remain of a 0.1 second release, a level of about 0.0045, which at
    // volume 0.8 gives about 0.0036.
    EXPECT_LT(Peak(clip.data(), 22050 - 20, 22050), 0.005f);  // faded out at the end
}

TEST(SynthesisTest, SweepRisesAndNoiseBurstIsRepeatable) {
    SynthTone sweep;
    sweep.waveform = SynthWaveform::Triangle;
    sweep.frequency = 200;
    sweep.endFrequency = 2000;
    sweep.duration = 1;
    std::vector<float> out;
    std::string error;
    ASSERT_TRUE(ToneSynth::Render({sweep}, 44100, out, error)) << error;
    // The first tenth averages about 290 Hz and has about 58 crossings; the last averages about
    // 1910 Hz and has about 382, well over three times as many.
    EXPECT_LT(ZeroCrossings(out, 0, 4410) * 3, ZeroCrossings(out, 39690, 44100));

    SynthTone burst;
    burst.waveform = SynthWaveform::Noise;
    burst.frequency = 300; // a dark thump
    burst.duration = 0.3f;
    burst.volume = 0.6f;
    burst.start = 0.1f;
    burst.seed = 7;
    AudioClip a, b;
    a.tones = b.tones = {burst, sweep};
    ASSERT_TRUE(a.OnLoaded(error)) << error;
    ASSERT_TRUE(b.OnLoaded(error)) << error;
    // The sweep ends at 1 second and the burst at 0.4, so the sweep sets the length.
    EXPECT_EQ(a.samples(), 44100);
    EXPECT_TRUE(std::equal(a.data().begin(), a.data().end(), b.data().begin()));
    // The burst is rendered alone here, so a difference between the two results can come only from
    // the seed.
    burst.seed = 8;
    std::vector<float> other, first;
    ASSERT_TRUE(ToneSynth::Render({burst}, 44100, other, error));
    burst.seed = 7;
    ASSERT_TRUE(ToneSynth::Render({burst}, 44100, first, error));
    EXPECT_FALSE(std::equal(first.begin(), first.end(), other.begin()));
    // The burst starts at sample 0.1 * 44100 = 4410; stopping at 4400 leaves some room for
    // rounding.
    EXPECT_EQ(Peak(first, 0, 4400), 0.0f); // silent before its start
    EXPECT_GT(Peak(first, 4410, 8820), 0.2f);
    // The burst at volume 0.6 and the sweep at the default 0.5 can add up to more than 1, so the
    // clamp has to hold them.
    for (float s : a.data()) ASSERT_LE(std::fabs(s), 1.0f);
}

// One recipe error, made by changing a tone that is valid by default.
struct BadRecipe {
    const char* name;
    std::function<void(SynthTone&)> spoil;
    const char* message;
};

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, AreRefused) {
    SynthTone t;
    GetParam().spoil(t);
    AudioClip clip;
    // A valid tone goes first, so the index in the message has to be that of the second tone and
    // not simply 0.
    clip.tones = {SynthTone{}, t};
    std::string error;
    EXPECT_FALSE(clip.OnLoaded(error));
    EXPECT_NE(error.find("tone 1"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The SilentTone row passes the range check, which allows 0 Hz for noise, and fails the later rule
// for the other waveforms; its expected message therefore differs from that of AboveNyquist.
INSTANTIATE_TEST_SUITE_P(Tones, BadRecipes,
                         ::testing::Values(BadRecipe{"ZeroDuration", [](auto& t) { t.duration = 0; }, "duration"},
                                           BadRecipe{"HourLong", [](auto& t) { t.duration = 3600; }, "duration"},
                                           BadRecipe{"NaNVolume", [](auto& t) { t.volume = std::nanf(""); }, "volume"},
                                           BadRecipe{"LoudVolume", [](auto& t) { t.volume = 2; }, "volume"},
                                           BadRecipe{"AboveNyquist", [](auto& t) { t.frequency = 30000; }, "frequency"},
                                           BadRecipe{"SilentTone", [](auto& t) { t.frequency = 0; },
                                                     "needs a frequency"},
                                           BadRecipe{"NegativeStart", [](auto& t) { t.start = -1; }, "start"},
                                           BadRecipe{"NegativeAttack", [](auto& t) { t.attack = -0.1f; }, "attack"},
                                           BadRecipe{"SustainAboveOne", [](auto& t) { t.sustain = 1.5f; }, "sustain"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthesisTest, AClipTakesAFileOrTonesButNotBothOrNeither) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(clip.OnLoaded(error));
    EXPECT_NE(error.find("needs a file or tones"), std::string::npos);
    clip.file = "a.wav";
    clip.tones = {SynthTone{}};
    // No a.wav is written here, yet the expected message is about having both sources and not
    // about a file that cannot be opened.
    EXPECT_FALSE(clip.OnLoaded(error));
    EXPECT_NE(error.find("not both"), std::string::npos);
}

} // namespace
