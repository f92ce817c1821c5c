#pragma once

#include <filesystem>
#include <string>

// Where the bot keeps its player record, so a player's save is never
// touched: a fresh temporary folder, removed afterwards, or the folder given
// on the command line, which must not hold a save yet.
class AutoplayDataDir {
public:
    AutoplayDataDir() = default;
    ~AutoplayDataDir();
    AutoplayDataDir(const AutoplayDataDir&) = delete;
    AutoplayDataDir& operator=(const AutoplayDataDir&) = delete;

    // False, with the reason in error, when `given` already holds a save or
    // no temporary folder can be made.
    bool prepare(const std::string& given, std::string& error);
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};
