#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class SettingsStore;
}

// The one persistent record of the player: coins, keys, lives, progress, owned
// and selected skins and sky boxes per mode, and the settings switches. Other
// code changes the fields directly and calls SaveGame_Data() at its own save
// points; the record is always written whole. Main thread only.
//
// Every field is an integer entry under its own name in the settings store; a
// bool reads true for any non-zero value and is written as 1 or 0; a bool
// array is one entry per element, keyed by the array's name followed by the
// element's index.
class PlayerDataMgr {
public:
    // The record of the running game, loaded from its settings store on the
    // first call.
    static PlayerDataMgr& Instance();

    explicit PlayerDataMgr(engine::SettingsStore& store);

    // Reads every field, a missing entry giving the field's default; a
    // selected skin or sky box outside its list becomes item 0 and is saved.
    void Init();
    // Writes every field, changed or not, in one transaction.
    void SaveGame_Data();
    // Every entry the record writes, key and integer value, in the store's
    // order (what SaveGame_Data() would save now).
    std::vector<std::pair<std::string, int>> storeEntries();
    // Why progress cannot be saved this run (the store is closed or
    // read-only), in words for the player (the log has the details), or
    // empty when saves work.
    std::string saveProblem() const;
    // Saves that failed even on their second try.
    int failedSaves() const { return failedSaves_; }

    // Defaults are applied by Init(); until then every field is zero.
    int Money{};
    int GameKey_Sky{};
    int GameKey_pixel{};
    bool Isshake{};
    bool Ismusic{};
    bool Issound{};
    int Gamepass_Sky{};
    int Gamepass_water{};
    int Gamepass_pixel{};
    std::array<bool, 5> PlayerSkin_Sky{};
    std::array<bool, 4> GameSkyBox_Sky{};
    int NowplayerSkin_Sky{};
    int Nowgameskybox_Sky{};
    int Hp_Sky{};
    std::array<bool, 5> PlayerSkin_water{};
    std::array<bool, 8> GameSkyBox_water{};
    int NowplayerSkin_water{};
    int Nowgameskybox_water{};
    int Hp_water{};
    std::array<bool, 5> PlayerSkin_pixel{};
    std::array<bool, 5> GameSkyBox_pixel{};
    int NowplayerSkin_pixel{};
    int Nowgameskybox_pixel{};
    int Hp_pixel{};

private:
    // Visits every field with its key in the store's order; read and write
    // share it so they can never disagree.
    template <class Visitor> void eachField(Visitor&& visit);

    engine::SettingsStore& store_;
    int failedSaves_ = 0;
};
