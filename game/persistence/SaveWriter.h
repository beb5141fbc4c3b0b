#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

// The one thread that puts encoded saves on the disk: it writes, flushes and renames each file in
// the order the saves were handed over, so the main thread never waits on the disk for a save.
// Loads, deletes, quitting and going to the background wait for what is pending.
class SaveWriter {
public:
    // Runs on the main thread once the file is in place (true) or the write failed (false).
    using Done = std::function<void(bool written)>;

    // Queues the bytes for path (see SaveFiles::WriteAtomically). done may be empty.
    static void Enqueue(std::string path, std::vector<std::uint8_t> bytes, Done done);
    // Queues the bytes and waits for them: true when the file is in place.
    static bool WriteAndWait(std::string path, std::vector<std::uint8_t> bytes);

    // Blocks until no write of path is queued or running.
    static void WaitFor(const std::string& path);
    // Blocks until every queued write is done, then runs the finished writes' completions here
    // (quitting, going to the background, a new run).
    static void WaitForAll();
    // Runs the completions of finished writes on the calling (main) thread. Each finished write also
    // posts this to the running world, so a frame delivers them without being asked.
    static void RunCompletions();

    // Writes queued or running.
    static std::size_t Pending();
};

} // namespace game
