// Loading level-sized scene files with components, references and wiring; each benchmark sweeps the
// size by doubling it, so a time that more than doubles from one size to the next shows a part that
// grows faster than the file.
#include "engine/content/AssetDatabase.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/JsonValue.h"
#include "engine/content/Reflect.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/testing/AllocationCounter.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class BenchProp : public engine::Component {
public:
    float _health = 10;
    engine::Vector3 _offset;
    std::string _label;
    engine::AnimationCurve _falloff;
    engine::Ref<engine::GameObject> _debris;
    void Break() {}
    STRIKE_REFLECT(BenchProp, engine::Component) {
        r.Field("_health", &BenchProp::_health);
        r.Field("_offset", &BenchProp::_offset);
        r.Field("_label", &BenchProp::_label);
        r.Field("_falloff", &BenchProp::_falloff);
        r.Field("_debris", &BenchProp::_debris);
        r.Method("Break", &BenchProp::Break);
    }
};

class BenchTrigger : public engine::Component {
public:
    engine::Ref<BenchProp> _prop;
    std::vector<int32_t> _codes;
    engine::AuthoredEvent<> _onEnter;
    STRIKE_REFLECT(BenchTrigger, engine::Component) {
        r.Field("_prop", &BenchTrigger::_prop);
        r.Field("_codes", &BenchTrigger::_codes);
        r.Field("_onEnter", &BenchTrigger::_onEnter);
    }
};

// `rooms` rooms, each a root with (n / rooms - 1) props below it; every other prop has a trigger.
std::string MakeScene(int objects, int rooms = 50) {
    const int perRoom = objects / rooms;
    std::string s = "{\"objects\": [\n";
    bool first = true;
    for (int room = 0; room < rooms; ++room) {
        const std::string rid = "room" + std::to_string(room);
        s += std::string(first ? "" : ",\n") + "{\"id\": \"" + rid + "\", \"position\": [" + std::to_string(room * 20) +
             ", 0, 0]}";
        first = false;
        for (int i = 1; i < perRoom; ++i) {
            const std::string id = rid + "/p" + std::to_string(i);
            s += ",\n{\"id\": \"" + id + "\", \"parent\": \"" + rid + "\", \"position\": [" + std::to_string(i) +
                 ", 0, 1.5], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"BenchProp\", \"fields\": "
                 "{\"_health\": 25.5, \"_offset\": [0, 1, 0], \"_label\": \"crate\", "
                 "\"_falloff\": [[0, 1], [1, 0]], \"_debris\": \"" +
                 rid + "\"}}";
            if (i % 2 == 0)
                s += ", {\"type\": \"BenchTrigger\", \"fields\": {\"_prop\": \"" + id +
                     "\", \"_codes\": [1, 2, 3], \"_onEnter\": [{\"target\": \"" + id + "\", \"method\": \"Break\"}]}}";
            s += "]}";
        }
    }
    return s + "\n]}\n";
}

// 1,250 to 40,000 objects, doubling. On a busy machine the fastest of several repetitions
// (--benchmark_repetitions=5) is the steadiest figure: "_min".
void SizeSweep(benchmark::internal::Benchmark* b) {
    for (int n = 1250; n <= 40000; n *= 2) b->Arg(n);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Heap allocations per iteration, as a counter.
class Allocations {
public:
    explicit Allocations(benchmark::State& state) : state_(state) {}
    ~Allocations() {
        state_.counters["allocs"] =
            benchmark::Counter(static_cast<double>(scope_.count()), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    engine::testing::AllocationScope scope_;
};

// A content folder with one scene of `objects` objects, removed afterwards.
class BenchContent {
public:
    explicit BenchContent(int objects, int rooms = 50) {
        std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/scenes.json") << R"({"scenes": [{"name": "Big", "file": "scenes/big"}]})";
        std::ofstream(dir + "/scenes/big.json") << MakeScene(objects, rooms);
        engine::content::TypeRegistry::Get().Register<BenchProp>();
        engine::content::TypeRegistry::Get().Register<BenchTrigger>();
    }
    ~BenchContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// Reading and checking the file: what a scene load does before anything changes.
void BM_CheckSceneFile(benchmark::State& state) {
    BenchContent content(static_cast<int>(state.range(0)));
    engine::content::AssetDatabase db(content.dir);
    std::vector<engine::content::ContentError> errors;
    Allocations allocations(state);
    for (auto _ : state) {
        bool ok = engine::content::SceneFiles::Check(db, "scenes/big", errors);
        if (!ok) state.SkipWithError("the bench scene does not check");
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckSceneFile)->Apply(SizeSweep)->Unit(benchmark::kMillisecond);

// A whole load through the scene manager: check, build, fill the fields, Awake.
void LoadScene(benchmark::State& state, int rooms) {
    BenchContent content(static_cast<int>(state.range(0)), rooms);
    engine::content::AssetDatabase db(content.dir);
    engine::testing::HeadlessWorld w;
    engine::content::SceneFiles::LoadBuildList(db, w.scenes());
    for (auto _ : state) {
        engine::Scene* scene = w.scenes().LoadScene(0, engine::LoadSceneMode::Additive);
        if (!scene) state.SkipWithError("the bench scene does not load");
        state.PauseTiming();
        w.scenes().UnloadSceneAsync(scene);
        w.Step();
        w.Step();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_LoadScene(benchmark::State& state) { LoadScene(state, 50); }
BENCHMARK(BM_LoadScene)->Apply(SizeSweep)->Unit(benchmark::kMillisecond);

// The same objects as rooms of four: a wide scene with a quarter of its objects at the root.
void BM_LoadWideScene(benchmark::State& state) { LoadScene(state, static_cast<int>(state.range(0)) / 4); }
BENCHMARK(BM_LoadWideScene)->Apply(SizeSweep)->Unit(benchmark::kMillisecond);

// The document alone: parsing the text and destroying the values.
void BM_ParseSceneJson(benchmark::State& state) {
    const std::string text = MakeScene(static_cast<int>(state.range(0)));
    Allocations allocations(state);
    for (auto _ : state) {
        engine::content::JsonValue doc;
        engine::content::JsonError error;
        if (!engine::content::JsonValue::Parse(text, doc, error)) state.SkipWithError(error.ToString().c_str());
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneJson)->Apply(SizeSweep)->Unit(benchmark::kMillisecond);

} // namespace
