/*
 * Keeps typed settings in an SQLite file and gathers changes in memory until save() writes them in
 * one transaction. Opening checks the file before changing it and leaves the store writable,
 * read-only or closed; a damaged file is renamed and a new one started. The getters share read(),
 * which asks pending_ first, then clearAll_, then the table. Setters touch only pending_ and
 * clearAll_, so they work even while the store is closed. save() passes both to writeBatch() and
 * forgets them only once that has succeeded.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1; // also written by kCreateSchema
// No declared type on value: SQLite keeps INTEGER, REAL and TEXT exactly as
// bound (a typed column would convert them, e.g. REAL 3.0 to INTEGER 3).
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// Each column as name:pk, in table order: key is the first primary key column (1), value is not
// part of the key (0). Must match what kCreateSchema makes, or the store would reject its own
// files.
constexpr const char* kExpectedColumns = "key:1,value:0";
// A database file is at least its header long.
constexpr std::uintmax_t kSqliteHeaderBytes = 100;

// A file: URI for the path (its %, ? and # escaped), for open options that
// only URIs carry.
std::string fileUri(const fs::path& path) {
    // The byte is unsigned so that values from 0x80 up index hex correctly. A space (0x20) becomes
    // %20 and '#' (0x23) becomes %23; slashes stay as they are.
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Extended result codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
// Only these codes condemn a file to be moved aside; a busy database, a full disk or an I/O error
// must not be added, as they say nothing about the contents.
bool isDamageCode(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

// These codes alone do not mean damage; checkAndPrepare combines them with a test for something
// that is not a regular file.
bool isUnreadableCode(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// "<message> (<code name>)" without repeating the same words twice.
std::string describe(sqlite3* db, int rc) {
    // Reads the connection's latest error, so it has to run before another call on db replaces it.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string name = sqlite3_errstr(rc);
    if (message != name) message += " (" + name + ")";
    return message;
}

// Runs a query and hands back the first column of its first row as text
// (empty when there is no row). Returns the SQLite result code.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            // A NULL column leaves out empty, as when group_concat runs over no columns because
            // the settings table is absent.
            if (auto* text = sqlite3_column_text(statement, 0))
                out.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, 0));
            // A row and no row both become SQLITE_OK, so callers have one value to compare with.
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    // Needed on the failing paths too; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    return rc;
}

// Binds a view without copying it; the statement's bindings are cleared
// (ResetGuard) before the view can go away.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A default-made view has a null data(), which SQLite would bind as NULL instead of an empty
    // text, and both columns are NOT NULL.
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// Readies a kept statement for its next use on every way out of a scope. Without the reset, a
// finished lookup could keep its read transaction open.
struct ResetGuard {
    sqlite3_stmt* statement;
    ~ResetGuard() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

void SettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// A failed open does not throw: the getters then answer from pending changes or defaults, and
// saving changes returns false.
SettingsStore::SettingsStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), busyTimeout_(busyTimeout) {
    open();
}

SettingsStore::~SettingsStore() {
    if (hasPendingChanges())
        Log::warning("SettingsStore: '" + file_.string() + "' closed with " +
                     std::to_string(pending_.size()) + " unsaved change(s); they are dropped");
    close();
}

// --- opening ------------------------------------------------------------------

void SettingsStore::open() {
    std::error_code ec;
    if (const fs::path parent = file_.parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            reportOpenProblem("could not create the folder '" + parent.string() + "': " + ec.message());
            return;
        }
    }

    // A save the player may not read is theirs all the same: never taken for
    // damage and moved aside, only left closed with the reason.
    const bool exists = fs::exists(file_, ec);
    if (exists && ::access(file_.c_str(), R_OK) != 0) {
        reportOpenProblem("cannot read it: " + std::error_code(errno, std::generic_category()).message() +
                          "; the store stays closed and the file is left as it is");
        return;
    }
    if (exists) {
        const auto size = fs::file_size(file_, ec);
        // Zero bytes count as a new database: the check below finds no tables and version 0, and
        // creates the schema.
        if (!ec && size == 0) Log::warning("SettingsStore: '" + file_.string() + "' is empty; starting it afresh");
    }

    CheckResult check = checkAndPrepare(true);
    if (check.ok) return;
    // A failed check leaves db_ open. It must be closed before the next attempt overwrites the
    // handle or the file is renamed; the message is already copied into check.problem.
    close();
    if (!check.damaged) {
        // Read-only folder, full disk, a locked or unwritable file: the
        // player's progress still shows, it only cannot be saved.
        if (exists) {
            // Tried only for a file that was there, since a read-only open creates nothing. An
            // empty database fails here as well, because the statements cannot be prepared without
            // the table.
            CheckResult readOnly = checkAndPrepare(false);
            if (readOnly.ok) {
                readOnly_ = true;
                reportOpenProblem(check.problem + "; opened it read-only, so changes will not be saved");
                return;
            }
            close();
        }
        reportOpenProblem(check.problem + "; the store stays closed and the file is left as it is");
        return;
    }

    std::string moveProblem;
    if (!moveAside(moveProblem)) {
        reportOpenProblem(check.problem + "; could not move it aside (" + moveProblem +
                          "), so the store stays closed rather than overwrite it");
        return;
    }
    std::string problem = check.problem + "; moved it aside to '" + movedAsideTo_.string() + "'";
    // The name is free now, so this attempt creates the database and its table.
    CheckResult fresh = checkAndPrepare(true);
    if (!fresh.ok) {
        close();
        reportOpenProblem(problem + ", but a fresh store could not be started either: " + fresh.problem);
        return;
    }
    // Reported although the store works, since the earlier settings are no longer in it.
    reportOpenProblem(problem + " and started a fresh store");
}

int SettingsStore::openReadOnly() {
    int rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // A WAL file needs its shared-memory file, which a read-only folder
        // cannot hold: read the file as it stands then.
        std::string probe;
        // SQLite opens lazily: sqlite3_open_v2 can succeed before the file is read, so only a
        // first query shows whether reading works.
        if (queryText(db_, "PRAGMA user_version", probe) == SQLITE_OK) return SQLITE_OK;
    }
    close();
    // With immutable=1 SQLite treats the file as unchanging and takes no locks.
    return sqlite3_open_v2((fileUri(file_) + "?immutable=1").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
}

// Leaves db_ and the four statements ready when ok is set. On failure, damaged tells open()
// whether the file may be moved aside, and the caller has to close(). The checks run before the
// first write, so a foreign file is left unchanged.
SettingsStore::CheckResult SettingsStore::checkAndPrepare(bool writable) {
    CheckResult result;
    auto fail = [&](int rc, std::string what) {
        result.damaged = isDamageCode(rc);
        result.problem = std::move(what) + ": " + describe(db_, rc);
        return result;
    };

    std::error_code ec;
    const auto size = fs::exists(file_, ec) ? fs::file_size(file_, ec) : 0;
    // Size 0 passes as a new store; 1 to 99 bytes cannot hold even the header. SQLite might take
    // so short a file for an empty database and write over it.
    if (!ec && size > 0 && size < kSqliteHeaderBytes) {
        result.damaged = true;
        result.problem = "it is " + std::to_string(size) + " byte(s) long, too short to be a settings store";
        return result;
    }

    int rc = writable ? sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                        nullptr)
                      : openReadOnly();
    if (rc != SQLITE_OK) {
        // The returned copy is ignored, because damaged may still be raised below. A folder at
        // this path fails with SQLITE_CANTOPEN, which is no damage code, yet it is moved aside
        // like a damaged file.
        fail(rc, "cannot open it");
        // Something that is no file at all sits where the store belongs.
        result.damaged = result.damaged || (isUnreadableCode(rc) && fs::exists(file_, ec) &&
                                            !fs::is_regular_file(file_, ec));
        return result;
    }
    sqlite3_extended_result_codes(db_, 1);
    // How long SQLite keeps retrying when another connection holds a lock, before it reports busy.
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));

    // Reading the header and every page's structure catches "not a database"
    // and corruption before anything is written to the file.
    std::string text;
    // A sound file gives the single row "ok"; otherwise the first row describes a fault, and that
    // is the row queryText returns.
    rc = queryText(db_, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK) return fail(rc, "cannot read it as a database");
    if (text != "ok") {
        result.damaged = true;
        result.problem = "it is corrupted (quick_check: " + text + ")";
        return result;
    }

    std::string version, tables, columns;
    // The chain stops at the first failing query, with its code still in rc for fail(). In the
    // LIKE pattern the underscore is escaped because it would otherwise match any character:
    // sqlite_stat1 is left out of the count, but a table named sqliteX is counted.
    if ((rc = queryText(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = queryText(db_,
                        "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                        " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                        tables)) != SQLITE_OK ||
        (rc = queryText(db_,
                        "SELECT group_concat(name || ':' || pk, ',') FROM"
                        " (SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid)",
                        columns)) != SQLITE_OK)
        return fail(rc, "cannot read its schema");

    const bool empty = tables == "0" && version == "0";
    // Any mismatch counts as damage, so raising kSchemaVersion without a migration step before
    // this test would move existing saves aside and start empty ones.
    const bool ours =
        tables == "1" && columns == kExpectedColumns && version == std::to_string(kSchemaVersion);
    if (!empty && !ours) {
        result.damaged = true;
        result.problem = "it is not a settings store of this game (schema version " + version + ", " +
                         tables + " table(s), settings columns '" + columns + "', expected '" +
                         kExpectedColumns + "')";
        return result;
    }

    // Skipped when read-only, since changing the journal mode writes to the file. WAL mode stays
    // recorded in the database, but synchronous belongs to the connection and has to be set at
    // each opening.
    if (writable && (rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr,
                                       nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot set its journal mode");
    if (writable && empty && (rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        // Taken before the rollback, which would replace the connection's message. The rollback is
        // needed because sqlite3_exec stops at the failing statement and may leave the BEGIN open.
        // damaged stays false, so the file is not moved.
        std::string problem = describe(db_, rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        result.problem = "cannot create the settings table: " + problem;
        return result;
    }

    // Stores the code in the outer rc, where fail() below finds it. Must run after the schema
    // exists, because SQLite resolves table names while preparing.
    auto prepare = [&](Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
        statement.reset(raw);
        return rc == SQLITE_OK;
    };
    if (!prepare(select_, "SELECT value FROM settings WHERE key = ?1") ||
        !prepare(upsert_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)") ||
        !prepare(erase_, "DELETE FROM settings WHERE key = ?1") ||
        !prepare(eraseAll_, "DELETE FROM settings"))
        return fail(rc, "cannot prepare its statements");

    // SQLite may fall back to read-only access on a write-protected file even when asked for
    // writing. readOnly_ is not set here, so save() still tries and reports SQLite's own error. In
    // open()'s read-only attempt this text is soon replaced by reportOpenProblem.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        openProblem_ = "SettingsStore: '" + file_.string() + "' can only be read; saves will fail";
        Log::warning(openProblem_);
    }
    result.ok = true;
    return result;
}

bool SettingsStore::moveAside(std::string& problem) {
    const std::string base = file_.string();
    std::error_code ec;
    fs::path target;
    // symlink_status: a dangling link counts as taken, too.
    for (int n = 1;; ++n) {
        // Takes the first free number: with .damaged-1 and .damaged-2 present it uses .damaged-3.
        // A rename onto an existing file would replace it, and an earlier damaged save would be
        // lost.
        target = base + ".damaged-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    fs::rename(file_, target, ec);
    if (ec) {
        problem = "rename to '" + target.string() + "' failed: " + ec.message();
        return false;
    }
    movedAsideTo_ = target;
    // Companion files belong to the damaged file: a stale WAL left behind
    // would be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // The suffix goes after the new name, so a file renamed to X.damaged-1 gets
        // X.damaged-1-wal, the name under which SQLite looks for its log.
        const fs::path companion = base + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec) {
            problem = "moved the file to '" + target.string() + "' but not '" + companion.string() +
                      "': " + ec.message();
            // The main file has moved by now, but open() still keeps the store closed, so no new
            // database meets the companion left behind.
            return false;
        }
    }
    return true;
}

// Statements go before the connection they belong to. Calling it again does nothing, as both
// finalizing and closing accept null.
void SettingsStore::close() {
    select_.reset();
    upsert_.reset();
    erase_.reset();
    eraseAll_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The text is kept as well as logged, because save() quotes it when it cannot write.
void SettingsStore::reportOpenProblem(std::string problem) {
    openProblem_ = "SettingsStore: '" + file_.string() + "': " + std::move(problem);
    Log::error(openProblem_);
}

// --- reading ------------------------------------------------------------------

std::optional<SettingsStore::Value> SettingsStore::read(std::string_view key) const {
    // An entry without a value marks a deletion, so it returns nullopt here and hides the row
    // still in the file.
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    // After deleteAll() the old rows count as gone, though the file holds them until the next
    // save.
    if (clearAll_ || !db_) return std::nullopt;

    sqlite3_stmt* statement = select_.get();
    ResetGuard guard{statement};
    bindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        // A failed read looks like a missing key to the caller: getters give their default and
        // hasKey gives false.
        Log::warning("SettingsStore: could not read '" + std::string(key) + "' from '" + file_.string() +
                     "': " + describe(db_, rc));
        return std::nullopt;
    }
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
        // An integer such as 3000000000 does not fit an int. The empty alternative makes the key
        // exist for hasKey while each getter returns its default, instead of a truncated number.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return Value{std::monostate{}};
        return Value{static_cast<int>(value)};
    }
    case SQLITE_FLOAT:
        return Value{static_cast<float>(sqlite3_column_double(statement, 0))};
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        return Value{std::string(text ? text : "", sqlite3_column_bytes(statement, 0))};
    }
    default:
        return Value{std::monostate{}};
    }
}

// Types are not converted: a key stored with setFloat as 3.0 gives defaultValue here, and getFloat
// likewise ignores a stored int.
int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    const auto value = read(key);
    const int* found = value ? std::get_if<int>(&*value) : nullptr;
    return found ? *found : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const auto value = read(key);
    const float* found = value ? std::get_if<float>(&*value) : nullptr;
    return found ? *found : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto value = read(key);
    std::string* found = value ? std::get_if<std::string>(&*value) : nullptr;
    return found ? std::move(*found) : std::string(defaultValue);
}

bool SettingsStore::hasKey(std::string_view key) const { return read(key).has_value(); }

// --- writing ------------------------------------------------------------------

void SettingsStore::setInt(std::string_view key, int value) {
    // Replaces an earlier pending value or deletion of the same key, so only the last change
    // reaches the file.
    pending_.insert_or_assign(std::string(key), value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    // SQLite turns a bound NaN into NULL, which the NOT NULL column rejects, so one NaN would make
    // the whole save fail. The key keeps its former value.
    if (std::isnan(value)) {
        Log::warning("SettingsStore: refused to store NaN under '" + std::string(key) + "' in '" +
                     file_.string() + "'");
        return;
    }
    pending_.insert_or_assign(std::string(key), value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    pending_.insert_or_assign(std::string(key), std::string(value));
}

void SettingsStore::deleteKey(std::string_view key) {
    // Without deleteAll() pending, the key needs an empty entry so that save() deletes its row;
    // dropping the entry would bring the old value back.
    if (clearAll_)
        pending_.erase(std::string(key)); // already gone once the table is emptied
    else
        pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier changes are dropped, but values set afterwards survive, because writeBatch empties the
// table before it writes pending_.
void SettingsStore::deleteAll() {
    pending_.clear();
    clearAll_ = true;
}

void SettingsStore::discardPending() {
    pending_.clear();
    clearAll_ = false;
}

bool SettingsStore::save() {
    // With nothing to write this succeeds even when the store is closed or read-only.
    if (!hasPendingChanges()) {
        lastSaveError_.clear();
        return true;
    }
    // An empty string means success. writeBatch() uses db_ unchecked, so the test for an open
    // store comes first.
    std::string error = !db_       ? "the store is not open (" + openProblem_ + ")"
                        : readOnly_ ? "the store is read-only (" + openProblem_ + ")"
                                    : writeBatch();
    if (error.empty()) {
        discardPending();
        lastSaveError_.clear();
        return true;
    }
    lastSaveError_ = std::move(error);
    // Emptying the table counts as one change: deleteAll() and two sets report 3.
    Log::error("SettingsStore: could not save " + std::to_string(pending_.size() + (clearAll_ ? 1 : 0)) +
               " change(s) to '" + file_.string() + "': " + lastSaveError_ +
               "; the file keeps its previous values and the changes stay pending for the next save");
    return false;
}

// Applies everything in one transaction and returns the first error, or an empty text once
// committed. SQLite's autocommit flag tells whether a failed transaction is still open and needs a
// rollback.
std::string SettingsStore::writeBatch() {
    std::string error;
    // Records the message at once, before the rollback can replace it, and returns true so that
    // callers can use the result as their failure flag.
    auto failed = [&](int rc) {
        error = describe(db_, rc);
        return true;
    };
    auto run = [&](sqlite3_stmt* statement) {
        // Bindings are cleared when the step is over, so the uncopied key and text need to live
        // only until run returns.
        ResetGuard guard{statement};
        const int rc = sqlite3_step(statement);
        return rc != SQLITE_DONE && failed(rc);
    };

    // IMMEDIATE takes the write lock up front, so a locked file fails here
    // before any row is written.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return describe(db_, rc);

    // Has to run first, or it would delete the values written by the loop.
    bool bad = clearAll_ && run(eraseAll_.get());
    for (auto it = pending_.begin(); !bad && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
        bindText(statement, 1, key);
        // The delete statement has only the key parameter. A float widens to double exactly, so
        // read() narrows it back to the same value.
        if (value) {
            if (const int* i = std::get_if<int>(&*value))
                sqlite3_bind_int(statement, 2, *i);
            else if (const float* f = std::get_if<float>(&*value))
                sqlite3_bind_double(statement, 2, static_cast<double>(*f));
            else if (const std::string* s = std::get_if<std::string>(&*value))
                bindText(statement, 2, *s);
        }
        bad = run(statement);
    }
    // COMMIT can itself fail, for example on a full disk, and then counts like a failed row.
    if (!bad && (rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) bad = failed(rc);

    // Some errors already rolled the transaction back; otherwise do it now.
    if (bad && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

} // namespace engine
