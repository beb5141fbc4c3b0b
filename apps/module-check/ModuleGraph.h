#pragma once

// The module graph CMake writes at configure time (cmake/StrikeHelpers.cmake, strike_write_module_graph).

#include <filesystem>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace modulecheck {

struct Target {
    std::string name;
    std::string type;
    // Paths inside the graph's root are kept relative to it, so a copy of the tree can be checked.
    std::string dir;
    std::vector<std::string> sources;
    // Direct dependencies: project targets' names and external libraries' names.
    std::vector<std::string> links;
};

struct ModuleGraph {
    std::string root;
    std::map<std::string, Target> targets;

    bool IsProjectTarget(const std::string& name) const { return targets.count(name) != 0; }
};

class GraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `where` names the input in messages ("FILE:LINE: ...").
ModuleGraph ParseGraph(std::istream& in, const std::string& where);
ModuleGraph ReadGraph(const std::filesystem::path& file);

} // namespace modulecheck
