/*
 * Reads the include lines of the C++ files under the scanned folders and compares them with the
 * link graph, giving one line of text per problem. The constructor turns the graph into lookup
 * tables by file, folder and stem; Run then scans the disk, notes folders with sources that no
 * target lists, checks file by file and looks for link cycles last. An include that resolves to a
 * project file is judged by the owners of both ends; the others are matched against the
 * third-party families. Owners, closures and file existence are worked out on demand and cached
 * for the run.
 */
#include "apps/module-check/ModuleCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <system_error>

namespace modulecheck {
namespace {

namespace fs = std::filesystem;

using TargetSet = std::set<std::string>;

// "bench" and "fuzz" are scanned but are not in kLayers, so their files have no rank and may
// include from any layer.
const std::vector<std::string> kScannedFolders = {"engine", "kits", "game", "apps", "bench", "fuzz"};

// The layers in the one direction they may depend: each may include only its own and lower ones.
const std::vector<std::string> kLayers = {"engine", "kits", "game", "apps"};

bool IsSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".cc" || ext == ".cxx";
}

// An .inl file counts as a header: it needs an owner, and its own includes are checked as well.
bool IsHeaderFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".inl";
}

std::string Folder(const std::string& relative) { return fs::path(relative).parent_path().generic_string(); }

// Without a slash, find gives npos and substr returns the whole path.
std::string FirstComponent(const std::string& path) { return path.substr(0, path.find('/')); }

// Position in kLayers, or -1 outside the layers: "engine/a.h" gives 0, "game/ui/b.h" gives 2,
// "bench/c.cpp" and "vector" give -1. The rank also serves as an index into kLayers, so test its
// sign first.
int LayerRank(const std::string& path) {
    const auto found = std::find(kLayers.begin(), kLayers.end(), FirstComponent(path));
    return found == kLayers.end() ? -1 : static_cast<int>(found - kLayers.begin());
}

// A text shorter than the prefix compares unequal, so no separate length test is needed.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Join(const TargetSet& names, const std::string& separator) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? std::string() : separator) + name;
    }
    return joined;
}

struct Include {
    int line = 0;
    std::string path;
    bool quoted = false;
};

// The preprocessor's view of a line: optional blanks, '#', optional blanks, "include".
std::vector<Include> ReadIncludes(std::istream& in) {
    std::vector<Include> includes;
    std::string text;
    int number = 0;
    // Returns at most text.size(). The compare below relies on that, because std::string::compare
    // throws when its start lies past the end.
    auto skipBlanks = [&](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        return at;
    };
    while (std::getline(in, text)) {
        ++number;
        std::size_t at = skipBlanks(0);
        if (at >= text.size() || text[at] != '#') {
            continue;
        }
        at = skipBlanks(at + 1);
        // Only these seven letters are matched, so "#include_next" gets past this test; it is
        // dropped below, as '_' opens no file name.
        if (text.compare(at, 7, "include") != 0) {
            continue;
        }
        at = skipBlanks(at + 7);
        // An include through a macro has neither mark and is skipped, since its file name is not
        // in the text.
        if (at >= text.size() || (text[at] != '"' && text[at] != '<')) {
            continue;
        }
        const char close = text[at] == '"' ? '"' : '>';
        const std::size_t end = text.find(close, at + 1);
        if (end == std::string::npos) {
            continue;
        }
        // For the line `#include "game/a.h" // x` this stores the path game/a.h with quoted true;
        // whatever follows the closing mark is ignored.
        includes.push_back({number, text.substr(at + 1, end - at - 1), close == '"'});
    }
    return includes;
}

// Holds the graph by reference, so the graph must outlive the object. Files are read under the
// root given here and not under graph.root; the two may differ because the graph keeps the paths
// inside its own root relative.
class TreeCheck {
public:
    TreeCheck(const ModuleGraph& graph, const fs::path& root) : graph_(graph), root_(root) {
        for (const auto& [name, target] : graph_.targets) {
            for (const std::string& source : target.sources) {
                listedBy_[source].insert(name);
                // Counts every listed source, headers included, per folder and target;
                // HeaderOwners picks the target with the highest count.
                ++sourcesInFolder_[Folder(source)][name];
                if (IsSourceFile(source)) {
                    const fs::path path(source);
                    // The key has no extension: game/a.cpp is filed under game/a, the same key
                    // HeaderOwners builds for game/a.h.
                    stemOwners_[(path.parent_path() / path.stem()).generic_string()].insert(name);
                }
            }
            targetsOfDir_[target.dir].insert(name);
        }
    }

    std::vector<std::string> Run() {
        const std::vector<std::string> files = ScanFiles();
        for (const std::string& file : files) {
            // This pass must finish before any CheckFile call. In sorted order x/a.h comes before
            // x/b.cpp, and whether the header may go without an owner depends on b.cpp being
            // unlisted.
            if (IsSourceFile(file) && listedBy_.count(file) == 0) {
                unbuiltFolders_.insert(Folder(file));
            }
        }
        for (const std::string& file : files) {
            CheckFile(file);
        }
        CheckCycles();
        // The order is that of text, so "a.cpp:10:" comes before "a.cpp:9:". Sorting also has to
        // come first because unique removes only equal neighbours.
        std::sort(problems_.begin(), problems_.end());
        problems_.erase(std::unique(problems_.begin(), problems_.end()), problems_.end());
        return problems_;
    }

private:
    std::vector<std::string> ScanFiles() {
        std::vector<std::string> files;
        for (const std::string& top : kScannedFolders) {
            std::error_code error;
            // A top folder that is absent is no problem by itself; the tree may hold just some of
            // them.
            if (!fs::is_directory(root_ / top, error)) {
                continue;
            }
            for (auto it = fs::recursive_directory_iterator(root_ / top, error);
                 !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
                if (it->is_regular_file(error) && (IsSourceFile(it->path()) || IsHeaderFile(it->path()))) {
                    // Spelled like the graph's sources, relative with forward slashes. With any
                    // other spelling the lookups in listedBy_ would miss.
                    files.push_back(it->path().lexically_relative(root_).generic_string());
                }
            }
            // A failure ends the walk of this top folder only. Files found before it are still
            // checked, and the failure becomes a problem line, so a partly read tree does not
            // pass.
            if (error) {
                problems_.push_back(top + ": cannot be read: " + error.message());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    bool Exists(const std::string& relative) {
        auto found = exists_.find(relative);
        if (found == exists_.end()) {
            std::error_code error;
            // Both answers are cached, so a header included from many files costs one disk query.
            found = exists_.emplace(relative, fs::is_regular_file(root_ / relative, error)).first;
        }
        return found->second;
    }

    // The targets listing the file. A header nobody lists goes with the .cpp of its stem, else (test
    // support) with every test program of its folder, else with the folder's target of most sources,
    // else with the target declared in its folder (a header-only library).
    const TargetSet& Owners(const std::string& file) {
        // The result is a reference into a std::map, whose entries stay in place when others are
        // added. CheckEdge needs this: it keeps the header's owners while it asks for the file's.
        auto cached = owners_.find(file);
        if (cached != owners_.end()) {
            return cached->second;
        }
        TargetSet owners;
        if (auto listed = listedBy_.find(file); listed != listedBy_.end()) {
            // A source file that no target lists falls through both branches and keeps an empty
            // set. The checks that loop over owners then do nothing for it, while the layer and
            // existence checks still apply.
            owners = listed->second;
        } else if (IsHeaderFile(file)) {
            owners = HeaderOwners(file);
        }
        return owners_.emplace(file, std::move(owners)).first->second;
    }

    TargetSet HeaderOwners(const std::string& header) {
        const fs::path path(header);
        if (auto byStem = stemOwners_.find((path.parent_path() / path.stem()).generic_string());
            byStem != stemOwners_.end()) {
            return byStem->second;
        }
        const std::string folder = Folder(header);
        // Test support is shared by every test program of its folder.
        if (const std::optional<std::string> tests = TestFolder(folder)) {
            TargetSet here;
            TargetSet under;
            for (const auto& [sourceFolder, counts] : sourcesInFolder_) {
                // The added slash keeps a sibling such as game/tests2 from counting as part of
                // game/tests.
                const bool inside = sourceFolder == *tests || StartsWith(sourceFolder, *tests + "/");
                for (const auto& entry : counts) {
                    if (sourceFolder == folder) {
                        here.insert(entry.first);
                    }
                    if (inside) {
                        under.insert(entry.first);
                    }
                }
            }
            // Targets with sources right beside the header win over those found elsewhere in the
            // test folder. With ui_test in game/tests/ui and core_test in game/tests, a header in
            // game/tests/ui belongs to ui_test alone; if its folder had no sources, both could own
            // it.
            if (!here.empty() || !under.empty()) {
                return here.empty() ? under : here;
            }
        }
        // A folder gets an entry only when a source is counted in it, so the inner map is not
        // empty and max_element has an element to return.
        if (auto counts = sourcesInFolder_.find(folder); counts != sourcesInFolder_.end()) {
            // The map is ordered by name, so a tie goes to the first name.
            const auto most = std::max_element(counts->second.begin(), counts->second.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
            return {most->first};
        }
        // Several targets may share a source dir; the first by name is taken, so the result is
        // stable.
        if (auto declared = targetsOfDir_.find(folder); declared != targetsOfDir_.end()) {
            return {*declared->second.begin()};
        }
        return {};
    }

    // Gives the path down to the deepest part named "tests" or "testing", as each later match
    // overwrites the one before. "game/tests/ui" gives "game/tests", and "engine/testing/tests/x"
    // gives "engine/testing/tests".
    static std::optional<std::string> TestFolder(const std::string& folder) {
        fs::path prefix;
        std::optional<std::string> found;
        for (const fs::path& part : fs::path(folder)) {
            prefix /= part;
            if (part == "tests" || part == "testing") {
                found = prefix.generic_string();
            }
        }
        return found;
    }

    // Collects the project targets reachable through links, direct or not: with a -> b -> c, the
    // closure of a is {b, c}. The name itself is in the set only if it lies on a cycle, so
    // CheckEdge compares the owner separately. The name must be a target of the graph, or at()
    // throws.
    const TargetSet& Closure(const std::string& name) {
        auto cached = closures_.find(name);
        if (cached != closures_.end()) {
            return cached->second;
        }
        TargetSet reached;
        std::vector<std::string> pending = {name};
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            for (const std::string& dep : graph_.targets.at(next).links) {
                // A target is queued only on its first insertion, which ends the walk even when
                // the links form a cycle. External libraries are left out because they have no
                // entry in graph_.targets.
                if (graph_.IsProjectTarget(dep) && reached.insert(dep).second) {
                    pending.push_back(dep);
                }
            }
        }
        return closures_.emplace(name, std::move(reached)).first->second;
    }

    // The project file an include names, as the compiler finds it: quoted ones beside the includer
    // first, then from the root (the only include directory of the project).
    std::optional<std::string> Resolve(const std::string& includer, const Include& include) {
        if (include.quoted) {
            const fs::path beside = (fs::path(Folder(includer)) / include.path).lexically_normal();
            // After normalising, a leading ".." means the path leaves the root: from engine/a.cpp,
            // "../../x.h" becomes "../x.h" and is not looked up.
            if (!beside.empty() && *beside.begin() != ".." && Exists(beside.generic_string())) {
                return beside.generic_string();
            }
        }
        const fs::path fromRoot = fs::path(include.path).lexically_normal();
        // Only paths that begin with a layer name are tried from the root. Anything else, such as
        // "vector" or "SDL.h", stays unresolved and goes on to the third-party check.
        if (LayerRank(include.path) >= 0 && Exists(fromRoot.generic_string())) {
            return fromRoot.generic_string();
        }
        return std::nullopt;
    }

    void Report(const std::string& file, int line, const std::string& message) {
        problems_.push_back(file + ":" + std::to_string(line) + ": " + message);
    }

    void CheckFile(const std::string& file) {
        const TargetSet& owners = Owners(file);
        // A header beside an unlisted source is excused, since the whole folder may be out of this
        // build.
        if (owners.empty() && IsHeaderFile(file) && unbuiltFolders_.count(Folder(file)) == 0) {
            problems_.push_back(file + ": no target owns this header");
        }
        std::ifstream in(root_ / file);
        if (!in) {
            problems_.push_back(file + ": cannot be read");
            return;
        }
        for (const Include& include : ReadIncludes(in)) {
            const std::optional<std::string> resolved = Resolve(file, include);
            // The resolved path is what gets ranked. "../game/x.h" in engine/a.cpp has no rank as
            // written, but resolves to game/x.h and is judged as game.
            const std::string named = resolved.value_or(include.path);
            if (!resolved && LayerRank(include.path) >= 0) {
                Report(file, include.line, std::string("includes ") + include.path + ", which does not exist");
            }
            const int from = LayerRank(file);
            const int to = LayerRank(named);
            // A file of engine (0) that includes a game header (2) is reported; the reverse is
            // allowed. Files outside the layers have rank -1 and skip this test.
            if (from >= 0 && to > from) {
                Report(file, include.line,
                       std::string("includes ") + named + ", but " + kLayers[from] + "/ must not include " +
                           kLayers[to] + "/");
            }
            if (resolved) {
                CheckEdge(file, include.line, *resolved);
            } else {
                CheckThirdParty(file, include);
            }
        }
    }

    // Each owner of the including file must itself own the header or reach one of the header's
    // owners through its links. If a.cpp is built into both app and tool, and only app links the
    // header's target, there is one problem, naming tool.
    void CheckEdge(const std::string& file, int line, const std::string& header) {
        const TargetSet& theirs = Owners(header);
        if (theirs.empty()) {
            return; // reported once, as the header's own problem
        }
        for (const std::string& owner : Owners(file)) {
            const TargetSet& reach = Closure(owner);
            const bool linked = std::any_of(theirs.begin(), theirs.end(), [&](const std::string& target) {
                return target == owner || reach.count(target) != 0;
            });
            if (!linked) {
                Report(file, line,
                       std::string("includes ") + header + " of " + Join(theirs, " or ") + ", which " + owner +
                           " does not link");
            }
        }
    }

    // Only the first family with a matching prefix is considered. Each owner must name one of its
    // libraries in its own links; getting the library through another target is not enough, so
    // Closure is not used here. A header of no family, such as <vector>, passes without a message.
    void CheckThirdParty(const std::string& file, const Include& include) {
        for (const ThirdPartyFamily& family : ThirdPartyFamilies()) {
            const bool inFamily =
                std::any_of(family.headerPrefixes.begin(), family.headerPrefixes.end(),
                            [&](const std::string& prefix) { return StartsWith(include.path, prefix); });
            if (!inFamily) {
                continue;
            }
            for (const std::string& owner : Owners(file)) {
                const std::vector<std::string>& links = graph_.targets.at(owner).links;
                const bool direct = std::any_of(
                    family.libraries.begin(), family.libraries.end(),
                    [&](const std::string& lib) { return std::find(links.begin(), links.end(), lib) != links.end(); });
                if (!direct) {
                    Report(file, include.line,
                           std::string("includes <") + include.path + ">, a header of " + family.libraries.front() +
                               ", which " + owner + " does not link directly");
                }
            }
            return;
        }
    }

    // Tarjan's strongly connected components; each one with a loop is named by a shortest cycle
    // through its first target.
    void CheckCycles() {
        // index is the order of the first visit; low is the smallest index known to be reachable
        // from a target among those still on the stack.
        std::map<std::string, int> index;
        std::map<std::string, int> low;
        std::set<std::string> onStack;
        std::vector<std::string> stack;
        int counter = 0;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(const std::string&)> visit = [&](const std::string& name) {
            index[name] = low[name] = counter++;
            stack.push_back(name);
            onStack.insert(name);
            for (const std::string& dep : graph_.targets.at(name).links) {
                // External libraries have no entry in graph_.targets, so following one would make
                // at() throw.
                if (!graph_.IsProjectTarget(dep)) {
                    continue;
                }
                if (index.count(dep) == 0) {
                    visit(dep);
                    low[name] = std::min(low[name], low[dep]);
                } else if (onStack.count(dep) != 0) {
                    low[name] = std::min(low[name], index[dep]);
                }
            }
            // The target is the first visited of its component, and all members now lie above it
            // on the stack. For a -> b -> c -> a the indexes are 0, 1, 2; c sees a and gets low 0,
            // which passes to b and a, so only a closes the component and pops c, b and a.
            if (low[name] == index[name]) {
                TargetSet component;
                std::string member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack.erase(member);
                    component.insert(member);
                } while (member != name);
                ReportCycle(component);
            }
        };
        for (const auto& entry : graph_.targets) {
            if (index.count(entry.first) == 0) {
                visit(entry.first);
            }
        }
    }

    // Called for every component, also for single targets without a loop. Starting from the
    // smallest name makes the message independent of where the depth-first visit entered the
    // cycle.
    void ReportCycle(const TargetSet& component) {
        const std::string& start = *component.begin();
        // Breadth-first from `start` inside the component, back to `start`.
        std::map<std::string, std::string> cameFrom;
        std::queue<std::string> pending;
        pending.push(start);
        // The target whose link leads back to start. It stays empty when there is no such link.
        std::optional<std::string> last;
        while (!pending.empty() && !last) {
            const std::string at = pending.front();
            pending.pop();
            for (const std::string& dep : graph_.targets.at(at).links) {
                // This test comes before the component test, so start never gets a cameFrom entry
                // and the walk back below ends there. It also catches a target that links itself,
                // reported as "a -> a".
                if (dep == start) {
                    last = at;
                    break;
                }
                if (component.count(dep) != 0 && cameFrom.count(dep) == 0) {
                    cameFrom[dep] = at;
                    pending.push(dep);
                }
            }
        }
        if (!last) {
            return; // a single target that does not link itself
        }
        std::vector<std::string> path = {start};
        // Walks back from the last target, inserting each one right after start, which restores
        // the forward order. With last = c and cameFrom c = b, b = a, the path grows from [a] to
        // [a, c] to [a, b, c] and prints as "a -> b -> c -> a".
        for (std::string at = *last; at != start; at = cameFrom.at(at)) {
            path.insert(path.begin() + 1, at);
        }
        std::string named;
        for (const std::string& step : path) {
            named += step + " -> ";
        }
        problems_.push_back(std::string("cycle in the link graph: ") + named + start);
    }

    const ModuleGraph& graph_;
    const fs::path root_;
    std::map<std::string, TargetSet> listedBy_;
    // Folder, then target name, then how many of the target's listed sources lie directly in that
    // folder.
    std::map<std::string, std::map<std::string, int>> sourcesInFolder_;
    std::map<std::string, TargetSet> stemOwners_;
    std::map<std::string, TargetSet> targetsOfDir_;
    // Folders with at least one source file on disk that no target lists; filled in full by Run
    // before the files are checked.
    std::set<std::string> unbuiltFolders_;
    std::map<std::string, bool> exists_;
    std::map<std::string, TargetSet> owners_;
    std::map<std::string, TargetSet> closures_;
    std::vector<std::string> problems_;
};

constexpr const char* kUsage = "usage: module-check --graph FILE --root DIR";

} // namespace

// Built once, on the first call, and shared by reference afterwards. The order counts, because
// CheckThirdParty stops at the first family with a matching prefix: a new prefix that overlaps an
// earlier family's would not be reached for the headers they share.
const std::vector<ThirdPartyFamily>& ThirdPartyFamilies() {
    static const std::vector<ThirdPartyFamily> families = {
        {{"btBullet", "Bullet", "LinearMath/"},
         {"PkgConfig::BULLET", "BulletDynamics", "BulletCollision", "LinearMath", "Bullet3Common"}},
        {{"SDL"}, {"SDL2::SDL2", "SDL2::SDL2-static", "SDL2", "PkgConfig::SDL2"}},
        {{"nlohmann/"}, {"nlohmann_json::nlohmann_json", "nlohmann_json"}},
        {{"stb_", "stb/"}, {"stb", "PkgConfig::STB"}},
        {{"Recast", "Detour"},
         {"RecastNavigation::Recast", "RecastNavigation::Detour", "RecastNavigation::DetourCrowd",
          "RecastNavigation::DetourTileCache", "PkgConfig::RECAST", "PkgConfig::RECASTNAVIGATION", "Recast", "Detour",
          "DetourCrowd"}},
        {{"epoxy/"}, {"PkgConfig::STRIKE_EPOXY", "PkgConfig::EPOXY", "epoxy"}},
        {{"gtest/"}, {"GTest::gtest", "GTest::gtest_main", "GTest::GTest", "GTest::Main", "GTest::gmock"}},
        {{"gmock/"}, {"GTest::gmock", "GTest::gmock_main"}},
        {{"benchmark/"}, {"benchmark::benchmark", "benchmark::benchmark_main"}},
    };
    return families;
}

std::vector<std::string> CheckTree(const ModuleGraph& graph, const std::filesystem::path& root) {
    return TreeCheck(graph, root).Run();
}

// Arguments are handled from left to right, so --help returns 0 only if no bad argument came
// before it. Problems go to out and usage or graph errors to err, which keeps the problem list
// clear of other text.
int RunModuleCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> graphFile;
    std::optional<std::string> rootDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage << "\n";
            return 0;
        }
        // Points at the variable the option fills, so the missing-value and given-twice tests are
        // written once for both options.
        std::optional<std::string>* slot = arg == "--graph" ? &graphFile : arg == "--root" ? &rootDir : nullptr;
        if (slot == nullptr) {
            err << "module-check: unknown argument " << arg << "\n" << kUsage << "\n";
            return 2;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            err << "module-check: " << arg << " needs a value\n" << kUsage << "\n";
            return 2;
        }
        if (*slot) {
            err << "module-check: " << arg << " given twice\n" << kUsage << "\n";
            return 2;
        }
        *slot = args[++i];
    }
    if (!graphFile || !rootDir) {
        err << "module-check: " << (graphFile ? "--root" : "--graph") << " is required\n" << kUsage << "\n";
        return 2;
    }
    std::error_code error;
    // Without this test a mistyped root would look like a tree with no files, because ScanFiles
    // skips top folders that do not exist.
    if (!std::filesystem::is_directory(*rootDir, error)) {
        err << "module-check: --root " << *rootDir << " is not a directory\n";
        return 2;
    }
    ModuleGraph graph;
    try {
        graph = ReadGraph(*graphFile);
    } catch (const GraphError& failure) {
        err << "module-check: " << failure.what() << "\n";
        return 2;
    }
    const std::vector<std::string> problems = CheckTree(graph, *rootDir);
    for (const std::string& problem : problems) {
        out << problem << "\n";
    }
    return problems.empty() ? 0 : 1;
}

} // namespace modulecheck
