/*
 * Logs three events, with and without a parameter, and checks that the captured log and the
 * recorder both hold them in order.
 */
#include "engine/platform/Log.h"
#include "kits/analytics/Analytics.h"

#include <gtest/gtest.h>

using kits::analytics::Analytics;
using kits::analytics::AnalyticsEvent;

TEST(AnalyticsTest, EventsReachTheLogAndTheRecorderAsComposed) {
    // The recorder is shared by the whole process, so events left by another test would otherwise
    // break the exact comparison below.
    Analytics::ClearRecorded();
    engine::LogCapture log;
    Analytics::LogEvent("TryStart1");
    Analytics::LogEvent("ReplayLevel0000000A 00000000 000000FF 00001000");
    Analytics::LogEvent("DieOverLevel", "count", 3);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"analytics event: TryStart1",
                                                     "analytics event: ReplayLevel0000000A 00000000 000000FF 00001000",
                                                     "analytics event: DieOverLevel count=3"}));
    // Events without a parameter must come back with nullopt and 0; an empty parameter name would
    // not compare equal.
    EXPECT_EQ(Analytics::Recorded(),
              (std::vector<AnalyticsEvent>{{"TryStart1", std::nullopt, 0},
                                           {"ReplayLevel0000000A 00000000 000000FF 00001000", std::nullopt, 0},
                                           {"DieOverLevel", "count", 3}}));
    Analytics::ClearRecorded();
    EXPECT_EQ(Analytics::RecordedCount(), 0u);
}
