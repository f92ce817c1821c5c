// Saving the player record (60 integer fields) through the settings store:
// 60 pending upserts committed in one transaction (WAL, synchronous=NORMAL).
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns one scratch folder for the length of a run. An empty path means that creating it failed, so
// callers test path before using it, and the destructor then deletes nothing.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "rollway-settings-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters inside pattern itself, so the string holds the
        // real folder name only after the call succeeds.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

void BM_SaveSixtyIntegerRecord(benchmark::State& state) {
    TempDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("could not make a temporary folder");
        return;
    }
    // Declared after dir, so the store is destroyed before its folder is deleted.
    engine::SettingsStore store(dir.path / "settings.db");
    if (!store.isOpen()) {
        state.SkipWithError("the store did not open");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 60; ++i) keys.push_back("player_field_" + std::to_string(i));

    int round = 0;
    for (auto _ : state) {
        ++round;
        // Round 1 writes 100 to 159 and round 2 writes 200 to 259, so no key gets the value it had
        // in the round before.
        for (int i = 0; i < 60; ++i) store.setInt(keys[i], round * 100 + i);
        if (!store.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 60);
    state.counters["rows_per_save"] = 60;
}
BENCHMARK(BM_SaveSixtyIntegerRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
