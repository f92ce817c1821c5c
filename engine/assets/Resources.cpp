#include "engine/assets/Resources.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
using ErasedDecoder = Resources::Decoder<void>;
using Key = std::pair<std::type_index, std::string>;

struct LoaderEntry {
    std::string extension;
    ErasedLoader load;
    ErasedDecoder decode; // set when the loader is this decoder
};

// The file a path is loaded from, as the roots and a type's loaders find it:
// the first root that has a file of one of the extensions, those tried in
// their order.
struct Found {
    const LoaderEntry* entry;
    std::filesystem::path file;
};

std::optional<Found> findFile(const std::vector<std::filesystem::path>& roots,
                              const std::vector<LoaderEntry>& entries, const std::string& path) {
    for (const auto& root : roots)
        for (const auto& entry : entries) {
            std::filesystem::path file = root / (path + entry.extension);
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return Found{&entry, std::move(file)};
        }
    return std::nullopt;
}

// A template read ahead: its document and the assets decoded with it.
struct ReadAhead {
    struct Asset {
        Key key;
        std::shared_ptr<void> object;
    };
    std::optional<Json> document;
    std::vector<Asset> assets;
};

// What a worker needs to find and decode assets of a type: its extensions in
// order, with the decoders among their loaders (and no other loader).
struct Decodable {
    std::type_index type;
    std::vector<LoaderEntry> entries;
};

// The strings of the components' field values of a template object and
// its children: where a template names assets.
void collectFieldStrings(const Json& object, std::set<std::string>& out) {
    if (!object.is_object()) return;
    auto strings = [&out](const Json& value, auto& self) -> void {
        if (value.is_string())
            out.insert(value.get<std::string>());
        else if (value.is_structured())
            for (const Json& item : value) self(item, self);
    };
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (const Json& component : *components)
            if (component.is_object())
                if (auto fields = component.find("fields"); fields != component.end())
                    strings(*fields, strings);
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const Json& child : *children) collectFieldStrings(child, out);
}

// On a worker thread. Anything that fails here (a file that cannot be read
// or parsed, a damaged asset, even a thrown exception) is left out: the
// load on the main thread does that part again and reports it.
ReadAhead readAhead(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots,
                    const std::vector<Decodable>& decodable) {
    try {
        ReadAhead out;
        const auto text = fileBytes(file);
        if (!text) return out;
        std::string error;
        out.document = parseJsonText(*text, error);
        if (!out.document) return out;
        std::set<std::string> named;
        collectFieldStrings(*out.document, named);
        for (const std::string& path : named) {
            if (!Resources::isSafePath(path)) continue;
            for (const Decodable& type : decodable) {
                auto found = findFile(roots, type.entries, path);
                if (!found || !found->entry->decode) continue;
                auto decoded = found->entry->decode(ResourceFile{path, found->file});
                if (decoded.object) out.assets.push_back({Key{type.type, path}, std::move(decoded.object)});
            }
        }
        return out;
    } catch (...) {
        return {};
    }
}

struct Prefetch {
    std::string path;
    std::filesystem::path file;
    std::future<ReadAhead> work;
};

constexpr size_t kPrefetchesKept = 2;

// A template read ahead whose objects are read a few at a time
// (Resources::makeTemplateAhead), until its load takes it.
struct Making {
    std::string path;
    std::filesystem::path file;
    Json document;
    std::vector<std::shared_ptr<const void>> held; // the assets decoded with it
    std::unique_ptr<TemplateReader> reader;        // of `document`
};

std::shared_ptr<void> loadTemplate(const ResourceFile& f);

std::shared_ptr<void> loadText(const ResourceFile& f) {
    auto text = readWholeFile(f.file);
    if (!text) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{f.name(), std::move(*text)});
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
        {typeid(Template), {{".json", loadTemplate, nullptr}}},
        {typeid(TextAsset), {{".txt", loadText, nullptr}, {".json", loadText, nullptr}}},
        {typeid(Texture), {{".png", loadTexture, nullptr}}},
        {typeid(Sprite), {{".png", loadSprite, nullptr}}},
    };
    // Only what someone still holds: an asset whose last holder let go (the
    // objects of a level that was destroyed, say) is freed, and read again
    // on its next use.
    std::map<Key, std::weak_ptr<void>> cache;
    size_t loadsSincePrune = 0;
    std::set<Key> loading; // guards against templates that contain themselves
    std::deque<Prefetch> prefetches;
    std::unique_ptr<Making> making; // the template read ahead being made, if any
    std::future<void> freeing; // the last document read ahead, freed on a worker thread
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

// Freeing the thousands of values of a document read ahead would cost this
// thread a good part of what reading them did, so a worker thread does it.
void freeAside(Json document) {
    state().freeing =
        WorkerPool::background().submit([document = std::move(document)]() mutable { document = Json(); });
}

// The work read ahead for this file, if any; waits for it.
std::optional<ReadAhead> takePrefetch(const std::filesystem::path& file) {
    auto& prefetches = state().prefetches;
    for (auto it = prefetches.begin(); it != prefetches.end(); ++it) {
        if (it->file != file) continue;
        ReadAhead work = it->work.get();
        prefetches.erase(it);
        return work;
    }
    return std::nullopt;
}

// The making of a template from the work read ahead for it. The assets join
// the cache before the template's values are read.
std::unique_ptr<Making> startMaking(std::string path, std::filesystem::path file, ReadAhead work) {
    State& s = state();
    auto making = std::make_unique<Making>(Making{std::move(path), std::move(file), std::move(*work.document), {}, {}});
    for (auto& [key, object] : work.assets) {
        auto it = s.cache.find(key);
        std::shared_ptr<void> live = it != s.cache.end() ? it->second.lock() : nullptr;
        if (!live) remember(s, key, live = std::move(object));
        making->held.push_back(std::move(live));
    }
    making->reader = std::make_unique<TemplateReader>(making->document, making->path, making->file.string());
    return making;
}

// The template being made for this file, or one started from its work read
// ahead; null when there is neither (or that work could not parse it).
std::unique_ptr<Making> takeMaking(const ResourceFile& f) {
    State& s = state();
    if (s.making && s.making->file == f.file) return std::move(s.making);
    auto work = takePrefetch(f.file);
    if (!work || !work->document) return nullptr;
    return startMaking(f.path, f.file, std::move(*work));
}

std::shared_ptr<void> loadTemplate(const ResourceFile& f) {
    auto making = takeMaking(f);
    if (!making) {
        auto doc = readJsonFile(f.file);
        if (!doc) return nullptr;
        return TemplateReader::read(*doc, f.path, f.file.string());
    }
    making->reader->readSome(SIZE_MAX);
    auto read = making->reader->result();
    if (read) read->holdAssets(std::move(making->held));
    making->reader.reset();
    freeAside(std::move(making->document));
    return read;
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

void Resources::clearCache() {
    state().cache.clear();
    state().prefetches.clear(); // found under the roots of then
    state().making.reset();
}

void Resources::addErasedLoader(std::type_index type, std::string extension, ErasedLoader loader) {
    auto& entries = state().loaders[type];
    for (auto& entry : entries)
        if (entry.extension == extension) {
            entry.load = std::move(loader);
            entry.decode = nullptr;
            return;
        }
    entries.push_back({std::move(extension), std::move(loader), nullptr});
}

void Resources::addErasedDecoder(std::type_index type, std::string extension, Decoder<void> decode) {
    addErasedLoader(type, extension, [decode](const ResourceFile& f) {
        auto decoded = decode(f);
        if (!decoded.object) Log::error(f.file.string() + ": " + decoded.error);
        return decoded.object;
    });
    for (auto& entry : state().loaders[type])
        if (entry.extension == extension) entry.decode = std::move(decode);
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
    auto file = unloadedTemplateFile(path);
    if (!file) return;
    State& s = state();
    std::vector<Decodable> decodable;
    for (const auto& [type, entries] : s.loaders) {
        if (std::none_of(entries.begin(), entries.end(), [](const LoaderEntry& e) { return bool(e.decode); }))
            continue;
        Decodable& d = decodable.emplace_back(Decodable{type, {}});
        for (const LoaderEntry& e : entries) d.entries.push_back({e.extension, nullptr, e.decode});
    }
    auto& prefetches = s.prefetches;
    std::erase_if(prefetches, [&file](const Prefetch& p) { return p.file == *file; });
    if (prefetches.size() == kPrefetchesKept) prefetches.pop_front();
    prefetches.push_back(
        {std::string(path), *file,
         WorkerPool::background().submit([file = *file, roots = s.roots, decodable = std::move(decodable)] {
             return readAhead(file, roots, decodable);
         })});
}

bool Resources::makeTemplateAhead(std::string_view path, std::size_t objects) {
    State& s = state();
    if (!s.making || s.making->path != path) {
        if (!templateReady(path)) return false;
        auto prefetch = std::find_if(s.prefetches.begin(), s.prefetches.end(),
                                     [path](const Prefetch& p) { return p.path == path; });
        if (prefetch == s.prefetches.end()) return true; // nothing read ahead: the load does it all
        std::filesystem::path file = prefetch->file;
        auto work = takePrefetch(file);
        // What failed on the worker is left to the load, which reports it.
        if (!work->document) return true;
        s.making = startMaking(std::string(path), std::move(file), std::move(*work));
    }
    return s.making->reader->readSome(objects);
}

bool Resources::templateReady(std::string_view path) {
    for (const Prefetch& p : state().prefetches)
        if (p.path == path) return p.work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return true;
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
    if (auto found = findFile(s.roots, loaders->second, key.second)) {
        if (!s.loading.insert(key).second) {
            Log::error(found->file.string() + ": contains itself through its template references");
            return nullptr;
        }
        auto loaded = found->entry->load(ResourceFile{key.second, found->file});
        s.loading.erase(key);
        if (loaded) remember(s, std::move(key), loaded);
        return loaded;
    }
    Log::info("Resources: nothing at \"" + key.second + "\" for " + shortTypeName(type));
    return nullptr;
}

} // namespace engine
