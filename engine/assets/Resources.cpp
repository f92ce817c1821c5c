#include "engine/assets/Resources.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// The file a template at `path` is read from, under these roots.
std::optional<std::filesystem::path> templateFile(const std::vector<std::filesystem::path>& roots,
                                                  const std::string& path) {
    for (const auto& root : roots) {
        std::filesystem::path file = root / (path + ".json");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

// A template read ahead: its document, the assets decoded with it and the
// documents of the pieces it names.
struct ReadAhead {
    struct Asset {
        Key key;
        std::shared_ptr<void> object;
    };
    struct Piece {
        std::string path;
        std::filesystem::path file;
        Json document;
    };
    std::optional<Json> document;
    std::vector<Asset> assets;
    std::vector<Piece> pieces;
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

// The piece templates an object and its children name that are not in
// `seen` yet, added to both.
void collectPieces(const Json& object, std::set<std::string>& seen, std::vector<std::string>& found) {
    if (!object.is_object()) return;
    if (auto piece = object.find("template"); piece != object.end() && piece->is_string())
        if (seen.insert(piece->get<std::string>()).second) found.push_back(piece->get<std::string>());
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const Json& child : *children) collectPieces(child, seen, found);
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
        std::set<std::string> seen;
        std::vector<std::string> pieces;
        collectPieces(*out.document, seen, pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const std::string path = pieces[i];
            auto file = Resources::isSafePath(path) ? templateFile(roots, path) : std::nullopt;
            const auto text = file ? fileBytes(*file) : std::nullopt;
            auto document = text ? parseJsonText(*text, error) : std::nullopt;
            if (!document) continue;
            collectFieldStrings(*document, named);
            collectPieces(*document, seen, pieces);
            out.pieces.push_back({path, std::move(*file), std::move(*document)});
        }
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

// A template read ahead whose objects are read a few at a time
// (Resources::makeTemplateAhead), until its load takes it.
struct Making {
    Json document;
    std::vector<std::shared_ptr<const void>> held; // the assets decoded with it, the pieces loaded already
    std::vector<std::shared_ptr<Resources::TemplateAhead>> pieces; // the others, read with it
    std::unique_ptr<TemplateReader> reader;                        // of `document`
};

} // namespace

class Resources::TemplateAhead {
public:
    std::string path;
    std::filesystem::path file;
    std::future<ReadAhead> work;    // until it is taken
    std::unique_ptr<Making> making; // made of the work, until a load takes it
    std::shared_ptr<void> loaded;   // the template, once loaded
};

namespace {

using TemplateAhead = Resources::TemplateAhead;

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
    std::vector<std::weak_ptr<TemplateAhead>> ahead; // the templates read ahead that someone holds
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

// The template read ahead for this file that someone holds, if any.
std::shared_ptr<TemplateAhead> aheadOf(const std::filesystem::path& file) {
    auto& ahead = state().ahead;
    std::erase_if(ahead, [](const std::weak_ptr<TemplateAhead>& a) { return a.expired(); });
    for (const auto& held : ahead)
        if (auto a = held.lock(); a->file == file) return a;
    return nullptr;
}

std::shared_ptr<TemplateAhead> addAhead(std::string path, std::filesystem::path file) {
    auto ahead = std::make_shared<TemplateAhead>(TemplateAhead{std::move(path), std::move(file), {}, {}, {}});
    state().ahead.push_back(ahead);
    return ahead;
}

// The making of a template from the work read ahead for it. The assets join
// the cache before the template's values are read; a piece not loaded yet
// is read ahead with it, to be made when the template's reader loads it.
void startMaking(TemplateAhead& ahead, ReadAhead work) {
    State& s = state();
    auto making = std::make_unique<Making>(Making{std::move(*work.document), {}, {}, {}});
    for (auto& [key, object] : work.assets) {
        auto it = s.cache.find(key);
        std::shared_ptr<void> live = it != s.cache.end() ? it->second.lock() : nullptr;
        if (!live) remember(s, key, live = std::move(object));
        making->held.push_back(std::move(live));
    }
    for (auto& piece : work.pieces) {
        auto it = s.cache.find(Key{typeid(Template), piece.path});
        if (auto live = it != s.cache.end() ? it->second.lock() : nullptr) {
            making->held.push_back(std::move(live));
            continue;
        }
        if (aheadOf(piece.file)) continue; // read ahead already, or the template itself
        auto read = addAhead(std::move(piece.path), std::move(piece.file));
        startMaking(*read, ReadAhead{std::move(piece.document), {}, {}});
        making->pieces.push_back(std::move(read));
    }
    making->reader = std::make_unique<TemplateReader>(making->document, ahead.path, ahead.file.string());
    ahead.making = std::move(making);
}

std::shared_ptr<void> loadTemplate(const ResourceFile& f) {
    auto ahead = aheadOf(f.file);
    if (ahead && !ahead->making && ahead->work.valid()) {
        ReadAhead work = ahead->work.get(); // waits for it
        if (work.document) startMaking(*ahead, std::move(work));
    }
    std::shared_ptr<Template> read;
    if (ahead && ahead->making) {
        std::unique_ptr<Making> making = std::move(ahead->making);
        making->reader->readSome(SIZE_MAX);
        read = making->reader->result();
        if (read) read->holdAssets(std::move(making->held));
        making->reader.reset();
        freeAside(std::move(making->document));
    } else if (auto doc = readJsonFile(f.file)) {
        read = TemplateReader::read(*doc, f.path, f.file.string());
    }
    if (ahead) ahead->loaded = read;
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
    state().ahead.clear(); // found under the roots of then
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

std::shared_ptr<TemplateAhead> Resources::prefetchTemplate(std::string_view path) {
    State& s = state();
    const std::string name(path);
    auto file = isSafePath(path) ? templateFile(s.roots, name) : std::nullopt;
    if (!file) return nullptr;
    if (auto held = aheadOf(*file)) return held;
    auto ahead = addAhead(name, *file);
    if (auto it = s.cache.find(Key{typeid(Template), name}); it != s.cache.end())
        if ((ahead->loaded = it->second.lock())) return ahead;
    std::vector<Decodable> decodable;
    for (const auto& [type, entries] : s.loaders) {
        if (std::none_of(entries.begin(), entries.end(), [](const LoaderEntry& e) { return bool(e.decode); }))
            continue;
        Decodable& d = decodable.emplace_back(Decodable{type, {}});
        for (const LoaderEntry& e : entries) d.entries.push_back({e.extension, nullptr, e.decode});
    }
    ahead->work = WorkerPool::background().submit(
        [file = *file, roots = s.roots, decodable = std::move(decodable)] { return readAhead(file, roots, decodable); });
    return ahead;
}

bool Resources::makeTemplateAhead(TemplateAhead& ahead, std::size_t objects) {
    if (!ahead.making && ahead.work.valid()) {
        if (!templateReady(ahead)) return false;
        ReadAhead work = ahead.work.get();
        // What failed on the worker is left to the load, which reports it.
        if (work.document) startMaking(ahead, std::move(work));
    }
    return !ahead.making || ahead.making->reader->readSome(objects);
}

bool Resources::templateReady(const TemplateAhead& ahead) {
    return !ahead.work.valid() || ahead.work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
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
