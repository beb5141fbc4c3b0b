/*
 * Tests the localisation table's reading rules, the keys of the failure reasons and the conversion
 * of integers to text. The table tests read short semicolon-separated texts for one language
 * column and compare everything stored, so an entry too many fails as surely as a missing one.
 */
#include "game/ui/FailedID.h"
#include "game/ui/IntExtension.h"
#include "game/ui/LocalizationTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace game;

namespace {

using Entries = std::map<std::string, std::string>;

// Copies the table into a sorted map, so that the comparison does not depend on the order in which
// ForEach visits the entries.
Entries All(const LocalizationTable& table) {
    Entries out;
    table.ForEach([&](const std::string& key, const std::string& text) { out.emplace(key, text); });
    return out;
}

struct ReadCase {
    const char* name;
    const char* text;
    int column;
    Entries expected;
};

TEST(LocalizationTableTest, ReadRules) {
    constexpr int en = LocalizationTable::EnglishColumn;
    constexpr int ru = LocalizationTable::RussianColumn;
    // A line gives an entry only if it has the wanted column: "A;Start" yields nothing in Russian,
    // while "A;;" has an empty third field and yields an empty text.
    const ReadCase cases[] = {
        {"final line break, English", "A;Start;Старт\nB;Exit;Выход\n", en, {{"A", "Start"}, {"B", "Exit"}}},
        {"final line break, Russian", "A;Start;Старт\nB;Exit;Выход\n", ru, {{"A", "Старт"}, {"B", "Выход"}}},
        {"no final line break", "A;Start;Старт", ru, {{"A", "Старт"}}},
        {"no Russian field, English", "A;Start\nB;Exit;Выход", en, {{"A", "Start"}, {"B", "Exit"}}},
        {"no Russian field, Russian", "A;Start\nB;Exit;Выход", ru, {{"B", "Выход"}}},
        {"key alone", "A\nB;Exit;Выход", en, {{"B", "Exit"}}},
        {"first key wins", "A;one;один\nA;two;два\n", en, {{"A", "one"}}},
        {"extra fields are ignored", "A;Start;Старт;spare\n", ru, {{"A", "Старт"}}},
        {"empty texts are texts", "A;;\n", ru, {{"A", ""}}},
        {"Windows line ends", "A;Start;Старт\r\nB;Exit;Выход\r\n", ru, {{"A", "Старт"}, {"B", "Выход"}}},
        {"blank lines between", "A;Start;Старт\n\n\nB;Exit;Выход", en, {{"A", "Start"}, {"B", "Exit"}}},
        {"empty resource", "", en, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalizationTable table;
        // Each case starts with an empty table, so the count Read returns must equal the number of
        // expected entries.
        EXPECT_EQ(table.Read(c.text, c.column), c.expected.size());
        EXPECT_EQ(All(table), c.expected);
    }
}

TEST(LocalizationTableTest, ReadingAgainKeepsTheFirstTexts) {
    LocalizationTable table;
    table.Read("A;Start;Старт\n", LocalizationTable::EnglishColumn);
    // Read returns the number of entries it added, not of lines it saw: A is already held and
    // keeps its English text, so only B counts.
    EXPECT_EQ(table.Read("A;Start;Старт\nB;Exit;Выход\n", LocalizationTable::RussianColumn), 1u);
    EXPECT_EQ(All(table), (Entries{{"A", "Start"}, {"B", "Выход"}}));
    EXPECT_EQ(table.Find("C"), nullptr);
}

TEST(FailedIDTest, EveryReasonHasItsKeyAndOthersHaveNone) {
    // The values 0 to 9 have keys; 10 and -1 lie just outside on either side and must give an
    // empty key.
    const std::pair<int, std::string_view> cases[] = {
        {0, "FailedMessage.NEI"},
        {1, "FailedMessage.OFZ"},
        {2, "FailedMessage.Invasion"},
        {3, "FailedMessage.Tutorial"},
        {4, "FailedMessage.Intersection"},
        {5, "Tutorial.PositionBuild"},
        {6, "FailedMessage.TutorialObj"},
        {7, "FailedMessage.EditMode"},
        {8, "FailedMessage.TooSoon"},
        {9, "FailedMessage.SaveFailed"},
        {10, ""},
        {-1, ""},
    };
    for (const auto& [value, key] : cases) EXPECT_EQ(FailedKey(static_cast<FailedID>(value)), key) << value;
}

TEST(IntExtensionTest, CachedUpToFiveHundredMadeOnTheSpotBeyond) {
    EXPECT_EQ(IntExtension::NonAllocString(500), "500");
    EXPECT_EQ(IntExtension::NonAllocString(0), "0");
    EXPECT_EQ(IntExtension::NonAllocString(42), "42");
    EXPECT_EQ(IntExtension::NonAllocString(501), "501");
    EXPECT_EQ(IntExtension::NonAllocString(-1), "-1");
    // Written as a subtraction because 2147483648 does not fit an int. The same limit means that a
    // conversion which negates the value first would overflow here.
    EXPECT_EQ(IntExtension::NonAllocString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntExtension::NonAllocString(123456), "123456");
}

// Two counters above 500 set in one frame (money and a stock) each show their own number.
TEST(IntExtensionTest, TextsOfLargeNumbersKeepTheirOwnDigits) {
    // Both results are held by reference across the second call, so a buffer shared between calls
    // would make money read "9999".
    const auto& money = IntExtension::NonAllocString(1200);
    const auto& stock = IntExtension::NonAllocString(9999);
    EXPECT_EQ(money, "1200");
    EXPECT_EQ(stock, "9999");
}

} // namespace
