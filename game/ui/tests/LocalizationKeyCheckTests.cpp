/*
 * Tests the check that localisation keys used in content have a text in both languages.
 * TempContent supplies a small table, or none, and the tests pass made-up key uses to
 * CheckLocalizationKeys and inspect its result and the errors it collected.
 */
#include "game/ui/LocalizationKeyCheck.h"
#include "game/ui/tests/UiTestContent.h"

#include "engine/content/AssetDatabase.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

LocalizationKeyUse Use(std::string key) {
    return {"scenes/menu.json", "playLabel", "LocalizationText._staticText", std::move(key)};
}

TEST(LocalizationKeyCheckTest, ReportsKeysTheTableLacksInEitherLanguage) {
    game::testing::TempContent content("Menu.Play;Play;Играть\nMenu.Exit;Exit\n");
    const auto& db = *engine::content::AssetDatabase::current();
    std::vector<engine::content::ContentError> errors;
    // An empty key is accepted without a line in the table.
    EXPECT_TRUE(CheckLocalizationKeys(db, {Use("Menu.Play"), Use("")}, errors));
    EXPECT_TRUE(errors.empty());

    // Menu.Play passes, Menu.Exit has no third field and Menu.Gone has no line, so two errors come
    // back, in the order of the uses.
    EXPECT_FALSE(CheckLocalizationKeys(db, {Use("Menu.Play"), Use("Menu.Exit"), Use("Menu.Gone")}, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].ToString().find("scenes/menu.json: playLabel.LocalizationText._staticText"), 0u)
        << errors[0].ToString();
    EXPECT_NE(errors[0].message.find("no Russian text"), std::string::npos);
    EXPECT_NE(errors[1].message.find("\"Menu.Gone\" is not in"), std::string::npos);
}

TEST(LocalizationKeyCheckTest, MissingResourceIsOneError) {
    game::testing::TempContent content;
    std::vector<engine::content::ContentError> errors;
    EXPECT_FALSE(CheckLocalizationKeys(*engine::content::AssetDatabase::current(), {Use("Menu.Play")}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "text/Localization.txt");
}

TEST(LocalizationKeyCheckTest, KnowsTheKeyFields) {
    EXPECT_TRUE(IsLocalizationKeyField("LocalizationText", "_staticText"));
    EXPECT_FALSE(IsLocalizationKeyField("LocalizationText", "_text"));
    // Run together, these parts spell the known name, so type and field have to match separately.
    EXPECT_FALSE(IsLocalizationKeyField("Localization", "Text._staticText"));
}

} // namespace
