// Save and load of a large player profile (100 owned weapons, each with its fitted and bought
// attachment maps) and of the runtime-written sample files, through the codec and the real store.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/testing/AllocationCounter.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/SaveWriter.h"

namespace {

using namespace game;

// Each value follows from the index or is a constant, so every call builds the same profile and
// the benchmarks that use it work on equal data.
PlayerInventory LargeProfile() {
    PlayerInventory p;
    p.PlayerWeapons.emplace();
    for (std::uint32_t i = 0; i < 100; ++i) {
        PlayerWeaponData w;
        // Weapon 1 gets {0xA0000001, 1, 7, 13}, the second of the selected weapons below; a change
        // to this formula has to be made there too.
        w.Weapon = Guid{0xA0000000u + i, i, i * 7, i * 13};
        auto& active = w.ActiveAttachmentsIndex.emplace();
        auto& bought = w.BuyedAttachmentsAccessoriess.emplace();
        for (auto kind :
             {AccessoriesType::Scope, AccessoriesType::Muzzle, AccessoriesType::Laser, AccessoriesType::Grip}) {
            // The remainder stays within 0 to 2, so the active index is always one of the bought
            // ones: weapon 5 gets 2.
            active.Set(kind, static_cast<std::int32_t>(i % 3));
            bought.Set(kind, std::vector<std::int32_t>{0, 1, 2});
        }
        p.PlayerWeapons->push_back(std::move(w));
    }
    p.PlayerSelectedWeapons = std::vector<Guid>{Guid{0xA0000000u, 0, 0, 0}, Guid{0xA0000001u, 1, 7, 13}};
    p.AmmunitionData.Grenades = SaveMap<Guid, std::int32_t>{{Guid{1, 1, 1, 1}, 3}, {Guid{2, 2, 2, 2}, 1}};
    p.AmmunitionData.Grenade = Guid{1, 1, 1, 1};
    p.AmmunitionData.AIDsPacks = SaveMap<Guid, std::int32_t>{{Guid{3, 3, 3, 3}, 2}};
    p.AmmunitionData.AIDPack = Guid{3, 3, 3, 3};
    p.AmmunitionData.BuyedKnifes = std::vector<Guid>{};
    p.Money = 987654;
    return p;
}

// Points the platform's persistent data path at a fresh temporary folder for as long as the object
// lives. It has to be created before the first save or load, and no write may still be pending
// when it goes out of scope.
class DataDirectory {
public:
    DataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strike_bench_XXXXXX").string();
        // mkdtemp writes the generated name over the X's in the string's own buffer, so the
        // pattern holds the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        engine::Platform::SetPersistentDataPath(path_.string());
    }
    ~DataDirectory() {
        engine::Platform::Reset();
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

void BM_EncodeLargeProfile(benchmark::State& state) {
    const PlayerInventory profile = LargeProfile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = SaveCodec::Encode(profile);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    // The profile does not change between iterations, so the last size times the iteration count
    // gives the total.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeLargeProfile);

void BM_DecodeLargeProfile(benchmark::State& state) {
    const std::vector<std::uint8_t> encoded = SaveCodec::Encode(LargeProfile());
    std::size_t allocations = 0;
    for (auto _ : state) {
        // The count starts before the record is constructed and is read before it is destroyed.
        // Each iteration overwrites the figure, so the counter reports the last read, not a sum.
        const std::size_t before = engine::testing::AllocationCount();
        PlayerInventory out;
        nrbf::ReadError error;
        if (!SaveCodec::Decode(encoded, out, error)) state.SkipWithError(error.ToString().c_str());
        benchmark::DoNotOptimize(out.Money);
        allocations = engine::testing::AllocationCount() - before;
    }
    // Those of the record read (its lists and maps) and of nothing else.
    state.counters["allocs_per_read"] = static_cast<double>(allocations);
    // A yardstick for the counter above: copying an equal record has to allocate its lists and
    // maps too, so the gap between the two figures is what decoding costs beyond that. The source
    // record is built before the count starts and is not included.
    state.counters["allocs_of_a_copy"] = [&] {
        const PlayerInventory record = LargeProfile();
        const std::size_t before = engine::testing::AllocationCount();
        PlayerInventory copy = record;
        benchmark::DoNotOptimize(copy.Money);
        return static_cast<double>(engine::testing::AllocationCount() - before);
    }();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(BM_DecodeLargeProfile);

// The whole store, waited for: encode, temporary file, flush to disk, rename.
void BM_SaveLargeProfile(benchmark::State& state) {
    // Declared first, so the data path is set before any save; each iteration then saves under the
    // same name again.
    DataDirectory dir;
    const PlayerInventory profile = LargeProfile();
    for (auto _ : state)
        if (!SaveSystem<PlayerInventory>::Save("AllPlayerData", profile)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveLargeProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeProfile(benchmark::State& state) {
    DataDirectory dir;
    // Saved once outside the timing. Without this file there is nothing to load, so a failure ends
    // the program.
    if (!SaveSystem<PlayerInventory>::Save("AllPlayerData", LargeProfile())) std::abort();
    for (auto _ : state) {
        auto loaded = SaveSystem<PlayerInventory>::Load("AllPlayerData");
        if (!loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadLargeProfile)->Unit(benchmark::kMicrosecond);

// The runtime-written samples: read as a record, and that record written again.
std::vector<std::uint8_t> Sample(const char* name) {
    // Binary mode, so that no byte is translated as a line ending on the way in.
    std::ifstream in(std::string(STRIKE_SOURCE_DIR) + "/game/persistence/tests/golden/" + name + ".sdf",
                     std::ios::binary);
    if (!in) std::abort();
    // The braces pick the vector's range constructor, since stream iterators do not convert to
    // bytes; the whole file is read.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new record is made in each iteration, so its construction and destruction are part of the
// time. The type has to fit the sample named, as nothing ties the two together at compile time.
template <class T>
void DecodeSample(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> bytes = Sample(name);
    for (auto _ : state) {
        T out;
        nrbf::ReadError error;
        if (!SaveCodec::Decode(bytes, out, error)) state.SkipWithError(error.ToString().c_str());
        benchmark::DoNotOptimize(&out);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The sample is decoded once, untimed, to get a record to encode. The byte rate uses the size of
// the sample file, as DecodeSample does, so the two rates can be compared.
template <class T>
void EncodeSample(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> bytes = Sample(name);
    T record;
    nrbf::ReadError error;
    if (!SaveCodec::Decode(bytes, record, error)) std::abort();
    for (auto _ : state) {
        auto encoded = SaveCodec::Encode(record);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodeLevelSavesSample(benchmark::State& state) { DecodeSample<LevelSaves>(state, "LevelSaves"); }
BENCHMARK(BM_DecodeLevelSavesSample);
void BM_EncodeLevelSavesSample(benchmark::State& state) { EncodeSample<LevelSaves>(state, "LevelSaves"); }
BENCHMARK(BM_EncodeLevelSavesSample);
void BM_DecodeEpisodeDataSample(benchmark::State& state) { DecodeSample<EpisodeData>(state, "EpisodeData"); }
BENCHMARK(BM_DecodeEpisodeDataSample);
void BM_EncodeEpisodeDataSample(benchmark::State& state) { EncodeSample<EpisodeData>(state, "EpisodeData"); }
BENCHMARK(BM_EncodeEpisodeDataSample);
void BM_DecodePlayerInventorySample(benchmark::State& state) {
    DecodeSample<PlayerInventory>(state, "PlayerInventory");
}
BENCHMARK(BM_DecodePlayerInventorySample);
void BM_EncodePlayerInventorySample(benchmark::State& state) {
    EncodeSample<PlayerInventory>(state, "PlayerInventory");
}
BENCHMARK(BM_EncodePlayerInventorySample);

// A checkpoint: the level list, then the profile. Timed is what the calling (main) thread spends;
// the files are then waited for outside the timing, so each round starts with nothing pending.
void BM_CheckpointSaveMainThread(benchmark::State& state) {
    DataDirectory dir;
    const PlayerInventory profile = LargeProfile();
    std::vector<std::uint8_t> levelBytes = Sample("LevelSaves");
    LevelSaves levels;
    nrbf::ReadError error;
    // Both records are ready before the loop, so neither decoding nor building them falls into the
    // measured time.
    if (!SaveCodec::Decode(levelBytes, levels, error)) std::abort();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SaveSystem<LevelSaves>::SaveAsync("LevelsSystem", levels);
        SaveSystem<PlayerInventory>::SaveAsync("AllPlayerData", profile);
        auto end = std::chrono::steady_clock::now();
        // Only the span around the two SaveAsync calls is reported; the wait below comes after the
        // end time was taken.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Also needed after the last round: the folder is removed when the function returns, and
        // the writes must be finished by then.
        SaveWriter::WaitForAll();
    }
}
// UseManualTime makes the library take the times given to SetIterationTime instead of timing the
// whole loop body, which would include the wait.
BENCHMARK(BM_CheckpointSaveMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
