// A damaged save: the bytes as the store's file, opened, read, written and
// saved, then opened again as the next run would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "FuzzSupport.h"

namespace {

std::filesystem::path folder;

void readAll(const engine::SettingsStore& store) {
    for (const char* key : {"Money", "Gamepass", "skin", "st_key_uid", "st_key_uuid"}) {
        store.getInt(key);
        store.getFloat(key);
        store.getString(key);
        store.hasKey(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    // In memory where there is such a folder: every save syncs, which on a
    // disk would cost each input tens of milliseconds.
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rollway-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A clean folder: earlier inputs' files moved aside go too.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
    const auto file = folder / "settings.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    {
        engine::SettingsStore store(file);
        readAll(store);
        store.setInt("Money", 120);
        store.setFloat("volume", 0.5f);
        store.setString("skin", "blue");
        store.deleteKey("Gamepass");
        store.save();
        readAll(store);
    }
    engine::SettingsStore again(file);
    readAll(again);
    return 0;
}
