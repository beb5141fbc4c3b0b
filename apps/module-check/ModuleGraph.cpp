/*
 * Reads the line-based text form of the module graph into a map of targets and throws GraphError
 * at the first line that breaks the format. The order of lines matters: the header comes first,
 * then the root, which later paths are made relative to, and a target before its own source and
 * link lines. Each line is taken apart word by word, and the last field keeps the rest of the
 * line, so paths may contain spaces.
 */
#include "apps/module-check/ModuleGraph.h"

#include <fstream>
#include <optional>

namespace modulecheck {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "strike-module-graph 1";

// Splits off the first space-separated word; the rest stays in `line`.
std::string TakeWord(std::string& line) {
    // When there is no space, the whole line is the word and the rest becomes empty. "source game
    // /r/a b.cpp" gives "source", then "game", and leaves "/r/a b.cpp".
    const std::size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    line = space == std::string::npos ? std::string() : line.substr(space + 1);
    return word;
}

// Works on the text of the paths alone, so the files need not exist. With root /r, "/r/game/a.cpp"
// gives "game/a.cpp", while "/x/y" would start with ".." and gives nullopt.
std::optional<std::string> RelativeToRoot(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return relative.generic_string();
}

} // namespace

ModuleGraph ParseGraph(std::istream& in, const std::string& where) {
    ModuleGraph graph;
    fs::path root;
    bool sawHeader = false;
    std::string line;
    int number = 0;
    // Always throws, so the code after a failed check can rely on the condition it tested.
    auto fail = [&](const std::string& message) {
        throw GraphError(where + ":" + std::to_string(number) + ": " + message);
    };
    auto absolute = [&](const std::string& text, const char* what) {
        const fs::path path(text);
        if (text.empty() || !path.is_absolute()) {
            fail(std::string(what) + " \"" + text + "\" is not an absolute path");
        }
        // A path outside the root is kept absolute and is no error.
        return RelativeToRoot(path, root).value_or(path.lexically_normal().generic_string());
    };
    auto declared = [&](const std::string& name) -> Target& {
        auto found = graph.targets.find(name);
        if (found == graph.targets.end()) {
            fail(std::string("target \"") + name + "\" is used before its target line");
        }
        return found->second;
    };

    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Blank and comment lines are skipped before the header test, so they may stand above the
        // header; they still count in the line number.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!sawHeader) {
            if (line != kHeader) {
                fail(std::string("not a module graph: the first line must be \"") + kHeader + "\"");
            }
            sawHeader = true;
            continue;
        }
        std::string rest = line;
        const std::string kind = TakeWord(rest);
        if (kind == "root") {
            // graph.root doubles as the sign that a root line was seen, both here and in the tests
            // below.
            if (!graph.root.empty()) {
                fail("a second root line");
            }
            if (rest.empty() || !fs::path(rest).is_absolute()) {
                fail(std::string("root \"") + rest + "\" is not an absolute path");
            }
            root = fs::path(rest).lexically_normal();
            graph.root = root.generic_string();
            continue;
        }
        if (kind != "target" && kind != "source" && kind != "link") {
            fail(std::string("unknown line kind \"") + kind + "\" (expected root, target, source or link)");
        }
        if (graph.root.empty()) {
            fail(std::string("a ") + kind + " line before the root line");
        }
        const std::string name = TakeWord(rest);
        // An empty name means two spaces in a row after the line kind.
        if (name.empty() || rest.empty()) {
            fail(std::string("a ") + kind + " line needs " +
                 (kind == "target"   ? "NAME TYPE SOURCE_DIR"
                  : kind == "source" ? "NAME FILE"
                                     : "NAME DEPENDENCY"));
        }
        if (kind == "target") {
            const std::string type = TakeWord(rest);
            if (rest.empty()) {
                fail("a target line needs NAME TYPE SOURCE_DIR");
            }
            if (graph.targets.count(name) != 0) {
                fail(std::string("target \"") + name + "\" is declared twice");
            }
            Target target;
            target.name = name;
            target.type = type;
            target.dir = absolute(rest, "source dir");
            graph.targets.emplace(name, std::move(target));
        } else if (kind == "source") {
            const std::string file = absolute(rest, "source");
            declared(name).sources.push_back(file);
        } else {
            // The dependency is stored unchecked, as it may be an external library or a target
            // declared further down. IsProjectTarget tells them apart once the graph is complete.
            declared(name).links.push_back(rest);
        }
    }
    // The loop also ends when reading fails. This is tested first, so a broken read is not
    // reported as an empty graph or a missing root.
    if (in.bad()) {
        throw GraphError(where + ": cannot be read");
    }
    if (!sawHeader) {
        throw GraphError(where + ": not a module graph: it is empty");
    }
    if (graph.root.empty()) {
        throw GraphError(where + ": no root line");
    }
    return graph;
}

ModuleGraph ReadGraph(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw GraphError(file.string() + ": cannot be opened");
    }
    return ParseGraph(in, file.string());
}

} // namespace modulecheck
