#pragma once
#include <string>

namespace engine {

// An advisory lock on a data directory, held while the object lives: two games saving into one
// directory would overwrite each other's saves, so the second one sees the lock taken and stops.
class DataDirectoryLock {
public:
    enum class State {
        None,       // not taken yet, or released
        Held,       // this process owns the directory until the lock is released
        Busy,       // another game holds it
        Unavailable // the lock cannot be taken at all (read-only medium, no lock file possible)
    };
    static constexpr const char* kFileName = ".lock"; // not a save file: savetool check skips it

    // Takes the lock on DIR/.lock without waiting; message() says why when it is not held.
    static DataDirectoryLock Acquire(const std::string& directory);

    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    const std::string& message() const { return message_; }

    // Lets the next game in; the destructor does the same.
    void Release();

private:
    int fd_ = -1;
    State state_ = State::None;
    std::string message_;
};

} // namespace engine
