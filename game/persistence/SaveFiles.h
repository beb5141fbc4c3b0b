#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// The file side of the save store, independent of the record type.
class SaveFiles {
public:
    static constexpr const char* kExtension = ".sdf";
    // The new content is written here before it replaces the file.
    static constexpr const char* kTemporarySuffix = ".tmp";
    // A file that could not be read is moved here, out of the game's way but kept.
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // The data directory + "/" + fileName + ".sdf".
    static std::string PathFor(const std::string& fileName);
    // A bare file name: not empty, no directory part.
    static bool IsValidName(const std::string& fileName);

    // Replaces path with bytes as one step: write a temporary file beside it, flush it to the disk,
    // rename it over path. On failure the previous file is untouched, the temporary one removed,
    // the reason logged, and false returned.
    static bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

    enum class ReadStatus { Ok, Missing, Failed };
    // The whole file; Missing when there is none, Failed (with error) when it cannot be read.
    static ReadStatus Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

    // Moves a file that cannot be read to path + ".corrupt" (replacing an older one) and logs one
    // line naming it and the reason.
    static void SetAside(const std::string& path, const std::string& reason);

    // Removes path and a stale temporary file beside it; a missing file is not an error.
    static void Delete(const std::string& path);
};

} // namespace game
