#pragma once

// Checks that the tree's includes follow the module graph: a file includes only headers of its own
// target or of targets it links, layers depend one way, third-party headers stay in their wrappers,
// and the project's targets link without cycles.

#include "apps/module-check/ModuleGraph.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace modulecheck {

// A third-party header family: who includes one of these must link one of `libraries` directly.
struct ThirdPartyFamily {
    std::vector<std::string> headerPrefixes;
    // Spelled as the graph spells them; the first one names the family in messages.
    std::vector<std::string> libraries;
};

const std::vector<ThirdPartyFamily>& ThirdPartyFamilies();

// Every problem of the tree under `root`, one line each, sorted; paths are relative to `root`.
std::vector<std::string> CheckTree(const ModuleGraph& graph, const std::filesystem::path& root);

// The command line: 0 when the tree is clean, 1 when it has problems, 2 for bad arguments or graph.
int RunModuleCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace modulecheck
