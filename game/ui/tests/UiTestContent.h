#pragma once
// A content folder of its own for one test, with the localisation resource written into it, and the
// asset database that reads it (created before the world, destroyed after it).
#include "engine/content/AssetDatabase.h"
#include "game/ui/LocalizationManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace game::testing {

class TempContent {
public:
    // Without a text there is no "Localization" resource at all.
    explicit TempContent(const char* localization = nullptr) {
        std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-ui-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        if (localization) {
            std::filesystem::create_directories(dir_ + "/text");
            std::ofstream(dir_ + "/text/Localization.txt", std::ios::binary) << localization;
        }
        db_ = std::make_unique<engine::content::AssetDatabase>(dir_);
        LocalizationManager::Reset();
    }
    ~TempContent() {
        LocalizationManager::Reset();
        db_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

private:
    std::string dir_;
    std::unique_ptr<engine::content::AssetDatabase> db_;
};

} // namespace game::testing
