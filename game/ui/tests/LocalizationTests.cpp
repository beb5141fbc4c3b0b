/*
 * Tests the choice of language, the lookup of texts, the labels that show them and the shipped
 * table. The manager and label tests set up temporary content first, then a headless world, then a
 * manager, because a waking manager reads the table for the system language of that moment.
 * GetText, GetFont and Table are static, so the tests query them without the manager they made.
 * The shipped table is checked without a world, by reading it once per language column.
 */
#include "game/ui/FailedID.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/LocalizationText.h"
#include "game/ui/tests/UiTestContent.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace game;
using engine::testing::HeadlessWorld;

namespace {

// Menu.Short has no Russian field, which lets the tests tell a skipped line from a translated one.
constexpr const char* kTable =
    "Menu.Play;Play;Играть\n"
    "Menu.Exit;Exit;Выход\n"
    "Menu.Short;Only English\n";

// Every call makes a further manager. The language has to be set before EndBatch, since Awake runs
// there and picks column and font by it.
LocalizationManager* MakeManager(HeadlessWorld& w, const char* language) {
    engine::Platform::SetSystemLanguage(language);
    w.world().BeginBatch(); // authored fields are filled before Awake, as a scene load does
    auto* manager = engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    manager->_forEnglishFont = "EnglishFace";
    manager->_forRussianFont = "RussianFace";
    w.world().EndBatch();
    return manager;
}

struct LanguageCase {
    const char* language;
    const char* play;
    const char* shortLine; // the line without a Russian field
    const char* font;
};

TEST(LocalizationManagerTest, LanguagePicksColumnAndFont) {
    // Under Russian the short line has no entry, so GetText returns the key itself.
    const LanguageCase cases[] = {
        {"en", "Play", "Only English", "EnglishFace"},
        {"ru", "Играть", "Menu.Short", "RussianFace"},
        {"de", "Play", "Only English", ""}, // English texts, the widgets' own font
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        // Content and world are made anew for each language; in a table that lives on, texts
        // already read would keep their first language.
        game::testing::TempContent content(kTable);
        HeadlessWorld w;
        MakeManager(w, c.language);
        EXPECT_EQ(LocalizationManager::GetText("Menu.Play"), c.play);
        EXPECT_EQ(LocalizationManager::GetText("Menu.Short"), c.shortLine);
        EXPECT_EQ(LocalizationManager::GetFont(), c.font);
    }
}

// A language without texts shows English, and the run says so once, not once per manager.
TEST(LocalizationManagerTest, LanguageWithoutTextsIsReportedOnce) {
    struct Case {
        const char* language;
        size_t lines;
    };
    for (const Case c : {Case{"en", 0}, Case{"ru", 0}, Case{"de", 1}}) {
        SCOPED_TRACE(c.language);
        game::testing::TempContent content(kTable);
        HeadlessWorld w;
        engine::LogCapture log;
        MakeManager(w, c.language);
        MakeManager(w, c.language);
        const std::string line = std::string("no texts in language \"") + c.language + "\"; the game shows English";
        EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), line), static_cast<long>(c.lines));
        // One side is made a std::string so that characters are compared; two plain pointers would
        // be compared by address.
        EXPECT_EQ(LocalizationManager::GetText("Menu.Play"), c.language == std::string("ru") ? "Играть" : "Play");
    }
}

TEST(LocalizationManagerTest, OtherLanguageLaterKeepsTheFontAndTheTable) {
    game::testing::TempContent content(kTable);
    HeadlessWorld w;
    LocalizationManager* manager = MakeManager(w, "ru");
    engine::Platform::SetSystemLanguage("fr");
    // Reads the table again, now for a language that falls back to the English column. Menu.Play
    // already has a text and keeps it, while Menu.Short, skipped the first time, is added. The
    // Russian font stays although French brings none of its own.
    manager->SetRegion();
    EXPECT_EQ(LocalizationManager::GetFont(), "RussianFace");
    EXPECT_EQ(LocalizationManager::GetText("Menu.Play"), "Играть") << "keys already read keep their texts";
    EXPECT_EQ(*LocalizationManager::Table().Find("Menu.Short"), "Only English")
        << "a line skipped under Russian is read under English";
}

TEST(LocalizationManagerTest, MissingResourceLeavesTheTableEmptyAndKeysShowThemselves) {
    game::testing::TempContent content; // no text/Localization.txt
    HeadlessWorld w;
    engine::LogCapture log;
    MakeManager(w, "en");
    EXPECT_TRUE(LocalizationManager::Table().empty());
    EXPECT_TRUE(log.Contains("Localization"));

    // Drops the lines logged at start-up, so that the two counted at the end come from lookups
    // alone: three calls for two different missing keys.
    log.Clear();
    EXPECT_EQ(LocalizationManager::GetText("Menu.Play"), "Menu.Play");
    EXPECT_EQ(LocalizationManager::GetText("Menu.Play"), "Menu.Play");
    EXPECT_EQ(LocalizationManager::GetText("Menu.Exit"), "Menu.Exit");
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"Menu.Play\"") != std::string::npos; }),
              1)
        << "a missing key is logged once";
    EXPECT_EQ(lines.size(), 2u);
}

TEST(LocalizationManagerTest, FirstManagerSurvivesSceneLoads) {
    game::testing::TempContent content(kTable);
    HeadlessWorld w;
    LocalizationManager* first = MakeManager(w, "en");
    LocalizationManager* second = MakeManager(w, "en");
    // The second manager is neither moved nor destroyed: it still exists, in a scene other than
    // the one kept across loads.
    EXPECT_EQ(first->gameObject()->scene(), w.scenes().dontDestroyOnLoadScene());
    EXPECT_NE(second->gameObject()->scene(), w.scenes().dontDestroyOnLoadScene());
}

class LocalizationTextTest : public ::testing::Test {
protected:
    LocalizationTextTest() { MakeManager(w, "ru"); }

    // A widget in its authored colour with a LocalizationText beside it, built as a load builds it.
    LocalizationText* MakeLabel(const std::string& key) {
        // The batch lets the label wake with its key set and the widget already in its authored
        // colour and font, the colour it must later return to.
        w.world().BeginBatch();
        engine::GameObject* go = engine::GameObject::Create("Label");
        widget = go->AddComponent<engine::Text>();
        widget->color = authored;
        widget->font = "DefaultFace";
        auto* label = go->AddComponent<LocalizationText>();
        label->_staticText = key;
        w.world().EndBatch();
        return label;
    }

    // Members are built in this order before the constructor body runs, so content and world exist
    // when MakeManager is called. In reverse, the world goes before the content it read from.
    game::testing::TempContent content{kTable};
    HeadlessWorld w;
    engine::Text* widget = nullptr;
    const engine::Color authored{0.2f, 0.4f, 0.6f, 1};
};

TEST_F(LocalizationTextTest, StaticKeyShowsItsTextInTheChosenFontWhenItStarts) {
    MakeLabel("Menu.Play");
    EXPECT_EQ(widget->text, "") << "not before it starts";
    w.Step();
    EXPECT_EQ(widget->text, "Играть");
    EXPECT_EQ(widget->font, "RussianFace");
}

TEST_F(LocalizationTextTest, TextWithColourShowsItAsItStandsAndKeysReturnToTheAuthoredColour) {
    LocalizationText* label = MakeLabel("");
    w.Step();
    EXPECT_EQ(widget->text, "") << "an empty key shows nothing";

    // The overload with a colour writes the string as given; the one below, with a key alone,
    // looks it up and restores the authored colour.
    label->Text(std::string_view("Menu.Exit"), engine::Color::red());
    EXPECT_EQ(widget->text, "Menu.Exit") << "no lookup";
    EXPECT_EQ(widget->color.r, 1);

    label->Text("Menu.Exit");
    EXPECT_EQ(widget->text, "Выход");
    EXPECT_EQ(widget->color.b, authored.b);
    EXPECT_EQ(widget->color.r, authored.r);
}

TEST(ShippedLocalizationTest, EveryKeyTheCodeUsesHasBothTexts) {
    engine::content::AssetDatabase db(STRIKE_CONTENT_DIR);
    const std::optional<std::string> text = db.LoadText("Localization");
    ASSERT_TRUE(text.has_value());
    LocalizationTable english, russian;
    english.Read(*text, LocalizationTable::EnglishColumn);
    russian.Read(*text, LocalizationTable::RussianColumn);
    // A repeated or blank line adds a break but no entry, and a last line without a break adds an
    // entry but no break, so either one upsets the equality.
    EXPECT_EQ(english.size(), static_cast<size_t>(std::count(text->begin(), text->end(), '\n')))
        << "one key per line, none repeated";

    std::vector<std::string> keys = {"GameProcess.AdsNotReady", "Help.Ads", "Message.Money"};
    // Covers the failure reasons that have a key; a new reason needs a higher bound here to be
    // checked.
    for (int id = 0; id <= 9; ++id) keys.emplace_back(FailedKey(static_cast<FailedID>(id)));
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(english.Contains(key));
        ASSERT_TRUE(russian.Contains(key));
        EXPECT_FALSE(english.Find(key)->empty());
        EXPECT_FALSE(russian.Find(key)->empty());
        // Equal texts count as a missing translation, so a word written the same way in both
        // languages would fail.
        EXPECT_NE(*english.Find(key), *russian.Find(key));
    }
}

} // namespace
