// Save and load of a large player profile: 100 owned weapons, each with its fitted and bought
// attachment maps, through the real store and files.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/SaveSystem.h"

namespace {

using namespace game;

PlayerInventory LargeProfile() {
    PlayerInventory p;
    p.PlayerWeapons.emplace();
    for (std::uint32_t i = 0; i < 100; ++i) {
        PlayerWeaponData w;
        w.Weapon = Guid{0xA0000000u + i, i, i * 7, i * 13};
        auto& active = w.ActiveAttachmentsIndex.emplace();
        auto& bought = w.BuyedAttachmentsAccessoriess.emplace();
        for (auto kind :
             {AccessoriesType::Scope, AccessoriesType::Muzzle, AccessoriesType::Laser, AccessoriesType::Grip}) {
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

class DataDirectory {
public:
    DataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strike_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        engine::Platform::SetPersistentDataPath(path_.string());
    }
    ~DataDirectory() {
        engine::Platform::Reset();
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeLargeProfile);

void BM_DecodeLargeProfile(benchmark::State& state) {
    const std::vector<std::uint8_t> encoded = SaveCodec::Encode(LargeProfile());
    for (auto _ : state) {
        PlayerInventory out;
        nrbf::ReadError error;
        if (!SaveCodec::Decode(encoded, out, error)) state.SkipWithError(error.ToString().c_str());
        benchmark::DoNotOptimize(out.Money);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(BM_DecodeLargeProfile);

// The whole store: encode, temporary file, flush to disk, rename.
void BM_SaveLargeProfile(benchmark::State& state) {
    DataDirectory dir;
    const PlayerInventory profile = LargeProfile();
    for (auto _ : state)
        if (!SaveSystem<PlayerInventory>::Save("AllPlayerData", profile)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveLargeProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeProfile(benchmark::State& state) {
    DataDirectory dir;
    if (!SaveSystem<PlayerInventory>::Save("AllPlayerData", LargeProfile())) std::abort();
    for (auto _ : state) {
        auto loaded = SaveSystem<PlayerInventory>::Load("AllPlayerData");
        if (!loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadLargeProfile)->Unit(benchmark::kMicrosecond);

} // namespace
