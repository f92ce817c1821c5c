#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

// The file a resource path was found at, as a loader gets it.
struct ResourceFile {
    std::string path;           // the resource path asked for, "Obj/Game_Ball"
    std::filesystem::path file; // the file on disk, with its extension
    std::string name() const;   // the last part of the path, "Game_Ball"
};

// What a decoder made of a file: the object, or what is wrong with the file.
template <class T> struct Decoded {
    std::shared_ptr<T> object;
    std::string error;
};

// Built-in content by path, without extension, under the asset roots
// (generated content first, then the hand-written assets). Each type has
// loaders by file extension; Template, TextAsset, Texture and Sprite come
// built in, data assets are added by ComponentRegistry::addAsset, and other
// modules add theirs with addLoader.
//
// A loaded object is shared while anyone holds it: the same path and type
// give the same object. The cache does not keep it alive by itself; once its
// last holder lets go it is freed, and the next load reads the file again.
// So content stays in memory exactly as long as its owner (a catalog, a
// level's objects, a template held ahead of use) keeps a reference. A path with nothing behind it gives null quietly,
// since the game treats missing content as absence; a malformed file is
// reported by its loader and also gives null.
class Resources {
public:
    template <class T> using Loader = std::function<std::shared_ptr<T>(const ResourceFile&)>;
    template <class T> using Decoder = std::function<Decoded<T>(const ResourceFile&)>;

    template <class T> static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadErased(typeid(T), path));
    }

    // Registers (or replaces) the loader of T for files with this extension
    // (".wav"). Extensions are tried in the order they were added.
    template <class T> static void addLoader(std::string extension, Loader<T> loader) {
        addErasedLoader(typeid(T), std::move(extension),
                        [loader = std::move(loader)](const ResourceFile& f) -> std::shared_ptr<void> {
                            return loader(f);
                        });
    }

    // Registers (or replaces) a loader of T for files with this extension
    // whose whole work is `decode`: a function of the file alone that
    // touches nothing shared (no other resource, no log, no exception out
    // of it), so that it may also run on a worker thread ahead of the load
    // (prefetchTemplate). A fault is reported as "<file>: <error>" when the
    // asset is loaded.
    template <class T> static void addDecoder(std::string extension, Decoder<T> decode) {
        addErasedDecoder(typeid(T), std::move(extension),
                         [decode = std::move(decode)](const ResourceFile& f) {
                             Decoded<T> made = decode(f);
                             return Decoded<void>{std::move(made.object), std::move(made.error)};
                         });
    }

    // Reads a template that is not loaded on a worker thread, for a
    // load<Template> of it later: its file is read and parsed there, with
    // the files of the piece templates it names (and theirs), and every
    // asset that the components' field values name and that a decoder loads
    // is decoded there. That load takes the work: the decoded assets join
    // the cache, held by the template, so that it and its instances find
    // them there, and its pieces are made of what was parsed; one that
    // failed on the worker is read again when it is loaded, which reports
    // it. The work is kept while the TemplateAhead given is held, and so is
    // the template once loaded (or, when it is loaded already, from then
    // on): while it is held, no load of that template reads its file on
    // this thread. Null for a path with no template file. templateReady is
    // true from when the work is done (or when there is none to wait for).
    class TemplateAhead;
    static std::shared_ptr<TemplateAhead> prefetchTemplate(std::string_view path);
    static bool templateReady(const TemplateAhead& ahead);
    // Makes the template read ahead up to `objects` more of its objects a
    // call, once templateReady: true once it is made (or loaded, or when
    // what was read could not be parsed), for the load<Template> that takes
    // it then. A load of it before that makes the rest at once.
    static bool makeTemplateAhead(TemplateAhead& ahead, std::size_t objects);

    // Searched in order. Changing the roots empties the cache.
    static void setRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& roots();
    static void clearCache();

    // Relative, '/'-separated, no "." or ".." parts: a path can never leave
    // the asset roots.
    static bool isSafePath(std::string_view path);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
    static std::shared_ptr<void> loadErased(const std::type_info& type, std::string_view path);
    static void addErasedLoader(std::type_index type, std::string extension, ErasedLoader loader);
    static void addErasedDecoder(std::type_index type, std::string extension, Decoder<void> decode);
};

} // namespace engine
