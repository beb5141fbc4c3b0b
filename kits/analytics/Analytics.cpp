/*
 * Builds one log line per analytics event and keeps the event in a process-wide list. Both
 * LogEvent overloads go through Record, which logs first and then appends under the recorder's
 * mutex. The methods that read or clear the list take the same mutex.
 */
#include "kits/analytics/Analytics.h"

#include "engine/platform/Log.h"

#include <mutex>

namespace kits::analytics {
namespace {
struct Recorder {
    std::mutex mutex;
    std::vector<AnalyticsEvent> events;
};
Recorder& TheRecorder() {
    static Recorder r;
    return r;
}
// The log call comes before the lock, so the mutex is not held while a log sink runs. With two
// threads logging at once, the log's order can therefore differ from the list's.
void Record(AnalyticsEvent e) {
    std::string line = "analytics event: " + e.name;
    // The optional decides, not the value: a parameter of 0 is still printed, as "count=0".
    if (e.parameterName) line += " " + *e.parameterName + "=" + std::to_string(e.parameterValue);
    engine::Log::Info(line);
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    r.events.push_back(std::move(e));
}
} // namespace

void Analytics::LogEvent(std::string_view name) { Record(AnalyticsEvent{std::string(name), std::nullopt, 0}); }

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, int32_t value) {
    Record(AnalyticsEvent{std::string(name), std::string(parameterName), value});
}

std::vector<AnalyticsEvent> Analytics::Recorded() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    return r.events;
}

size_t Analytics::RecordedCount() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    return r.events.size();
}

void Analytics::ClearRecorded() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    r.events.clear();
}

} // namespace kits::analytics
