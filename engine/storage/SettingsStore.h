#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A persistent key-value settings store (like a phone's preferences) kept in
// one SQLite file. Entries are typed: int (32-bit), float or string.
//
// Writes are batched: setInt/setFloat/setString/deleteKey/deleteAll only
// change a pending batch in memory, and save() commits the whole batch in ONE
// transaction. Reads always see the pending batch first, then the file.
//
// Typing: every getter returns its default when the key is absent OR holds
// another type (getInt on a float entry, getFloat on an int entry, getString
// on a number: all return the default; there is no conversion). An INTEGER
// in the file outside the 32-bit range (written by some other tool) also
// reads as the default. hasKey() is true for an entry of any type.
//
// Failure of save(): the transaction is rolled back, so the file keeps the
// previous values exactly (never a mix of old and new). save() returns false,
// logs engine::Log::error naming the file and the SQLite error, and KEEPS the
// batch pending: reads through this store keep showing the unsaved values and
// a later save() retries the whole batch. discardPending() drops it instead,
// after which reads show what is on disk again. lastSaveError() holds the text.
//
// Durability: WAL journal with synchronous=NORMAL. A crash of the game never
// loses a committed save; a power loss may lose the most recent save (the
// file then holds the previous record), but never leaves half a batch.
//
// Opening: the parent directories are created if missing. A file that is not
// a usable settings database (not SQLite at all, a corrupted header or pages,
// or another schema) is reported with engine::Log::error and MOVED ASIDE to
// "<file>.damaged-<n>" (the first n not in use, so an earlier moved file is
// never overwritten; its -wal/-shm/-journal companions move with it as
// "<file>.damaged-<n>-wal" etc.), then a fresh store is started. If the file
// cannot be moved aside, or cannot be opened at all, the store stays closed:
// getters return defaults, save() fails, and nothing on disk is touched.
// Only real damage moves a file: one the player may not read stays closed
// and untouched, one that cannot be written (a read-only folder or file, a
// full disk) is opened READ-ONLY, so its values still read while every save
// fails with the reason. A file shorter than a database header is damage;
// an empty one is a fresh store (with a warning).
// openProblem() describes what went wrong at open (empty when all was fine).
//
// Keys and values are always bound as SQL parameters, never put into SQL text.
// Not thread-safe: use one store from one thread. Pending changes that were
// never saved are dropped (with a warning) when the store is destroyed.
class SettingsStore {
public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{1000};

    // busyTimeout: how long a save waits for another connection's lock on the
    // same file before failing with "database is locked".
    explicit SettingsStore(std::filesystem::path file,
                           std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    // A NaN cannot be stored (SQLite would turn it into NULL): it is refused
    // with a warning and the entry is left as it was.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits the pending batch in one transaction. True when the batch is on
    // disk (or there was nothing to save). See the class comment on failure.
    bool save();
    void discardPending();
    bool hasPendingChanges() const { return clearAll_ || !pending_.empty(); }

    bool isOpen() const { return db_ != nullptr; }
    // Open for reading only (see the class comment): every save fails.
    bool isReadOnly() const { return readOnly_; }
    const std::filesystem::path& file() const { return file_; }
    const std::string& openProblem() const { return openProblem_; }
    // Where a damaged file was moved at open, empty if nothing was moved.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    // The reason the last save() failed; empty after a successful save.
    const std::string& lastSaveError() const { return lastSaveError_; }

private:
    // monostate: an entry of a type this store never writes (BLOB, NULL, a
    // 64-bit integer): present for hasKey(), default for every getter.
    using Value = std::variant<std::monostate, int, float, std::string>;
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct CheckResult {
        bool ok = false;
        bool damaged = false; // the file itself is bad: move it aside
        std::string problem;
    };

    void open();
    bool connect(std::string& problem);
    // writable false: read the file as it is, changing nothing on disk.
    CheckResult checkAndPrepare(bool writable);
    int openReadOnly();
    bool moveAside(std::string& problem);
    void close();
    void reportOpenProblem(std::string problem);
    std::optional<Value> read(std::string_view key) const;
    // Returns the SQLite error text, or empty on success.
    std::string writeBatch();

    std::filesystem::path file_;
    std::chrono::milliseconds busyTimeout_;
    sqlite3* db_ = nullptr;
    Statement select_, upsert_, erase_, eraseAll_;

    // nullopt marks a deleted key. clearAll_: deleteAll() was called, so
    // entries not in pending_ read as absent and the table is emptied first.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;

    bool readOnly_ = false;
    std::string openProblem_;
    std::string lastSaveError_;
    std::filesystem::path movedAsideTo_;
};

} // namespace engine
