/*
 * Runs a built program as a child process so that a test can watch it from outside. The
 * constructor spawns it with its output redirected to two files, and the text readers open those
 * files again on each call, so they return what has been written so far. The process state lives
 * in pid_, exited_ and status_, and running() alone updates the last two. stop() and the
 * destructor learn of the exit through running(), so the child is reaped once.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Waits, polling, until done() holds or `seconds` of wall time have passed;
// says whether it held. The bound only keeps a broken run from hanging.
inline bool eventually(const std::function<bool()>& done, double seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Asks once more after the deadline, so a condition that came true during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() > until) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A program of the build run as a child process, its standard output and
// error written to files; the environment is this process's with `env` over
// it. Stopped (SIGTERM, then SIGKILL) when it goes out of scope.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::filesystem::path& outputPrefix)
        : out_(outputPrefix.string() + ".out"), err_(outputPrefix.string() + ".err") {
        // Keyed by name, so a value from env replaces the inherited one and no name reaches the
        // child twice.
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // The split is at the first '=', so "A=b=c" gives the name A and the value "b=c".
            const auto eq = entry.find('=');
            if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [k, v] : env) all[k] = v;
        std::vector<std::string> envText;
        for (const auto& [k, v] : all) envText.push_back(k + "=" + v);

        // These arrays hold pointers into args and envText and end with a null, as posix_spawn
        // requires. Neither source may change before the spawn call.
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The path is not looked up in PATH, so args must begin with a usable path. After a
        // failure pid_ is -1, started() and running() say false, and stop() returns 0.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() { stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        // WNOHANG makes this return 0 while the child lives. A successful wait frees the pid for
        // reuse, so exited_ prevents waiting on it or signalling it again.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
        }
        return !exited_;
    }
    // Stops it if it still runs; the wait status.
    int stop() {
        if (running()) {
            ::kill(pid_, SIGTERM);
            if (!eventually([this] { return !running(); }, 10)) {
                ::kill(pid_, SIGKILL);
                eventually([this] { return !running(); }, 10);
            }
        }
        return status_;
    }

    std::string output() const { return read(out_); }
    std::string errors() const { return read(err_); }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        std::istringstream in(errors());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Compares whole lines of standard error, not parts of them and not standard output.
    bool printed(const std::string& line) const {
        for (const auto& l : errorLines())
            if (l == line) return true;
        return false;
    }

private:
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path out_;
    std::filesystem::path err_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};
