#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits::analytics {

// One event as the SDK received it.
struct AnalyticsEvent {
    std::string name;
    std::optional<std::string> parameterName;
    int32_t parameterValue = 0;
    bool operator==(const AnalyticsEvent&) const = default;
};

// The analytics side of the crash-reporting and analytics SDK. Every event goes to the platform log
// as one line ("analytics event: NAME" or "analytics event: NAME PARAM=VALUE") and to an in-memory
// recorder that tests and the automation read. Names are sent exactly as composed.
class Analytics {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, int32_t value);

    // Everything logged since the last Clear, in order.
    static std::vector<AnalyticsEvent> Recorded();
    static size_t RecordedCount();
    static void ClearRecorded();
};

} // namespace kits::analytics
