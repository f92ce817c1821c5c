// rollway-analytics: the reference analytics server the game's SDK can
// report to. See the README's section on it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "AnalyticsService.h"
#include "ReportStore.h"

namespace {

// An option left out keeps its default here. With an empty config no settings file is read.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string db = "rollway-analytics.db";
    std::string config;
};

constexpr const char* kUsage =
    "usage: rollway-analytics [options]\n"
    "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8787, loopback only;\n"
    "                       port 0 picks a free one)\n"
    "  --db FILE            SQLite database to keep everything in (default rollway-analytics.db)\n"
    "  --config FILE        settings: \"app_data\" for the log-in answer, \"cipher\" secrets\n"
    "  --help               show this text\n";

// Reads left to right, so a repeated option keeps its last value. On a bad argument it returns
// nothing and puts the reason in error; --help ends the process at once.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            std::exit(0);
        }
        if (a != "--listen" && a != "--db" && a != "--config") {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so "--db --help" names a
        // database "--help".
        if (i + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (a == "--db") {
            o.db = value;
        } else if (a == "--config") {
            o.config = value;
        } else {
            // The last colon splits host from port, so the host may hold colons itself: ::1:8787
            // gives host ::1 and port 8787.
            const auto colon = value.rfind(':');
            std::size_t used = 0;
            try {
                if (colon == std::string::npos || colon == 0) throw std::invalid_argument("no port");
                o.port = std::stoi(value.substr(colon + 1), &used);
            } catch (const std::exception&) {
                // npos can't equal the length compared below, so a missing colon, an empty host
                // and a port that stoi rejects all end in the same error.
                used = std::string::npos;
            }
            if (used != value.size() - colon - 1 || o.port < 0 || o.port > 65535) {
                error = "--listen takes HOST:PORT, not '" + value + "'";
                return std::nullopt;
            }
            o.host = value.substr(0, colon);
        }
    }
    return o;
}

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "rollway-analytics: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    AnalyticsSettings settings;
    if (!options->config.empty()) {
        auto loaded = AnalyticsSettings::load(options->config, error);
        if (!loaded) {
            std::fprintf(stderr, "rollway-analytics: %s\n", error.c_str());
            return 2;
        }
        settings = std::move(*loaded);
    }

    // SIGINT and SIGTERM stop the server cleanly; every thread started from
    // here on leaves them to the waiting thread below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait needs these signals blocked; otherwise their default action would end the process
    // before the stopper saw them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Destruction runs in reverse order: the server goes first, then the service, then the
        // store.
        ReportStore store(options->db);
        AnalyticsService service(store, std::move(settings), nowMilliseconds);
        httplib::Server server;
        AnalyticsService::tune(server);
        service.mount(server);

        // Binding is apart from listening so that the port picked for 0 can be printed before
        // serving starts. A negative port means the bind failed.
        const int port = options->port == 0 ? server.bind_to_any_port(options->host)
                                            : (server.bind_to_port(options->host, options->port) ? options->port : -1);
        if (port < 0) {
            std::fprintf(stderr, "rollway-analytics: cannot listen on %s:%d\n", options->host.c_str(), options->port);
            return 1;
        }
        std::printf("rollway-analytics: listening on http://%s:%d/ with the database %s\n", options->host.c_str(),
                    port, options->db.c_str());
        // Piped output is buffered, so without the flush a program waiting for this line might not
        // see it while the server runs.
        std::fflush(stdout);

        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        const bool served = server.listen_after_bind();
        if (stopper.joinable()) {
            // listen ended on its own: wake the waiting thread.
            pthread_kill(stopper.native_handle(), SIGTERM);
            // The handle stays valid until this join, even if a signal has already ended the
            // stopper. A thread still joinable in its destructor would end the process.
            stopper.join();
        }
        return served ? 0 : 1;
    } catch (const ReportStore::Error& e) {
        std::fprintf(stderr, "rollway-analytics: %s\n", e.what());
        return 1;
    }
}
