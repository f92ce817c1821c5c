/*
 * Starts the server for a test and looks into its database from outside. The constructor writes
 * the settings, launches the program and polls its captured output until the address appears or
 * the program ends. A start that failed leaves baseUrl_ empty, so callers check listening() first.
 * query() opens a read-only connection of its own for each call.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "network/support/Program.h"

// The rollway-analytics program on a free loopback port, with its database
// and settings file in `dir`.
class ReferenceServerProgram {
public:
    using Json = nlohmann::ordered_json;
    using Rows = std::vector<std::vector<std::string>>;

    ReferenceServerProgram(const std::filesystem::path& dir, const Json& settings) : db_(dir / "analytics.db") {
        const auto config = dir / "server.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program starts.
        std::ofstream(config) << settings.dump();
        program_.emplace(std::vector<std::string>{ROLLWAY_ANALYTICS_PROGRAM, "--listen", "127.0.0.1:0", "--db",
                                                  db_.string(), "--config", config.string()},
                         std::map<std::string, std::string>{}, dir / "server");
        // Port 0 lets the system choose, so the real port is known from this line alone. The
        // closing slash in the pattern keeps a half-written port number from matching.
        const std::regex listening(R"(listening on (http://127\.0\.0\.1:\d+/))");
        eventually([&] {
            std::smatch m;
            const std::string out = program_->output();
            if (std::regex_search(out, m, listening)) baseUrl_ = m[1];
            // Giving up when the program ends saves a failed start from waiting out the full
            // minute.
            return !baseUrl_.empty() || !program_->running();
        });
    }

    bool listening() const { return !baseUrl_.empty(); }
    const std::string& baseUrl() const { return baseUrl_; }
    Program& program() { return *program_; }

    // The rows of a query on the server's database, each value as text.
    Rows query(const std::string& sql) const {
        Rows rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            // Waits up to 5 seconds for a lock the server holds instead of failing at once.
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    std::vector<std::string> row;
                    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                        // An SQL NULL has no text pointer and becomes the word NULL.
                        row.emplace_back(text ? text : "NULL");
                    }
                    rows.push_back(std::move(row));
                }
            }
            sqlite3_finalize(stmt);
        }
        // A failed open can still hand back a handle, so closing happens on both paths; a null one
        // is accepted.
        sqlite3_close(db);
        return rows;
    }

private:
    std::filesystem::path db_;
    std::optional<Program> program_;
    std::string baseUrl_;
};
