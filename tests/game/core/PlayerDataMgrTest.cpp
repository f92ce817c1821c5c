/*
 * Checks how the player record goes to and from the settings store on disk: defaults, limits
 * applied on loading, saving, and starting over from a damaged file. Tests that need an existing
 * save write it straight through SettingsStore, then start an engine on the same directory and
 * fetch the record, which loads it. The record lives no longer than its engine, so ending one run
 * and starting another makes the next fetch read the store again. Tables of keys and member
 * pointers let the same loops write and compare the fields.
 */
#include "core/PlayerDataMgr.h"
#include "core/SettingsStorePath.h"

#include "support/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct IntField {
    const char* key;
    int PlayerDataMgr::*field;
};
struct BoolField {
    const char* key;
    bool PlayerDataMgr::*field;
};

// The order matters to the tests that number the fields: they write values by position in this
// table and work out the expected ones by walking it again.
const std::vector<IntField> kIntFields{
    {"Money", &PlayerDataMgr::Money},
    {"GameKey_Sky", &PlayerDataMgr::GameKey_Sky},
    {"GameKey_pixel", &PlayerDataMgr::GameKey_pixel},
    {"Gamepass_Sky", &PlayerDataMgr::Gamepass_Sky},
    {"Gamepass_water", &PlayerDataMgr::Gamepass_water},
    {"Gamepass_pixel", &PlayerDataMgr::Gamepass_pixel},
    {"NowplayerSkin_Sky", &PlayerDataMgr::NowplayerSkin_Sky},
    {"Nowgameskybox_Sky", &PlayerDataMgr::Nowgameskybox_Sky},
    {"Hp_Sky", &PlayerDataMgr::Hp_Sky},
    {"NowplayerSkin_water", &PlayerDataMgr::NowplayerSkin_water},
    {"Nowgameskybox_water", &PlayerDataMgr::Nowgameskybox_water},
    {"Hp_water", &PlayerDataMgr::Hp_water},
    {"NowplayerSkin_pixel", &PlayerDataMgr::NowplayerSkin_pixel},
    {"Nowgameskybox_pixel", &PlayerDataMgr::Nowgameskybox_pixel},
    {"Hp_pixel", &PlayerDataMgr::Hp_pixel},
};
const std::vector<BoolField> kBoolFields{
    {"Isshake", &PlayerDataMgr::Isshake},
    {"Ismusic", &PlayerDataMgr::Ismusic},
    {"Issound", &PlayerDataMgr::Issound},
};

// The flag arrays as (key prefix, element accessor, length).
struct FlagArray {
    const char* prefix;
    std::size_t length;
    // A plain function pointer rather than a pointer to member, so that arrays of different types
    // fit in one table. The reference it returns serves for both reading and setting a flag.
    bool& (*element)(PlayerDataMgr&, std::size_t);
};
// The member is fixed as a template argument, so each instantiation has the signature that
// FlagArray::element holds. No bounds check is added here; callers keep the index below the
// table's length.
template <auto Member> bool& elementOf(PlayerDataMgr& r, std::size_t i) { return (r.*Member)[i]; }
const std::vector<FlagArray> kFlagArrays{
    {"PlayerSkin_Sky", 5, elementOf<&PlayerDataMgr::PlayerSkin_Sky>},
    {"GameSkyBox_Sky", 4, elementOf<&PlayerDataMgr::GameSkyBox_Sky>},
    {"PlayerSkin_water", 5, elementOf<&PlayerDataMgr::PlayerSkin_water>},
    {"GameSkyBox_water", 8, elementOf<&PlayerDataMgr::GameSkyBox_water>},
    {"PlayerSkin_pixel", 5, elementOf<&PlayerDataMgr::PlayerSkin_pixel>},
    {"GameSkyBox_pixel", 5, elementOf<&PlayerDataMgr::GameSkyBox_pixel>},
};

class PlayerDataMgrTest : public testing::Test {
protected:
    // The two null arguments leave out the environment's directories, so the path depends on the
    // temporary directory alone.
    fs::path storeFile() const { return settingsStorePath(dir.path().string(), nullptr, nullptr); }

    // A run of the game on this test's data directory.
    std::unique_ptr<engine::Engine> startRun() {
        // The data directory is set before the engine is handed out, because the first fetch of
        // the record already looks for the store there. The caller owns the run, and destroying it
        // ends that run's record.
        auto run = std::make_unique<engine::Engine>();
        run->app().dataDir = dir.path().string();
        return run;
    }

    TempDir dir;
};

TEST_F(PlayerDataMgrTest, FreshInstallStartsWithTheDefaults) {
    auto run = startRun();
    PlayerDataMgr& r = PlayerDataMgr::Instance();

    EXPECT_EQ(r.Money, 0);
    EXPECT_EQ(r.GameKey_Sky, 0);
    EXPECT_EQ(r.GameKey_pixel, 0);
    EXPECT_EQ(r.Hp_Sky, 0);
    EXPECT_EQ(r.Hp_water, 0);
    EXPECT_EQ(r.Hp_pixel, 0);
    EXPECT_EQ(r.Gamepass_Sky, 1);
    EXPECT_EQ(r.Gamepass_water, 1);
    EXPECT_EQ(r.Gamepass_pixel, 1);
    EXPECT_TRUE(r.Isshake);
    EXPECT_TRUE(r.Ismusic);
    EXPECT_TRUE(r.Issound);
    EXPECT_EQ(r.NowplayerSkin_Sky, 0);
    EXPECT_EQ(r.Nowgameskybox_Sky, 0);
    EXPECT_EQ(r.NowplayerSkin_water, 0);
    EXPECT_EQ(r.Nowgameskybox_water, 0);
    EXPECT_EQ(r.NowplayerSkin_pixel, 0);
    EXPECT_EQ(r.Nowgameskybox_pixel, 0);
    // In a fresh record just the first item of each list is owned, so element 0 is true and the
    // others are false.
    for (const FlagArray& a : kFlagArrays)
        for (std::size_t i = 0; i < a.length; ++i) EXPECT_EQ(a.element(r, i), i == 0) << a.prefix << i;
    EXPECT_EQ(&PlayerDataMgr::Instance(), &r);
}

TEST_F(PlayerDataMgrTest, LoadsEveryEntryAsStoredWithinItsRange) {
    {
        // The inner scope destroys this store before the run opens the same file.
        engine::SettingsStore store(storeFile());
        int value = 1; // within every field's range
        // Starting from 1, the formula gives 2, 3, 1, 2, 3, 1 and so on: Money gets 2, GameKey_Sky
        // 3, GameKey_pixel 1. Neighbours differ, so two swapped entries would be noticed.
        for (const IntField& f : kIntFields) store.setInt(f.key, value++ % 3 + 1);
        for (const BoolField& f : kBoolFields) store.setInt(f.key, 0);
        // The flags are stored as the opposite of a fresh record, the first off and the rest on,
        // so a flag left at its default fails the check.
        for (const FlagArray& a : kFlagArrays)
            for (std::size_t i = 0; i < a.length; ++i)
                store.setInt(a.prefix + std::to_string(i), i == 0 ? 0 : 1);
        ASSERT_TRUE(store.save());
    }
    auto run = startRun();
    PlayerDataMgr& r = PlayerDataMgr::Instance();

    int value = 1;
    for (const IntField& f : kIntFields) EXPECT_EQ(r.*f.field, value++ % 3 + 1) << f.key;
    for (const BoolField& f : kBoolFields) EXPECT_FALSE(r.*f.field) << f.key;
    for (const FlagArray& a : kFlagArrays)
        for (std::size_t i = 0; i < a.length; ++i) EXPECT_EQ(a.element(r, i), i != 0) << a.prefix << i;
}

// A damaged or edited save: counters outside their range are clamped, and
// the largest leave room to add to (a Gamepass of INT_MAX overflowed on the
// next win).
TEST_F(PlayerDataMgrTest, CountersOutsideTheirRangeAreClampedWhenRead) {
    // Pairs the number put in the store with the one the record must show after loading.
    struct Clamp {
        const char* key;
        int stored, read;
    };
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const std::vector<Clamp> cases{
        {"Money", -7, 0},           {"GameKey_Sky", 9, 3},          {"GameKey_pixel", -1, 0},
        {"Gamepass_Sky", most, 1'000'000}, {"Gamepass_water", 0, 1}, {"Gamepass_pixel", least, 1},
        {"Hp_Sky", 99, 5},          {"Hp_water", -3, 0},            {"Hp_pixel", 6, 5},
    };
    {
        engine::SettingsStore store(storeFile());
        for (const Clamp& c : cases) store.setInt(c.key, c.stored);
        // Replaces the -7 that the loop has just stored, so that the first run tests the upper
        // limit of Money. The second store puts -7 back for the run that goes through the table.
        store.setInt("Money", most);
        ASSERT_TRUE(store.save());
    }
    {
        auto run = startRun();
        EXPECT_EQ(PlayerDataMgr::Instance().Money, 1'000'000'000);
    }
    {
        engine::SettingsStore store(storeFile());
        store.setInt("Money", -7);
        ASSERT_TRUE(store.save());
    }
    auto run = startRun();
    PlayerDataMgr& r = PlayerDataMgr::Instance();
    for (const Clamp& c : cases) {
        // The keys are compared as strings, since comparing two const char pointers would compare
        // addresses instead of text.
        const auto field = std::find_if(kIntFields.begin(), kIntFields.end(),
                                        [&](const IntField& f) { return std::string(f.key) == c.key; });
        // Stops the test before the next line would dereference the end iterator.
        ASSERT_NE(field, kIntFields.end()) << c.key;
        EXPECT_EQ(r.*field->field, c.read) << c.key;
    }
    r.Gamepass_Sky += 1; // the next win cannot overflow
    EXPECT_GT(r.Gamepass_Sky, 0);
}

TEST_F(PlayerDataMgrTest, ASelectionOutsideItsListFallsBackToTheFirstItemAndIsSavedSo) {
    // A valid index lies between 0 and the list's length minus one. So 5 in a list of 5 loads as
    // 0, as does -1, while 3 in a list of 4 is the last item and stays.
    struct Stored {
        const char* key;
        int value;
        int loaded;
    };
    // Lists of 5, 4, 5, 8, 5 and 5 items.
    const std::vector<Stored> cases{{"NowplayerSkin_Sky", 5, 0},   {"Nowgameskybox_Sky", 3, 3},
                                    {"NowplayerSkin_water", -1, 0}, {"Nowgameskybox_water", 8, 0},
                                    {"NowplayerSkin_pixel", 4, 4},  {"Nowgameskybox_pixel", 1000, 0}};
    {
        engine::SettingsStore store(storeFile());
        for (const Stored& c : cases) store.setInt(c.key, c.value);
        store.setInt("Money", 321);
        ASSERT_TRUE(store.save());
    }
    auto run = startRun();
    PlayerDataMgr& r = PlayerDataMgr::Instance();
    // Opened after the fetch, with no call to SaveGame_Data in between, so it shows what loading
    // alone has written back to the file.
    engine::SettingsStore saved(storeFile());
    for (const Stored& c : cases) {
        const IntField& f = *std::find_if(kIntFields.begin(), kIntFields.end(),
                                          [&](const IntField& i) { return std::string(i.key) == c.key; });
        EXPECT_EQ(r.*f.field, c.loaded) << c.key;
        // The fallback of -99 is no expected value in the table, so a missing entry cannot pass
        // for a corrected one.
        EXPECT_EQ(saved.getInt(c.key, -99), c.loaded) << c.key;
    }
    // Correcting the selections must leave the other entries as they were.
    EXPECT_EQ(saved.getInt("Money", -99), 321);
}

TEST_F(PlayerDataMgrTest, SavedRecordIsWholeUnderTheFieldNamesAndReadsBack) {
    {
        auto run = startRun();
        PlayerDataMgr& r = PlayerDataMgr::Instance();
        int value = 1;
        for (const IntField& f : kIntFields) r.*f.field = value++ % 3 + 1;
        for (const BoolField& f : kBoolFields) r.*f.field = false;
        for (const FlagArray& a : kFlagArrays)
            for (std::size_t i = 0; i < a.length; ++i) a.element(r, i) = i % 2 == 1;
        r.SaveGame_Data();
    }

    // Reads the file by literal key before any new record is loaded, so a mistake that saving and
    // loading share would still show. A missing entry gives -1, which matches none of the expected
    // values.
    engine::SettingsStore raw(storeFile());
    int value = 1;
    for (const IntField& f : kIntFields) EXPECT_EQ(raw.getInt(f.key, -1), value++ % 3 + 1) << f.key;
    for (const BoolField& f : kBoolFields) EXPECT_EQ(raw.getInt(f.key, -1), 0) << f.key;
    for (const FlagArray& a : kFlagArrays)
        for (std::size_t i = 0; i < a.length; ++i)
            EXPECT_EQ(raw.getInt(a.prefix + std::to_string(i), -1), i % 2 == 1 ? 1 : 0) << a.prefix << i;

    auto run = startRun();
    PlayerDataMgr& reopened = PlayerDataMgr::Instance();
    value = 1;
    for (const IntField& f : kIntFields) EXPECT_EQ(reopened.*f.field, value++ % 3 + 1) << f.key;
    for (const FlagArray& a : kFlagArrays)
        for (std::size_t i = 0; i < a.length; ++i)
            EXPECT_EQ(a.element(reopened, i), i % 2 == 1) << a.prefix << i;
}

TEST_F(PlayerDataMgrTest, StoredTwoReadsTrueAndIsWrittenBackAsOne) {
    {
        engine::SettingsStore store(storeFile());
        // Any number other than zero counts as true, negative ones included. PlayerSkin_Sky3 is
        // the telling case: it is false in a fresh record, so true must come from the stored 2.
        store.setInt("Ismusic", 2);
        store.setInt("PlayerSkin_Sky3", 2);
        store.setInt("GameSkyBox_pixel0", -1);
        ASSERT_TRUE(store.save());
    }
    auto run = startRun();
    PlayerDataMgr& r = PlayerDataMgr::Instance();
    EXPECT_TRUE(r.Ismusic);
    EXPECT_TRUE(r.PlayerSkin_Sky[3]);
    EXPECT_TRUE(r.GameSkyBox_pixel[0]);

    r.SaveGame_Data();
    engine::SettingsStore raw(storeFile());
    EXPECT_EQ(raw.getInt("Ismusic"), 1);
    EXPECT_EQ(raw.getInt("PlayerSkin_Sky3"), 1);
    EXPECT_EQ(raw.getInt("GameSkyBox_pixel0"), 1);
}

TEST_F(PlayerDataMgrTest, WaterSkyBoxIndexEightIsNeitherReadNorWritten) {
    {
        engine::SettingsStore store(storeFile());
        store.setInt("GameSkyBox_water7", 1);
        // The list has eight flags, so index 7 is the last. The 5 under index 8 works as a marker:
        // a flag is saved as 0 or 1, so finding 5 after the save shows the entry was not touched.
        store.setInt("GameSkyBox_water8", 5);
        ASSERT_TRUE(store.save());
    }
    auto run = startRun();
    PlayerDataMgr& r = PlayerDataMgr::Instance();
    EXPECT_EQ(r.GameSkyBox_water.size(), 8u);
    EXPECT_TRUE(r.GameSkyBox_water[7]);

    r.SaveGame_Data();
    engine::SettingsStore raw(storeFile());
    EXPECT_EQ(raw.getInt("GameSkyBox_water8"), 5);
}

TEST_F(PlayerDataMgrTest, ChangesNotSavedAreLostWithTheRun) {
    {
        auto run = startRun();
        PlayerDataMgr::Instance().Money = 40;
        PlayerDataMgr::Instance().SaveGame_Data();
        // This changes the record in memory only. The store keeps the 40 saved before it, and the
        // next run loads 40 rather than 50.
        PlayerDataMgr::Instance().Money += 10; // a coin, then the process ends
    }
    auto run = startRun();
    EXPECT_EQ(PlayerDataMgr::Instance().Money, 40);
}

TEST_F(PlayerDataMgrTest, DamagedStoreIsMovedAsideAndTheRecordStartsFresh) {
    // No store has been opened here yet, and an ofstream does not create missing directories.
    fs::create_directories(storeFile().parent_path());
    {
        std::ofstream out(storeFile(), std::ios::binary);
        out << "this is not a settings database, just some damaged bytes";
    }
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so the previous sink must be back before the
    // test returns. Until then the checks are EXPECT ones, as a failed ASSERT would return early
    // and skip the restore.
    auto previous =
        engine::Log::setSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    {
        auto run = startRun();
        PlayerDataMgr& r = PlayerDataMgr::Instance();
        EXPECT_EQ(r.Gamepass_Sky, 1);
        EXPECT_TRUE(r.PlayerSkin_Sky[0]);
        r.Money = 25;
        r.SaveGame_Data();
    }
    engine::Log::setSink(previous);

    EXPECT_TRUE(fs::exists(storeFile().string() + ".damaged-1"));
    bool told = false;
    // The key words and the file's path must stand together in one message; spread over several
    // lines they do not count.
    for (const std::string& line : lines)
        told = told || (line.find("Player record") != std::string::npos &&
                        line.find("damaged") != std::string::npos &&
                        line.find(storeFile().string()) != std::string::npos);
    EXPECT_TRUE(told);

    // A second run proves that the file saved after the damage is a working store.
    auto run = startRun();
    EXPECT_EQ(PlayerDataMgr::Instance().Money, 25);
}

// For the two environment values, null stands for a variable that is not set and an empty string
// for one that is set to nothing.
struct PathCase {
    const char* dataDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PathCase. A failing case is then shown by its expected path.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.expected; }

class SettingsStorePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SettingsStorePathTest, PicksTheDataDirectory) {
    const PathCase& c = GetParam();
    EXPECT_EQ(settingsStorePath(c.dataDir, c.xdgDataHome, c.home), fs::path(c.expected));
}

// A given data directory wins over both others. Next comes the XDG directory, but only as an
// absolute path: null, empty and relative values all lead to the folder under home.
INSTANTIATE_TEST_SUITE_P(
    Locations, SettingsStorePathTest,
    testing::Values(PathCase{"/tmp/run", "/xdg", "/home/p", "/tmp/run/settings.db"},
                    PathCase{"", "/xdg", "/home/p", "/xdg/rollway/settings.db"},
                    PathCase{"", nullptr, "/home/p", "/home/p/.local/share/rollway/settings.db"},
                    PathCase{"", "", "/home/p", "/home/p/.local/share/rollway/settings.db"},
                    PathCase{"", "relative/xdg", "/home/p", "/home/p/.local/share/rollway/settings.db"}));

} // namespace
