#include "engine/assets/JsonFile.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Prefetched {
    std::filesystem::path file;
    std::future<std::optional<Json>> document;
};

std::deque<Prefetched>& prefetched() {
    static std::deque<Prefetched> files;
    return files;
}

constexpr size_t kPrefetchedKept = 2;

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void prefetchJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return; // readJsonFile reports it
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto& files = prefetched();
    std::erase_if(files, [&file](const Prefetched& p) { return p.file == file; });
    if (files.size() == kPrefetchedKept) files.pop_front();
    files.push_back({file, std::async(std::launch::async, [text = std::move(bytes).str()] {
                         std::string error;
                         return parseJsonText(text, error);
                     })});
}

bool jsonFileReady(const std::filesystem::path& file) {
    for (const Prefetched& p : prefetched())
        if (p.file == file) return p.document.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return true;
}

std::optional<Json> readJsonFile(const std::filesystem::path& file) {
    auto& files = prefetched();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->file != file) continue;
        auto document = it->document.get();
        files.erase(it);
        if (document) return document;
        break; // read again below, which reports what is wrong
    }
    const auto text = readWholeFile(file);
    if (!text) return std::nullopt;
    std::string error;
    auto parsed = parseJsonText(*text, error);
    if (!parsed) Log::error(file.string() + ": " + error);
    return parsed;
}

} // namespace engine
