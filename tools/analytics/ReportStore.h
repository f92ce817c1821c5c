#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Report.h"

struct sqlite3;

// Everything the server keeps, in one SQLite database in WAL mode: the
// players (one id per installation uuid), every log-in answered, every report
// stored with its events, and every malformed request counted. Each request
// is written in one transaction, so a report is stored whole or not at all.
// Safe to share between the server's threads.
class ReportStore {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct LevelRow {
        int levelId = 0;
        int starts = 0, wins = 0, losses = 0, skips = 0;
    };
    struct LatestRow {
        std::int64_t id = 0;
        std::string path;
        std::int64_t received = 0;
        int uid = -1;
        bool enciphered = false;
        std::string body;
    };
    struct Stats {
        int logins = 0;
        int players = 0;
        std::map<std::string, int> reports;  // by path
        std::map<std::string, int> rejected; // by path
        int adEvents = 0;
        std::vector<LevelRow> levels;
        std::vector<LatestRow> latest; // newest first
    };

    // Opens or creates the database; Error names the file and the failure.
    explicit ReportStore(const std::filesystem::path& file);
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // The player id of the log-in's uuid: the one given before, or a new one.
    int logIn(const Report& login, std::int64_t now);
    void store(const Report& report, std::int64_t now);
    void countRejection(const std::string& path, const std::string& reason, std::int64_t now);
    Stats stats(int latestCount) const;

private:
    void exec(const char* sql) const;

    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
};
