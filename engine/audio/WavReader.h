#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo (plain or extensible format headers).
class WavReader {
public:
    struct Pcm {
        int channels = 0;
        int sampleRate = 0;
        std::vector<float> samples; // interleaved, -1..1
    };
    // False with a message starting with the path when the file is missing or not such a file.
    static bool ReadFile(const std::string& path, Pcm& out, std::string& error);
    // The same for bytes already in memory.
    static bool Parse(std::span<const uint8_t> bytes, Pcm& out, std::string& error);
};

} // namespace engine
