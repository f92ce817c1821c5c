#include "core/PlayerDataMgr.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/SettingsStorePath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/storage/SettingsStore.h"
#include "sdk/QZLocalStorage.h"

namespace {

// The record and its store belong to the running engine, whose application
// settings say where the store lives.
class PlayerRecordSlot : public engine::Subsystem {
public:
    explicit PlayerRecordSlot(engine::Engine& engine)
        : store(settingsStorePath(engine.app().dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
        if (!store.movedAsideTo().empty())
            engine::Log::warning("Player record: the settings file " + store.file().string() +
                                 " was damaged and has been moved to " + store.movedAsideTo().string() +
                                 "; starting from a fresh record.");
        else if (!store.isOpen())
            engine::Log::error("Player record: the settings file " + store.file().string() +
                               " cannot be opened (" + store.openProblem() +
                               "); playing with a fresh record that will not be saved.");
        else if (store.isReadOnly())
            engine::Log::error("Player record: the settings file " + store.file().string() +
                               " cannot be written (" + store.openProblem() +
                               "); playing with the saved progress, which will not be saved further.");
        // The SDK keeps its player identity beside the record.
        QZLocalStorage::attach(&store);
    }
    ~PlayerRecordSlot() override { QZLocalStorage::attach(nullptr); }

    engine::SettingsStore store;
    std::unique_ptr<PlayerDataMgr> record;
};

// What each counter may hold. A damaged or edited save's value outside its
// range is clamped when read; the top bounds leave room for a lifetime of
// rewards and wins, so adding to them never overflows.
struct Range {
    const char* key;
    int low, high;
};
constexpr int kMostCoins = 1'000'000'000;
constexpr int kMostPasses = 1'000'000;
constexpr Range kRanges[] = {
    {"Money", 0, kMostCoins},         {"Gamepass_Sky", 1, kMostPasses}, {"Gamepass_water", 1, kMostPasses},
    {"Gamepass_pixel", 1, kMostPasses}, {"Hp_Sky", 0, 5},              {"Hp_pixel", 0, 5},
    {"Hp_water", 0, 5},               {"GameKey_pixel", 0, 3},          {"GameKey_Sky", 0, 3},
};

struct Reader {
    engine::SettingsStore& store;
    void operator()(const char* key, int& field, int byDefault) const {
        field = store.getInt(key, byDefault);
        for (const Range& r : kRanges)
            if (std::string_view(key) == r.key) field = std::clamp(field, r.low, r.high);
    }
    void operator()(const char* key, bool& field, bool byDefault) const {
        field = store.getInt(key, byDefault ? 1 : 0) != 0;
    }
    template <std::size_t N> void operator()(const char* prefix, std::array<bool, N>& flags) const {
        for (std::size_t i = 0; i < N; ++i)
            flags[i] = store.getInt(prefix + std::to_string(i), i == 0 ? 1 : 0) != 0;
    }
};

struct Writer {
    engine::SettingsStore& store;
    void operator()(const char* key, int& field, int) const { store.setInt(key, field); }
    void operator()(const char* key, bool& field, bool) const { store.setInt(key, field ? 1 : 0); }
    template <std::size_t N> void operator()(const char* prefix, std::array<bool, N>& flags) const {
        for (std::size_t i = 0; i < N; ++i) store.setInt(prefix + std::to_string(i), flags[i] ? 1 : 0);
    }
};

struct Collector {
    std::vector<std::pair<std::string, int>>& entries;
    void operator()(const char* key, int& field, int) const { entries.emplace_back(key, field); }
    void operator()(const char* key, bool& field, bool) const { entries.emplace_back(key, field ? 1 : 0); }
    template <std::size_t N> void operator()(const char* prefix, std::array<bool, N>& flags) const {
        for (std::size_t i = 0; i < N; ++i) entries.emplace_back(prefix + std::to_string(i), flags[i] ? 1 : 0);
    }
};

} // namespace

PlayerDataMgr& PlayerDataMgr::Instance() {
    auto& slot = engine::Engine::current().subsystem<PlayerRecordSlot>();
    if (!slot.record) {
        slot.record = std::make_unique<PlayerDataMgr>(slot.store);
        slot.record->Init();
    }
    return *slot.record;
}

PlayerDataMgr::PlayerDataMgr(engine::SettingsStore& store) : store_(store) {}

// Keys and defaults of the record; array elements default to owned for
// element 0 (the first skin and sky box of every mode) and not owned after.
template <class Visitor> void PlayerDataMgr::eachField(Visitor&& visit) {
    visit("Money", Money, 0);
    visit("Gamepass_Sky", Gamepass_Sky, 1);
    visit("Gamepass_water", Gamepass_water, 1);
    visit("Gamepass_pixel", Gamepass_pixel, 1);
    visit("Isshake", Isshake, true);
    visit("Ismusic", Ismusic, true);
    visit("Issound", Issound, true);
    visit("Hp_Sky", Hp_Sky, 0);
    visit("Hp_pixel", Hp_pixel, 0);
    visit("Hp_water", Hp_water, 0);
    visit("GameKey_pixel", GameKey_pixel, 0);
    visit("GameKey_Sky", GameKey_Sky, 0);
    visit("NowplayerSkin_Sky", NowplayerSkin_Sky, 0);
    visit("Nowgameskybox_Sky", Nowgameskybox_Sky, 0);
    visit("NowplayerSkin_water", NowplayerSkin_water, 0);
    visit("Nowgameskybox_water", Nowgameskybox_water, 0);
    visit("NowplayerSkin_pixel", NowplayerSkin_pixel, 0);
    visit("Nowgameskybox_pixel", Nowgameskybox_pixel, 0);
    visit("PlayerSkin_Sky", PlayerSkin_Sky);
    visit("GameSkyBox_Sky", GameSkyBox_Sky);
    visit("PlayerSkin_water", PlayerSkin_water);
    visit("GameSkyBox_water", GameSkyBox_water);
    visit("PlayerSkin_pixel", PlayerSkin_pixel);
    visit("GameSkyBox_pixel", GameSkyBox_pixel);
}

void PlayerDataMgr::Init() {
    eachField(Reader{store_});
    // A selection beyond its list (a damaged or edited save) would index
    // past the owned flags, price tables and templates: it falls back to
    // the first item, which every player owns, and is saved so.
    bool repaired = false;
    const auto keepInList = [&repaired](int& selected, std::size_t length) {
        if (selected >= 0 && static_cast<std::size_t>(selected) < length) return;
        selected = 0;
        repaired = true;
    };
    keepInList(NowplayerSkin_Sky, PlayerSkin_Sky.size());
    keepInList(Nowgameskybox_Sky, GameSkyBox_Sky.size());
    keepInList(NowplayerSkin_water, PlayerSkin_water.size());
    keepInList(Nowgameskybox_water, GameSkyBox_water.size());
    keepInList(NowplayerSkin_pixel, PlayerSkin_pixel.size());
    keepInList(Nowgameskybox_pixel, GameSkyBox_pixel.size());
    if (repaired) SaveGame_Data();
}

void PlayerDataMgr::SaveGame_Data() {
    eachField(Writer{store_});
    // A save that fails once (a passing lock, a hiccup of the disk) gets a
    // second try; one that fails again stays pending for the next save and
    // is counted, so a bot run can say so.
    if (!store_.save() && !store_.isReadOnly() && !store_.save()) ++failedSaves_;
}

std::string PlayerDataMgr::saveProblem() const {
    if (!store_.isOpen()) return "the save " + store_.file().string() + " cannot be opened";
    if (store_.isReadOnly()) return "the save " + store_.file().string() + " can be read but not written";
    return {};
}

std::vector<std::pair<std::string, int>> PlayerDataMgr::storeEntries() {
    std::vector<std::pair<std::string, int>> entries;
    eachField(Collector{entries});
    return entries;
}
