// Loading a level-sized scene file: 5,000 objects with components, references and wiring.
#include "engine/content/AssetDatabase.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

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

// 50 rooms, each a root with (n / 50 - 1) props below it; every other prop has a trigger.
std::string MakeScene(int objects) {
    const int rooms = 50;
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

// A content folder with one scene of `objects` objects, removed afterwards.
class BenchContent {
public:
    explicit BenchContent(int objects) {
        std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/scenes.json") << R"({"scenes": [{"name": "Big", "file": "scenes/big"}]})";
        std::ofstream(dir + "/scenes/big.json") << MakeScene(objects);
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
    for (auto _ : state) {
        bool ok = engine::content::SceneFiles::Check(db, "scenes/big", errors);
        if (!ok) state.SkipWithError("the bench scene does not check");
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckSceneFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A whole load through the scene manager: check, build, fill the fields, Awake.
void BM_LoadScene(benchmark::State& state) {
    BenchContent content(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
