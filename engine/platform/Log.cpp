/*
 * Sends each log line to the installed sink, or to standard error when there is none. One mutex
 * guards both the sink's replacement and its use, so lines from several threads do not mix.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
void Write(bool isError, std::string_view line) {
    // Held while the sink runs, and not recursive: a sink must not log or call SetSink itself.
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(isError, line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
} // namespace

void Log::Info(std::string_view line) { Write(false, line); }
void Log::Error(std::string_view line) { Write(true, line); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](bool, std::string_view line) { lines_.emplace_back(line); });
}
// Nested captures must end in reverse order for the right sink to return.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
