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
    // The new content is written to path + ".tmp.<pid>.<n>", a name of its own per save, before it
    // replaces the file. Older builds used path + ".tmp" alone; a stale one of those is removed too.
    static constexpr const char* kTemporarySuffix = ".tmp";
    // A file whose bytes are not a save is moved here (then ".corrupt.1", ".2", ...), out of the
    // game's way but kept.
    static constexpr const char* kCorruptSuffix = ".corrupt";
    // The largest save file: the reader refuses bigger files and the writer refuses bigger records.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // What the store may leave beside a save: a set-aside copy ("NAME.sdf.corrupt[.N]") or the temporary
    // of a save that did not finish ("NAME.sdf.tmp[.PID.N]"). None for any other file name.
    enum class Leftover { None, SetAsideCopy, Temporary };
    static Leftover LeftoverOf(const std::string& fileName);

    // The data directory + "/" + fileName + ".sdf".
    static std::string PathFor(const std::string& fileName);
    // A bare file name: not empty, no directory part.
    static bool IsValidName(const std::string& fileName);

    // Replaces path with bytes as one step: write a new temporary file beside it, flush it to the
    // disk, rename it over path. On failure the previous file is untouched, the temporary one removed,
    // the reason logged, and false returned. Refused (logged, false) when bytes exceed kMaxFileBytes
    // or when path was found unreadable in this run (see ReportUnreadable).
    static bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
    // The refusals of WriteAtomically that need no disk: false (logged) for bytes larger than
    // kMaxFileBytes or a path found unreadable in this run.
    static bool CanWrite(const std::string& path, std::size_t bytes);

    enum class ReadStatus { Ok, Missing, Failed };
    // The whole file; Missing when there is none, Failed (with error) when it cannot be read. On
    // Failed, *damaged (when given) says whether the content itself is not a save (too large), as
    // opposed to a file that could not be opened or read at all.
    static ReadStatus Read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                           bool* damaged = nullptr);

    // Moves a file whose bytes are not a save to the first free name of path + ".corrupt",
    // ".corrupt.1", ... (never replacing an older copy) and logs one line naming it and the reason.
    static void SetAside(const std::string& path, const std::string& reason);

    // A file that exists but cannot be read (permissions, a directory in its place, an I/O error):
    // logs one line naming it and the reason, leaves it where it is, and refuses saves to path until
    // the next run reset, so that the real profile is never replaced by a first start's.
    static void ReportUnreadable(const std::string& path, const std::string& reason);
    // Whether path was reported unreadable in this run.
    static bool IsUnreadable(const std::string& path);

    // Removes path and stale temporary files beside it; a missing file is not an error.
    static void Delete(const std::string& path);
};

} // namespace game
