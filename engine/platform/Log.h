#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: plain lines on standard error. Tests may capture them.
class Log {
public:
    using Sink = std::function<void(bool isError, std::string_view line)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

// Shorthands in the game's own words.
inline void LogLine(std::string_view line) { Log::Info(line); }
inline void LogError(std::string_view line) { Log::Error(line); }

// Captures every log line while alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

} // namespace engine
