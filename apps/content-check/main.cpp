// content-check [--content DIR]: checks every scene, template and data asset of the content folder
// (the repository's content/ unless told otherwise). Prints one line per problem and exits 1 if
// there is any, 0 when the content is sound, 2 on a wrong command line.
#include "apps/content-check/KeyUses.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/platform/Log.h"
#include "game/GameTypes.h"
#include "game/flow/EpisodeSceneCheck.h"
#include "game/player/HealthPickUpCheck.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {
void Usage(std::ostream& out) { out << "usage: content-check [--content DIR]\n"; }
} // namespace

int main(int argc, char** argv) {
    std::string dir = STRIKE_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            dir = argv[++i];
        } else if (arg.rfind("--content=", 0) == 0) {
            dir = std::string(arg.substr(10));
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else {
            std::cerr << "content-check: unknown argument \"" << arg << "\"\n";
            Usage(std::cerr);
            return 2;
        }
    }
    if (dir.empty()) {
        std::cerr << "content-check: --content needs a folder\n";
        return 2;
    }

    // Every problem is printed below once; the loader's own log lines would repeat them.
    engine::Log::SetSink([](bool, std::string_view) {});
    game::RegisterGameTypes();
    engine::content::AssetDatabase db(dir);
    auto errors = engine::content::ContentCheck::Run(db);
    // Every key that content names must have its English and Russian texts.
    game::CheckLocalizationKeys(db, contentcheck::CollectKeyUses(dir), errors);
    // A health pick-up heals whatever enters a trigger sphere of radius 1.
    game::CheckHealthPickUpTriggers(dir, errors);
    // Every level's scene id names a scene of the scene list.
    game::CheckEpisodeLevelScenes(db, errors);
    engine::Log::SetSink(nullptr);

    for (const auto& e : errors) std::cout << e.ToString() << '\n';
    std::cout.flush();
    if (errors.empty()) {
        std::cerr << "content-check: " << dir << ": no problems\n";
        return 0;
    }
    std::cerr << "content-check: " << dir << ": " << errors.size()
              << (errors.size() == 1 ? " problem\n" : " problems\n");
    return 1;
}
