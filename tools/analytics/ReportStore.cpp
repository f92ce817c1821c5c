/*
 * Keeps players, log-ins, reports and rejections in a SQLite database and adds them up for the
 * stats views. The public methods share one connection and hold mutex_ throughout, since
 * transactions and the last inserted row id belong to the connection, not to a thread. Transaction
 * makes the inserts of one log-in or report stand or fall together, and Query wraps a single
 * statement from binding to reading. A failed prepare, step or commit is thrown as
 * ReportStore::Error.
 */
#include "ReportStore.h"

#include <memory>

#include <sqlite3.h>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Runs at every opening, so each statement must tolerate tables that exist. For the same reason, a
// column changed here does not change a database made earlier. The UNIQUE on players.uuid is what
// ties one uid to one uuid.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid TEXT NOT NULL UNIQUE,
  app_id TEXT NOT NULL,
  first_seen INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS logins (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL,
  uid_sent INTEGER NOT NULL,
  uid INTEGER NOT NULL REFERENCES players(uid),
  enciphered INTEGER NOT NULL,
  received INTEGER NOT NULL,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL,
  app_id TEXT NOT NULL,
  uuid TEXT NOT NULL,
  uid INTEGER NOT NULL,
  enciphered INTEGER NOT NULL,
  received INTEGER NOT NULL,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS level_events (
  report_id INTEGER NOT NULL REFERENCES reports(id),
  level_id INTEGER NOT NULL,
  status INTEGER,
  time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS custom_events (
  report_id INTEGER NOT NULL REFERENCES reports(id),
  event_key TEXT NOT NULL,
  value_type INTEGER NOT NULL,
  value TEXT);
CREATE TABLE IF NOT EXISTS ad_events (
  report_id INTEGER NOT NULL REFERENCES reports(id),
  ad_type INTEGER NOT NULL,
  ad_status INTEGER NOT NULL,
  ad_id TEXT,
  time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rejections (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL,
  reason TEXT NOT NULL,
  received INTEGER NOT NULL);
)";

// Commits when done, rolls back if left by an exception.
class Transaction {
public:
    // IMMEDIATE asks for the write lock at once, so no other connection can write between the
    // look-up and the insert in logIn.
    explicit Transaction(sqlite3* db) : db_(db) { sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
    ~Transaction() {
        if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw ReportStore::Error(std::string("commit failed: ") + sqlite3_errmsg(db_));
        // Set only after success, so a commit that throws is still followed by the rollback.
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

// A prepared statement whose values are bound, never spliced into the SQL.
class Query {
public:
    Query(sqlite3* db, const char* sql) : db_(db), stmt_(nullptr, sqlite3_finalize) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            throw ReportStore::Error(std::string("cannot prepare a query: ") + sqlite3_errmsg(db));
        stmt_.reset(raw);
    }
    // SQLite numbers parameters from 1, hence the increment first. Calls must follow the order of
    // the question marks. Values of type int and bool come here by conversion, true as 1.
    Query& bind(std::int64_t v) {
        sqlite3_bind_int64(stmt_.get(), ++index_, v);
        return *this;
    }
    Query& bind(const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not live until the
        // statement runs.
        sqlite3_bind_text(stmt_.get(), ++index_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    template <class T> Query& bind(const std::optional<T>& v) {
        if (v) return bind(*v);
        // NULL takes up an index as well; otherwise the values after it would slip one place.
        sqlite3_bind_null(stmt_.get(), ++index_);
        return *this;
    }
    // Runs a statement that gives no rows.
    void run() {
        if (sqlite3_step(stmt_.get()) != SQLITE_DONE)
            throw ReportStore::Error(std::string("cannot write: ") + sqlite3_errmsg(db_));
    }
    // Moves to the next row and gives false after the last. Columns may be read only after it has
    // returned true.
    bool next() {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw ReportStore::Error(std::string("cannot read: ") + sqlite3_errmsg(db_));
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_.get(), column); }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
        // The length is asked for after the text, so that it counts the bytes of the UTF-8 form
        // just fetched. The copy is needed because SQLite's pointer lasts only until the next
        // step. NULL becomes an empty string.
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))) : "";
    }

private:
    sqlite3* db_;
    Statement stmt_;
    int index_ = 0;
};

} // namespace

ReportStore::ReportStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails; it holds the message and
        // must still be closed. It is null only when memory ran out, and closing null does
        // nothing.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw Error("cannot open the database " + file.string() + ": " + why);
    }
    try {
        // Comes first so that the statements below already wait up to 5 seconds for a lock held by
        // another connection.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        // SQLite leaves foreign keys unenforced unless each connection turns them on.
        exec("PRAGMA foreign_keys=ON");
        exec(kSchema);
    } catch (const Error& e) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        sqlite3_close(db_);
        throw Error("cannot use the database " + file.string() + ": " + e.what());
    }
}

ReportStore::~ReportStore() { sqlite3_close(db_); }

void ReportStore::exec(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free, because SQLite allocated the message and it is gone afterwards.
        std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        throw Error(why);
    }
}

// The uuid alone decides the uid. In an empty database the first uuid gets 1, gets 1 again on its
// next log-in, and a second uuid gets 2. The uid the client sent is only recorded, in uid_sent.
int ReportStore::logIn(const Report& login, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    Query find(db_, "SELECT uid FROM players WHERE uuid = ?");
    find.bind(login.uuid);
    std::int64_t uid = 0;
    if (find.next()) {
        uid = find.integer(0);
    } else {
        Query(db_, "INSERT INTO players (uuid, app_id, first_seen) VALUES (?, ?, ?)")
            .bind(login.uuid)
            .bind(login.appId)
            .bind(now)
            .run();
        // Must be read before the insert into logins, which sets the last row id anew.
        uid = sqlite3_last_insert_rowid(db_);
    }
    Query(db_, "INSERT INTO logins (uuid, uid_sent, uid, enciphered, received, body) VALUES (?, ?, ?, ?, ?, ?)")
        .bind(login.uuid)
        .bind(login.uid)
        .bind(uid)
        .bind(login.enciphered)
        .bind(now)
        .bind(login.body)
        .run();
    tx.commit();
    return static_cast<int>(uid);
}

void ReportStore::store(const Report& report, std::int64_t now) {
    // Declared before the transaction, so it is released after it: a rollback still runs under the
    // lock.
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    Query(db_, "INSERT INTO reports (path, app_id, uuid, uid, enciphered, received, body) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(report.path)
        .bind(report.appId)
        .bind(report.uuid)
        .bind(report.uid)
        .bind(report.enciphered)
        .bind(now)
        .bind(report.body)
        .run();
    // Taken now because each insert below changes the last row id, and all of them need this one.
    // A report with three ads writes four rows or none.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    if (report.level)
        Query(db_, "INSERT INTO level_events (report_id, level_id, status, time) VALUES (?, ?, ?, ?)")
            .bind(id)
            .bind(report.level->levelId)
            .bind(report.level->status)
            .bind(report.level->time)
            .run();
    if (report.custom)
        Query(db_, "INSERT INTO custom_events (report_id, event_key, value_type, value) VALUES (?, ?, ?, ?)")
            .bind(id)
            .bind(report.custom->key)
            .bind(report.custom->valueType)
            .bind(report.custom->value)
            .run();
    for (const Report::AdEvent& ad : report.ads)
        Query(db_, "INSERT INTO ad_events (report_id, ad_type, ad_status, ad_id, time) VALUES (?, ?, ?, ?, ?)")
            .bind(id)
            .bind(ad.type)
            .bind(ad.status)
            .bind(ad.adId)
            .bind(ad.time)
            .run();
    tx.commit();
}

void ReportStore::countRejection(const std::string& path, const std::string& reason, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // A lone insert is its own transaction in SQLite, so no Transaction is needed.
    Query(db_, "INSERT INTO rejections (path, reason, received) VALUES (?, ?, ?)").bind(path).bind(reason).bind(now).run();
}

ReportStore::Stats ReportStore::stats(int latestCount) const {
    // Held over all the queries, so no write through this object falls between them and the totals
    // agree.
    std::lock_guard lock(mutex_);
    Stats s;
    Query counts(db_, "SELECT (SELECT COUNT(*) FROM logins), (SELECT COUNT(*) FROM players), "
                      "(SELECT COUNT(*) FROM ad_events)");
    if (counts.next()) {
        s.logins = static_cast<int>(counts.integer(0));
        s.players = static_cast<int>(counts.integer(1));
        s.adEvents = static_cast<int>(counts.integer(2));
    }
    // Makes these paths show up with 0 before their first report. Log-ins are absent because they
    // go to their own table.
    for (const char* path : {"ae/ad", "ae/event", "ae/glevel"}) s.reports[path] = 0;
    Query byPath(db_, "SELECT path, COUNT(*) FROM reports GROUP BY path");
    while (byPath.next()) s.reports[byPath.text(0)] = static_cast<int>(byPath.integer(1));
    Query rejected(db_, "SELECT path, COUNT(*) FROM rejections GROUP BY path");
    while (rejected.next()) s.rejected[rejected.text(0)] = static_cast<int>(rejected.integer(1));
    // A comparison yields 1 or 0, so each SUM counts matches: statuses 1, 1, 2 and NULL give 2
    // starts, 1 win, 0 losses and 0 skips. A level with only NULL statuses has NULL sums, which
    // are read as 0.
    Query levels(db_, "SELECT level_id, SUM(status = 1), SUM(status = 2), SUM(status = 3), SUM(status = 4) "
                      "FROM level_events GROUP BY level_id ORDER BY level_id");
    while (levels.next())
        s.levels.push_back({static_cast<int>(levels.integer(0)), static_cast<int>(levels.integer(1)),
                            static_cast<int>(levels.integer(2)), static_cast<int>(levels.integer(3)),
                            static_cast<int>(levels.integer(4))});
    // Ids grow with each insert, so descending order puts the newest first.
    Query latest(db_, "SELECT id, path, received, uid, enciphered, body FROM reports ORDER BY id DESC LIMIT ?");
    latest.bind(static_cast<std::int64_t>(latestCount));
    while (latest.next())
        s.latest.push_back({latest.integer(0), latest.text(1), latest.integer(2), static_cast<int>(latest.integer(3)),
                            latest.integer(4) != 0, latest.text(5)});
    return s;
}
