/*
 * Checks a settings store kept in an SQLite file: typed values, changes that wait in memory until
 * save(), and what happens when the file is damaged, locked or cannot be written. The fixture
 * gives each test an empty folder and collects the errors and warnings logged meanwhile. Most
 * tests write through one store, then open another on the same file to see what was really stored.
 * A plain SQLite connection plays the other process: it plants rows, triggers and locks, and reads
 * the table without the store in between.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using namespace std::chrono_literals;

// Binary mode keeps zeros and line ends as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The parent folder must already exist, since a stream does not create
// one.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that are certainly not an SQLite file, with zeros and high bytes.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // A fixed start makes the bytes the same on each call, so a test can call garbage() again with
    // the same size to get the expected content. The unsigned arithmetic wraps around by
    // definition.
    unsigned state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    // Nine characters replace nine bytes, so the length stays as asked for sizes of 9 and up. An
    // SQLite file has to begin with its own signature, which this text rules out.
    bytes.replace(0, 9, "NOT-A-DB\n");
    return bytes;
}

// A second, plain SQLite connection to the same file, as another process would have.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &db_), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        // SQLite allocates the message, so it is printed first and freed after; freeing null when
        // there was no error does nothing.
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // Returns the first column of each row as text, in the order SQLite yields them. Numbers are
    // converted too, which is why counts are compared with strings such as "15".
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The text is fetched before its byte count, because SQLite may convert the value here
            // and the count has to belong to the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            out.emplace_back(text ? text : "<null>", sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Sets up a fresh folder and a log sink for each test and undoes both afterwards. The sink writes
// into this object's vectors, so it must be replaced before the object is destroyed.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rollway-settings-XXXXXX").string();
        // mkdtemp() writes the real name over the X's in place, so pattern holds the path of the
        // new folder from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The prefs folder is deliberately not made here: the store has to create it, and a test
        // that puts a file there first must make it itself.
        file_ = dir_ / "prefs" / "settings.db";
        previousSink_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(line);
            if (level == engine::LogLevel::Warning) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::setSink(previousSink_);
        // With an error code, a folder that cannot be removed does not throw out of the clean-up.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    engine::Log::Sink previousSink_;
};

// Enough rows for a save to fail in the middle, with some already written and others still to
// come.
constexpr int kFields = 60;
std::string field(int i) { return "field_" + std::to_string(i); }

// Only queues the values; the caller decides when to save. Base 1000 gives 1000 to 1059 and base
// 2000 gives 2000 to 2059, so no value fits both records and a mixture would show.
void fillRecord(SettingsStore& store, int base) {
    for (int i = 0; i < kFields; ++i) store.setInt(field(i), base + i);
}

// The default of -1 matches no expected value, so a missing field fails the check as surely as a
// wrong one.
void expectRecord(const SettingsStore& store, int base) {
    for (int i = 0; i < kFields; ++i) EXPECT_EQ(store.getInt(field(i), -1), base + i) << field(i);
}

TEST_F(SettingsStoreTest, CreatesParentFoldersAndValuesSurviveReopening) {
    {
        SettingsStore store(file_);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.openProblem(), "");
        store.setInt("coins", 1250);
        // Both ends of the int range have to come back unchanged, which a detour through float
        // would not manage.
        store.setInt("min", std::numeric_limits<int>::min());
        store.setInt("max", std::numeric_limits<int>::max());
        store.setFloat("volume", 0.35f);
        store.setFloat("far", std::numeric_limits<float>::infinity());
        store.setString("st_key_uid", "u-123");
        store.setString("st_key_uuid", "7f0c\xc3\xa9-uuid");
        // The length is passed because the zero byte would otherwise end the text after "a"; the
        // comparison after reopening does the same.
        store.setString("nul", std::string("a\0b", 3));
        store.setString("empty", "");
        EXPECT_TRUE(store.save());
    }
    EXPECT_TRUE(fs::exists(file_));

    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.openProblem(), "");
    EXPECT_FALSE(reopened.hasPendingChanges());
    EXPECT_EQ(reopened.getInt("coins"), 1250);
    EXPECT_EQ(reopened.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened.getFloat("volume"), 0.35f);
    EXPECT_EQ(reopened.getFloat("far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(reopened.getString("st_key_uid"), "u-123");
    EXPECT_EQ(reopened.getString("st_key_uuid"), "7f0c\xc3\xa9-uuid");
    EXPECT_EQ(reopened.getString("nul"), std::string("a\0b", 3));
    EXPECT_TRUE(reopened.hasKey("empty"));
    // An empty string that was stored is a value: the default is for missing keys and must not
    // replace it.
    EXPECT_EQ(reopened.getString("empty", "default"), "");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, TypedDefaultsForMissingKeysAndOtherTypes) {
    SettingsStore store(file_);
    EXPECT_FALSE(store.hasKey("nothing"));
    EXPECT_EQ(store.getInt("nothing", 7), 7);
    EXPECT_EQ(store.getFloat("nothing", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("nothing", "none"), "none");

    // The same number in three types, so that any silent conversion between them would give 3
    // where the default is expected.
    store.setInt("i", 3);
    store.setFloat("f", 3.0f);
    store.setString("s", "3");
    // Same answers from the pending batch and from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "pending" : "saved");
        EXPECT_EQ(store.getInt("i", -1), 3);
        EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(store.getString("i", "d"), "d");
        EXPECT_EQ(store.getInt("f", -1), -1);
        EXPECT_EQ(store.getFloat("f", -1.0f), 3.0f);
        EXPECT_EQ(store.getString("f", "d"), "d");
        EXPECT_EQ(store.getInt("s", -1), -1);
        EXPECT_EQ(store.getFloat("s", -1.0f), -1.0f);
        EXPECT_EQ(store.getString("s", "d"), "3");
        EXPECT_TRUE(store.hasKey("i") && store.hasKey("f") && store.hasKey("s"));
        // The save at the end of the first pass moves the values into the file, so the second pass
        // reads them from there. The second save has nothing to write and must succeed all the
        // same.
        ASSERT_TRUE(store.save());
    }
    SettingsStore reopened(file_);
    // The whole-numbered float must still be a float after the trip through the file, so reading
    // it as an int gives the default.
    EXPECT_EQ(reopened.getInt("f", -1), -1);
    EXPECT_EQ(reopened.getFloat("f", -1.0f), 3.0f);
    EXPECT_EQ(reopened.getInt("s", -1), -1);
}

TEST_F(SettingsStoreTest, IntegerOutsideThirtyTwoBitsReadsAsDefault) {
    { SettingsStore store(file_); }
    {
        RawConnection raw(file_);
        // The value is 2 to the power of 32, put in from outside because setInt() cannot hold it.
        // Cut to 32 bits it would read as 0, so getting 9 shows that the range is checked.
        raw.exec("INSERT INTO settings VALUES ('big', 4294967296)");
    }
    SettingsStore store(file_);
    // The key exists even though no int can be read from it; hasKey() does not ask whether the
    // value fits.
    EXPECT_TRUE(store.hasKey("big"));
    EXPECT_EQ(store.getInt("big", 9), 9);
}

TEST_F(SettingsStoreTest, ReadsSeePendingWritesWhichReachTheFileOnlyOnSave) {
    SettingsStore store(file_);
    store.setInt("lives", 3);
    ASSERT_TRUE(store.save());
    store.setInt("lives", 2);
    store.setString("skin", "red");
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("lives"), 2);
    EXPECT_EQ(store.getString("skin"), "red");
    {
        // A second store sees only what is in the file: the old number of lives and no skin, while
        // the first store already shows both changes.
        SettingsStore other(file_);
        EXPECT_EQ(other.getInt("lives"), 3);
        EXPECT_FALSE(other.hasKey("skin"));
    }
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.hasPendingChanges());
    SettingsStore other(file_);
    EXPECT_EQ(other.getInt("lives"), 2);
    EXPECT_EQ(other.getString("skin"), "red");
}

TEST_F(SettingsStoreTest, UnsavedChangesAreDroppedWithAWarning) {
    {
        SettingsStore store(file_);
        store.setInt("coins", 5);
    }
    // Closing the store does not save: the change is lost, with one warning to tell of it.
    EXPECT_EQ(warnings_.size(), 1u);
    SettingsStore reopened(file_);
    EXPECT_FALSE(reopened.hasKey("coins"));
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllAreSavedWithTheBatch) {
    SettingsStore store(file_);
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setInt("c", 3);
    ASSERT_TRUE(store.save());

    store.deleteKey("a");
    // The deletion shows in reads before it is saved, just as a pending value does.
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", -1), -1);
    ASSERT_TRUE(store.save());
    {
        SettingsStore reopened(file_);
        EXPECT_FALSE(reopened.hasKey("a"));
        EXPECT_EQ(reopened.getInt("b"), 2);
    }

    store.deleteAll();
    // Set after the wipe, so it has to outlive it. If the batch wrote the value first and wiped
    // afterwards, c would be gone as well.
    store.setInt("c", 30);
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getInt("c"), 30);
    ASSERT_TRUE(store.save());
    SettingsStore reopened(file_);
    EXPECT_FALSE(reopened.hasKey("b"));
    EXPECT_EQ(reopened.getInt("c"), 30);
    RawConnection raw(file_);
    // Reads the table itself, to show that the other rows are really gone and not merely hidden by
    // the store.
    EXPECT_EQ(raw.column("SELECT key FROM settings"), std::vector<std::string>{"c"});
}

TEST_F(SettingsStoreTest, DiscardPendingShowsTheFileAgain) {
    SettingsStore store(file_);
    store.setInt("coins", 10);
    ASSERT_TRUE(store.save());
    store.setInt("coins", 99);
    // The wipe is pending like the value before it, so one discard has to take back both and bring
    // the saved 10 into view again.
    store.deleteAll();
    store.discardPending();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("coins"), 10);
}

TEST_F(SettingsStoreTest, PlayerRecordOfSixtyIntegersWithPrefixedSkinKeys) {
    {
        SettingsStore store(file_);
        fillRecord(store, 100);
        for (int i = 0; i < 8; ++i) store.setInt("skin_owned_" + std::to_string(i), i % 2);
        ASSERT_TRUE(store.save());
    }
    SettingsStore store(file_);
    expectRecord(store, 100);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store.getInt("skin_owned_" + std::to_string(i), -1), i % 2);
    // The keys end at 7, so this one must be missing although it shares the prefix of the others.
    EXPECT_FALSE(store.hasKey("skin_owned_8"));
}

TEST_F(SettingsStoreTest, KeysAndValuesWithQuotesAndSqlAreStoredLiterally) {
    // Quotes, comment marks, pattern characters, a parameter name and the empty key: each would
    // change a statement pasted together from text, and each has to work as an ordinary key.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --", "x' OR '1'='1", "\"double\" quotes", "back\\slash", "%", "_", "?1", ""};
    {
        SettingsStore store(file_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The index is the value, so two keys taken for one another would give the wrong
            // number.
            store.setInt(keys[i], static_cast<int>(i));
            store.setString(keys[i] + "#text", "'); DELETE FROM settings; --" + keys[i]);
        }
        ASSERT_TRUE(store.save());
        store.deleteKey("%"); // must not act as a pattern
        ASSERT_TRUE(store.save());
    }
    SettingsStore store(file_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "%") {
            EXPECT_FALSE(store.hasKey("%"));
            continue;
        }
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i)) << keys[i];
        EXPECT_EQ(store.getString(keys[i] + "#text"), "'); DELETE FROM settings; --" + keys[i]);
    }
    EXPECT_FALSE(store.hasKey("x"));
    RawConnection raw(file_);
    // Eight keys with two rows each make 16, less the deleted "%". Its "%#text" row stays, as
    // would not be so had the key acted as a pattern.
    EXPECT_EQ(raw.column("SELECT count(*) FROM settings"), std::vector<std::string>{"15"});
    // SQL writes a quote inside a string as two quotes, so the text searched for is exactly the
    // first key.
    EXPECT_EQ(raw.column("SELECT key FROM settings WHERE key = '''; DROP TABLE settings; --'"),
              std::vector<std::string>{"'; DROP TABLE settings; --"});
}

TEST_F(SettingsStoreTest, NanIsRefusedAndTheEntryKept) {
    SettingsStore store(file_);
    store.setFloat("speed", 2.0f);
    store.setFloat("speed", std::nanf(""));
    // The refused NaN leaves the earlier pending 2.0 in place, and the one warning is all that
    // comes of it: the save below still succeeds.
    EXPECT_EQ(store.getFloat("speed"), 2.0f);
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(store.save());
}

// A real SQLite failure in the middle of the batch: another connection adds a
// trigger that aborts the insert of field_30, after the rows sorted before it
// (field_0, field_1, field_10 ... field_3) were already written in the
// transaction.
TEST_F(SettingsStoreTest, BatchFailingHalfWayIsRolledBackAndKeptForRetry) {
    SettingsStore store(file_);
    fillRecord(store, 1000);
    ASSERT_TRUE(store.save());

    RawConnection raw(file_);
    // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open with its
    // earlier rows, so the old record returns only if the store itself rolls back.
    raw.exec("CREATE TRIGGER fail_half_way BEFORE INSERT ON settings WHEN NEW.key = 'field_30'"
             " BEGIN SELECT RAISE(ABORT, 'injected failure at field_30'); END");

    fillRecord(store, 2000);
    // Sorts after every field key, so the batch fails before reaching it; it must still be kept
    // for the retry.
    store.setString("new_key", "new");
    EXPECT_FALSE(store.save());
    EXPECT_NE(store.lastSaveError().find("injected failure at field_30"), std::string::npos)
        << store.lastSaveError();
    // One failed save gives one error line, which has to name both the file and SQLite's own
    // reason.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("injected failure at field_30"), std::string::npos) << errors_[0];

    // The file holds exactly the previous record: nothing of the failed batch.
    EXPECT_EQ(raw.column("SELECT count(*) FROM settings WHERE value >= 2000"), std::vector<std::string>{"0"});
    // Together with the count above this shows that no row was changed, added or lost.
    EXPECT_EQ(raw.column("SELECT count(*) FROM settings"), std::vector<std::string>{"60"});
    {
        SettingsStore other(file_);
        expectRecord(other, 1000);
        EXPECT_FALSE(other.hasKey("new_key"));
    }
    // This store still shows the unsaved batch, and a later save retries it.
    EXPECT_TRUE(store.hasPendingChanges());
    expectRecord(store, 2000);

    // With the cause gone the same store saves without any value being set again, and the success
    // clears the text of the last error.
    raw.exec("DROP TRIGGER fail_half_way");
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.lastSaveError(), "");
    SettingsStore reopened(file_);
    expectRecord(reopened, 2000);
    EXPECT_EQ(reopened.getString("new_key"), "new");
}

TEST_F(SettingsStoreTest, FailedBatchCanBeDiscardedToShowThePreviousValues) {
    SettingsStore store(file_);
    fillRecord(store, 1000);
    ASSERT_TRUE(store.save());
    RawConnection raw(file_);
    raw.exec("CREATE TRIGGER fail_half_way BEFORE INSERT ON settings WHEN NEW.key = 'field_30'"
             " BEGIN SELECT RAISE(ABORT, 'injected'); END");
    fillRecord(store, 2000);
    ASSERT_FALSE(store.save());
    // The other way out after a failed save: dropping the batch brings back the values that are
    // still in the file.
    store.discardPending();
    expectRecord(store, 1000);
}

// Another connection holds the write lock (BEGIN EXCLUSIVE), so the save gets
// SQLITE_BUSY; once the lock is released, the kept batch saves.
TEST_F(SettingsStoreTest, LockedFileFailsTheSaveWhichRetriesLater) {
    SettingsStore store(file_, 50ms);
    fillRecord(store, 1000);
    ASSERT_TRUE(store.save());

    auto raw = std::make_unique<RawConnection>(file_);
    raw->exec("BEGIN EXCLUSIVE");
    // Not committed yet, so the -5 must never be seen: the rollback removes it and the next store
    // reads the old record in full.
    raw->exec("UPDATE settings SET value = -5 WHERE key = 'field_0'");
    fillRecord(store, 2000);
    EXPECT_FALSE(store.save());
    // The word comes from SQLite's message for a busy database, so the reason reaches the caller
    // and is not replaced by a general text.
    EXPECT_NE(store.lastSaveError().find("locked"), std::string::npos) << store.lastSaveError();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file_.string()), std::string::npos);
    raw->exec("ROLLBACK");
    raw.reset();

    {
        SettingsStore other(file_);
        expectRecord(other, 1000);
    }
    // Nothing was set again since the failed save; the values written here are the ones the store
    // kept.
    EXPECT_TRUE(store.save());
    SettingsStore reopened(file_);
    expectRecord(reopened, 2000);
}

TEST_F(SettingsStoreTest, GarbageFileIsReportedAndMovedAsideWithItsBytesIntact) {
    fs::create_directories(file_.parent_path());
    // The first name is already taken, so the store has to go on to number 2 and leave the earlier
    // file untouched.
    const fs::path earlier = file_.string() + ".damaged-1";
    writeBytes(earlier, "an earlier moved file");
    // Longer than SQLite's 100-byte header, so the file is judged by its content and not turned
    // away as too short.
    const std::string bytes = garbage(5000);
    writeBytes(file_, bytes);

    {
        SettingsStore store(file_);
        ASSERT_TRUE(store.isOpen());
        const fs::path moved = file_.string() + ".damaged-2";
        EXPECT_EQ(store.movedAsideTo(), moved);
        EXPECT_EQ(readBytes(moved), bytes);
        EXPECT_EQ(readBytes(earlier), "an earlier moved file");
        EXPECT_NE(store.openProblem().find(file_.string()), std::string::npos) << store.openProblem();
        EXPECT_NE(store.openProblem().find("not a database"), std::string::npos) << store.openProblem();
        EXPECT_NE(store.openProblem().find(moved.string()), std::string::npos) << store.openProblem();
        ASSERT_EQ(errors_.size(), 1u);
        // The logged line and the text offered to the caller are the same, so either one tells the
        // whole story.
        EXPECT_EQ(errors_[0], store.openProblem());

        EXPECT_FALSE(store.hasKey("coins"));
        store.setInt("coins", 4);
        // After the move a new database stands at the old path and works normally; the reopening
        // below finds nothing left to report.
        EXPECT_TRUE(store.save());
    }
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.openProblem(), "");
    EXPECT_EQ(reopened.getInt("coins"), 4);
}

TEST_F(SettingsStoreTest, CorruptedHeaderIsMovedAside) {
    {
        SettingsStore store(file_);
        fillRecord(store, 1);
        ASSERT_TRUE(store.save());
    }
    // With no write-ahead log left, the main file holds all the data and its bytes can be changed
    // directly.
    ASSERT_FALSE(fs::exists(file_.string() + "-wal")); // checkpointed on close
    std::string bytes = readBytes(file_);
    ASSERT_GT(bytes.size(), 100u);
    // Sixteen characters over the sixteen bytes of SQLite's signature: the length and all the
    // pages behind it stay as they were.
    bytes.replace(0, 16, "Corrupted header");
    writeBytes(file_, bytes);

    SettingsStore store(file_);
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.movedAsideTo(), fs::path(file_.string() + ".damaged-1"));
    EXPECT_EQ(readBytes(store.movedAsideTo()), bytes);
    EXPECT_NE(store.openProblem().find("not a database"), std::string::npos) << store.openProblem();
    EXPECT_FALSE(store.hasKey(field(0)));
}

TEST_F(SettingsStoreTest, CorruptedPagesAreMovedAside) {
    {
        SettingsStore store(file_);
        // About 80,000 bytes of text, far more than the three 4096-byte pages that the size check
        // below asks for, so the page to be wrecked is in use.
        for (int i = 0; i < 400; ++i) store.setString(field(i), std::string(200, 'x'));
        ASSERT_TRUE(store.save());
    }
    std::string bytes = readBytes(file_);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Wreck the second page (the table's b-tree), keeping the valid header.
    for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(file_, bytes);

    SettingsStore store(file_);
    // The signature is still valid, so the damage is found only because opening looks further than
    // the header. The store must do so before handing out any values.
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.movedAsideTo(), fs::path(file_.string() + ".damaged-1"));
    EXPECT_EQ(readBytes(store.movedAsideTo()), bytes);
    EXPECT_FALSE(store.openProblem().empty());
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SettingsStoreTest, DatabaseWithAnotherSchemaIsMovedAside) {
    fs::create_directories(file_.parent_path());
    {
        RawConnection raw(file_);
        // A sound SQLite file with a table of the right name but other columns: neither opening it
        // nor finding the table is enough to accept it.
        raw.exec("CREATE TABLE settings (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO settings VALUES (1, "
                 "'x')");
    }
    // Read after the raw connection has closed, so the bytes are final and can be compared with
    // the moved file.
    const std::string bytes = readBytes(file_);

    SettingsStore store(file_);
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.movedAsideTo(), fs::path(file_.string() + ".damaged-1"));
    EXPECT_EQ(readBytes(store.movedAsideTo()), bytes);
    EXPECT_NE(store.openProblem().find("not a settings store"), std::string::npos) << store.openProblem();
    store.setInt("coins", 1);
    EXPECT_TRUE(store.save());
}

TEST_F(SettingsStoreTest, DamagedTwiceKeepsBothMovedFiles) {
    fs::create_directories(file_.parent_path());
    writeBytes(file_, garbage(100));
    { SettingsStore store(file_); }
    // Overwrites the new database that the first store left here. The shorter garbage is the
    // beginning of the longer one, so it is the sizes, 100 and 200, that tell the two moved files
    // apart.
    writeBytes(file_, garbage(200));
    SettingsStore store(file_);
    EXPECT_EQ(readBytes(file_.string() + ".damaged-1"), garbage(100));
    EXPECT_EQ(readBytes(file_.string() + ".damaged-2"), garbage(200));
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(SettingsStoreTest, UnopenableStoreReturnsDefaultsAndFailsSaves) {
    // A folder where the parent folder should be: nothing can be created.
    fs::create_directories(dir_);
    writeBytes(dir_ / "prefs", "a file, not a folder");
    SettingsStore store(file_);
    EXPECT_FALSE(store.isOpen());
    EXPECT_NE(store.openProblem().find("could not create the folder"), std::string::npos)
        << store.openProblem();
    EXPECT_EQ(store.getInt("coins", 3), 3);
    // Without a database the store still keeps changes in memory: the value can be read back, the
    // save fails, and the change stays pending.
    store.setInt("coins", 4);
    EXPECT_EQ(store.getInt("coins", 3), 4);
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(readBytes(dir_ / "prefs"), "a file, not a folder");
    // Leaves nothing unsaved for the store to warn about when it is destroyed.
    store.discardPending();
}

} // namespace

// --- saves the player cannot lose ----------------------------------------------

namespace {

// Makes the folder refuse new files: chmod for a user, the immutable flag
// for root (whom permissions do not stop). False where neither works.
bool lockFolder(const fs::path& folder, bool locked) {
    if (::geteuid() != 0) {
        // Replaces all permissions: read and enter remain, so the database can still be opened,
        // but no file can be created beside it. Unlocking gives the owner everything back.
        fs::permissions(folder, locked ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        return true;
    }
    // The command's own messages are thrown away; only its exit code counts, and the calling test
    // skips itself when that is not 0.
    const std::string command =
        std::string("chattr ") + (locked ? "+i '" : "-i '") + folder.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace

TEST_F(SettingsStoreTest, ASaveInAFolderThatTakesNoWritesIsReadAndEverySaveFailsWithTheReason) {
    {
        SettingsStore store(file_);
        store.setInt("Money", 1234);
        store.setString("name", "kept");
        ASSERT_TRUE(store.save());
    }
    const fs::path folder = file_.parent_path();
    // Locked only after the first store has closed, so its data is complete in the file.
    if (!lockFolder(folder, true)) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    {
        SettingsStore store(file_);
        EXPECT_TRUE(store.isOpen());
        EXPECT_TRUE(store.isReadOnly());
        EXPECT_NE(store.openProblem().find("opened it read-only, so changes will not be saved"), std::string::npos)
            << store.openProblem();
        EXPECT_EQ(store.getInt("Money"), 1234);
        EXPECT_EQ(store.getString("name"), "kept");
        store.setInt("Money", 1);
        EXPECT_FALSE(store.save());
        EXPECT_NE(store.lastSaveError().find("read-only"), std::string::npos) << store.lastSaveError();
        // A folder that takes no writes is no damage, so the file must stay where it is.
        EXPECT_TRUE(store.movedAsideTo().empty());
        store.discardPending();
    }
    // Must be reached even when a check above fails, or the folder could not be cleaned up; the
    // block before it therefore uses only EXPECTs, which do not leave the test.
    ASSERT_TRUE(lockFolder(folder, false));
    SettingsStore again(file_);
    EXPECT_FALSE(again.isReadOnly());
    EXPECT_EQ(again.getInt("Money"), 1234) << "nothing was lost or moved";
}

TEST_F(SettingsStoreTest, AFileShorterThanAHeaderIsDamageAndAnEmptyOneStartsFresh) {
    // An SQLite header is 100 bytes long, so 1 and 99 are the two ends of the range that is too
    // short without being empty.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{99}}) {
        SCOPED_TRACE(bytes);
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << std::string(bytes, 'x');
        SettingsStore store(file_);
        EXPECT_TRUE(store.isOpen());
        EXPECT_FALSE(store.movedAsideTo().empty());
        EXPECT_NE(store.openProblem().find(std::to_string(bytes) + " byte(s) long, too short"), std::string::npos)
            << store.openProblem();
        EXPECT_EQ(fs::file_size(store.movedAsideTo()), bytes);
        // Both files go before the next round, so that it starts without a moved file or a
        // database from this one.
        fs::remove(store.movedAsideTo());
        fs::remove(file_);
    }
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary).flush();
    // Drops whatever the earlier rounds logged, so the single warning counted below comes from
    // opening the empty file.
    warnings_.clear();
    SettingsStore empty(file_);
    EXPECT_TRUE(empty.isOpen());
    // An empty file holds nothing worth keeping, so it is used as it is, with a warning instead of
    // a move.
    EXPECT_TRUE(empty.movedAsideTo().empty());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("is empty; starting it afresh"), std::string::npos);
}
