/*
 * Turns a WAV file into interleaved float samples. ReadFile loads the whole file and puts the path
 * in front of any message from Parse. Parse walks the chunks behind the 12-byte header, steps over
 * those it does not know, takes the layout from the format chunk and returns at the first data
 * chunk. Since decoding needs that layout, the format chunk has to come first.
 */
#include "engine/audio/WavReader.h"

#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Little-endian whatever the machine's own byte order: the bytes 0x44 0xAC give 0xAC44, which is
// 44100. The caller makes sure that the bytes exist.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
// A chunk id for messages; bytes that are not printable show as '?'.
std::string TagText(const uint8_t* p) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F) s[static_cast<size_t>(i)] = static_cast<char>(p[i]);
    return s;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// A file larger than this is not a sound effect; refusing it keeps a bad path from eating memory.
constexpr size_t kMaxFileBytes = 256u << 20;

} // namespace

bool WavReader::ReadFile(const std::string& path, Pcm& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which has to be refused before the cast to an unsigned size.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
        error = path + ": the file is too large for a sound clip";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and goes on to Parse, which refuses it as not RIFF/WAVE.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = path + ": cannot read the file";
        return false;
    }
    if (!Parse(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool WavReader::Parse(std::span<const uint8_t> bytes, Pcm& out, std::string& error) {
    // Cleared first and filled only after the last check, so a failed parse leaves no samples
    // behind, not even those of an earlier call.
    out = Pcm{};
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    int channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t at = 12;
    // Fewer than 8 bytes at the end cannot hold a chunk header and are ignored.
    while (at + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        const uint32_t size = U32(header + 4);
        const size_t body = at + 8;
        // Compares with the bytes left instead of adding size to body, a sum that could overflow
        // where size_t has 32 bits. The loop condition keeps the subtraction from going below 0.
        if (size > bytes.size() - body) {
            error = "chunk '" + TagText(header) + "' runs past the end of the file";
            return false;
        }
        const uint8_t* p = bytes.data() + body;
        if (Tag(header, "fmt ")) {
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            uint16_t format = U16(p);
            channels = U16(p + 2);
            rate = U32(p + 4);
            blockAlign = U16(p + 12);
            bits = U16(p + 14);
            if (format == kFormatExtensible) {
                // The sub-format GUID takes bytes 24 to 39 of the chunk, hence the minimum of 40.
                if (size < 40) {
                    error = "the extensible format chunk is too short";
                    return false;
                }
                format = U16(p + 24); // first two bytes of the sub-format GUID
            }
            if (format != kFormatPcm) {
                error = "format " + std::to_string(format) + " is not PCM (only 16-bit PCM is read)";
                return false;
            }
            if (bits != 16) {
                error = std::to_string(bits) + "-bit samples (only 16-bit PCM is read)";
                return false;
            }
            if (channels != 1 && channels != 2) {
                error = std::to_string(channels) + " channels (mono or stereo only)";
                return false;
            }
            // Passing this check also means blockAlign is 2 or 4, so the modulo in the data branch
            // cannot divide by zero.
            if (blockAlign != channels * 2) {
                error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                        " channels of 16 bits";
                return false;
            }
            haveFormat = true;
        } else if (Tag(header, "data")) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // Three 16-bit samples in a stereo file make 6 bytes; 6 % 4 leaves 2, so the file is
            // refused.
            if (size % static_cast<uint32_t>(blockAlign) != 0) {
                error = "the data chunk ends inside a sample frame";
                return false;
            }
            if (size == 0) {
                error = "the data chunk holds no samples";
                return false;
            }
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            out.samples.resize(size / 2);
            // Dividing by 32768 maps 16384 to 0.5 and -32768 to exactly -1, while 32767 stays just
            // below 1.
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<float>(static_cast<int16_t>(U16(p + 2 * i))) / 32768.0f;
            return true;
        }
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

} // namespace engine
