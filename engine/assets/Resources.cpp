#include "engine/assets/Resources.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
using Key = std::pair<std::type_index, std::string>;

struct LoaderEntry {
    std::string extension;
    ErasedLoader load;
};

std::shared_ptr<void> loadTemplate(const ResourceFile& f) {
    auto doc = readJsonFile(f.file);
    if (!doc) return nullptr;
    return TemplateReader::read(*doc, f.path, f.file.string());
}

std::shared_ptr<void> loadText(const ResourceFile& f) {
    std::ifstream in(f.file, std::ios::binary);
    if (!in) {
        Log::error(f.file.string() + ": cannot be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<TextAsset>(TextAsset{f.name(), text.str()});
}

std::shared_ptr<void> loadTexture(const ResourceFile& f) {
    std::string error;
    auto texture = Texture::loadFile(f.file.string(), &error);
    if (!texture) {
        Log::error(f.file.string() + ": " + error);
        return nullptr;
    }
    texture->name = f.name();
    return texture;
}

std::shared_ptr<void> loadSprite(const ResourceFile& f) {
    // The sprite shares the cached texture of the same path.
    auto texture = Resources::load<Texture>(f.path);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->name = f.name();
    return sprite;
}

struct State {
    std::vector<std::filesystem::path> roots;
    std::unordered_map<std::type_index, std::vector<LoaderEntry>> loaders{
        {typeid(Template), {{".json", loadTemplate}}},
        {typeid(TextAsset), {{".txt", loadText}, {".json", loadText}}},
        {typeid(Texture), {{".png", loadTexture}}},
        {typeid(Sprite), {{".png", loadSprite}}},
    };
    // Only what someone still holds: an asset whose last holder let go (the
    // objects of a level that was destroyed, say) is freed, and read again
    // on its next use.
    std::map<Key, std::weak_ptr<void>> cache;
    size_t loadsSincePrune = 0;
    std::set<Key> loading; // guards against templates that contain themselves
};

State& state() {
    static State s;
    return s;
}

// Entries of freed assets are dropped now and then, so that the cache does
// not grow with every path ever loaded.
void remember(State& s, Key key, const std::shared_ptr<void>& loaded) {
    if (++s.loadsSincePrune > s.cache.size()) {
        std::erase_if(s.cache, [](const auto& entry) { return entry.second.expired(); });
        s.loadsSincePrune = 0;
    }
    s.cache[std::move(key)] = loaded;
}

} // namespace

std::string ResourceFile::name() const {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

void Resources::setRoots(std::vector<std::filesystem::path> roots) {
    state().roots = std::move(roots);
    clearCache();
}

const std::vector<std::filesystem::path>& Resources::roots() { return state().roots; }

void Resources::clearCache() { state().cache.clear(); }

void Resources::addErasedLoader(std::type_index type, std::string extension, ErasedLoader loader) {
    auto& entries = state().loaders[type];
    for (auto& entry : entries)
        if (entry.extension == extension) {
            entry.load = std::move(loader);
            return;
        }
    entries.push_back({std::move(extension), std::move(loader)});
}

namespace {

// The file a template at `path` is read from, when it is not held already.
std::optional<std::filesystem::path> unloadedTemplateFile(std::string_view path) {
    State& s = state();
    if (!Resources::isSafePath(path)) return std::nullopt;
    if (auto it = s.cache.find(Key{typeid(Template), std::string(path)}); it != s.cache.end() && !it->second.expired())
        return std::nullopt;
    for (const auto& root : s.roots) {
        std::filesystem::path file = root / (std::string(path) + ".json");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

} // namespace

void Resources::prefetchTemplate(std::string_view path) {
    if (auto file = unloadedTemplateFile(path)) prefetchJsonFile(*file);
}

bool Resources::templateReady(std::string_view path) {
    auto file = unloadedTemplateFile(path);
    return !file || jsonFileReady(*file);
}

std::shared_ptr<void> Resources::loadErased(const std::type_info& type, std::string_view path) {
    State& s = state();
    if (!isSafePath(path)) {
        Log::warning("Resources: refused the path \"" + std::string(path) +
                     "\" (it must be relative, without \".\" or \"..\" parts)");
        return nullptr;
    }
    Key key{type, std::string(path)};
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        if (auto held = it->second.lock()) return held;
        s.cache.erase(it);
    }

    auto loaders = s.loaders.find(type);
    if (loaders == s.loaders.end()) {
        Log::error("Resources: no loader for " + shortTypeName(type) + " (\"" + key.second + "\")");
        return nullptr;
    }
    for (const auto& root : s.roots) {
        for (const auto& entry : loaders->second) {
            std::filesystem::path file = root / (key.second + entry.extension);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            if (!s.loading.insert(key).second) {
                Log::error(file.string() + ": contains itself through its template references");
                return nullptr;
            }
            auto loaded = entry.load(ResourceFile{key.second, file});
            s.loading.erase(key);
            if (loaded) remember(s, std::move(key), loaded);
            return loaded;
        }
    }
    Log::info("Resources: nothing at \"" + key.second + "\" for " + shortTypeName(type));
    return nullptr;
}

} // namespace engine
