#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

// The output of one save being written: a new file beside the one it replaces. The store writes
// through this interface so that a failing disk can be reproduced.
class SaveStream {
public:
    virtual ~SaveStream() = default;
    // False when the bytes could not all be written; Error() says why.
    virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
    // Flushes to the disk and closes; false when that fails.
    virtual bool Finish() = 0;
    virtual std::string Error() const = 0;

    // Creates path for writing; nullptr with error set when it cannot be created or already exists
    // (the real stream never opens an existing file or follows a link).
    using Opener = std::function<std::unique_ptr<SaveStream>(const std::string& path, std::string& error)>;
    // The real file stream.
    static std::unique_ptr<SaveStream> OpenFile(const std::string& path, std::string& error);
    // Replaces how save files are opened (tests inject failing streams); an empty opener restores the
    // real one. Returns the previous opener.
    static Opener SetOpener(Opener opener);
    static std::unique_ptr<SaveStream> Open(const std::string& path, std::string& error);
};

} // namespace game
