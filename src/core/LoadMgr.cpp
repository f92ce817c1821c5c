/*
 * Loads level templates by mode and index, and works ahead on those likely to be needed next.
 * Requests only record paths; a later frame's update() turns them into the prepared_ list, then
 * does one share of work per frame: starting reads, making part of a template or building part of
 * a copy. instantiateLevel() takes a copy out of that list. The catalogs load separately, in a
 * coroutine started when the singleton awakes.
 */
#include "core/LoadMgr.h"

#include <algorithm>
#include <string>

#include "core/GameMode.h"
#include "core/LoadABMgr.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kSkyLevels = "my_levels/my_sky_levels/skyLevel_";
constexpr const char* kWaterLevels = "my_levels/my_water_levels/waterLevel_";
constexpr const char* kPixelLevels = "my_levels/my_pixel_levels/pixelLevel_";

std::string levelPath(const char* pathPrefix, long long number) { return pathPrefix + std::to_string(number); }

} // namespace

std::string LoadMgr::Level_Path(std::string_view pattern, int name) {
    const char* prefix = pattern == GameMode::Sky     ? kSkyLevels
                         : pattern == GameMode::Water ? kWaterLevels
                         : pattern == GameMode::Pixel ? kPixelLevels
                                                      : nullptr;
    return prefix ? levelPath(prefix, static_cast<long long>(name) + 1) : std::string();
}

// Index 4 of Sky loads skyLevel_5 and asks for skyLevel_6. Each call replaces the request before
// it, so after several loads in one frame it is the level after the last one loaded that gets
// prepared.
std::shared_ptr<const engine::Template> LoadMgr::loadLevel(const char* pathPrefix, int index) const {
    // Widened so that no index can overflow into a wrong level number.
    const long long number = static_cast<long long>(index) + 1;
    askToPrepare({levelPath(pathPrefix, number + 1)});
    return engine::Resources::load<const engine::Template>(levelPath(pathPrefix, number));
}

void LoadMgr::askToPrepare(std::vector<std::string> paths, std::size_t partsPerFrame) const {
    // Copied before the move below, because Switch_Prepare() asks for this list again after
    // levelsToPrepare_ has been emptied.
    levelsAsked_ = paths;
    levelsToPrepare_ = std::move(paths);
    partsPerFrameToPrepare_ = partsPerFrame;
    askedInFrame_ = engine::time().frameCount;
    asked_ = true;
}

void LoadMgr::Switch_Prepare(std::vector<std::string> paths) {
    switchLevels_ = std::move(paths);
    // Asks for the same levels again, so that update() rebuilds the list with the new switch
    // levels. Copies are then built at the default kPartsPerFrame.
    askToPrepare(levelsAsked_);
}

void LoadMgr::update() {
    if (asked_ && engine::time().frameCount > askedInFrame_) takeLevelsToPrepare();
    // False while a worker is still reading, so copies of templates already made can be built in
    // the meantime.
    if (readOrMakeNextLevel()) return;
    for (PreparedLevel& prepared : prepared_)
        if (prepared.copy && !prepared.copy->built()) {
            if (prepared.copy->build(partsPerFrame_) && prepared.copy->root())
                if (auto* renderer = engine::Engine::current().findSubsystem<engine::Renderer>())
                    renderer->uploadAhead(*prepared.copy->root());
            return;
        }
}

void LoadMgr::takeLevelsToPrepare() {
    // Switch levels go last, so the levels asked for are prepared first, and a path already listed
    // is not added again.
    for (const std::string& path : switchLevels_)
        if (std::find(levelsToPrepare_.begin(), levelsToPrepare_.end(), path) == levelsToPrepare_.end())
            levelsToPrepare_.push_back(path);
    std::vector<PreparedLevel> taken;
    for (std::string& path : levelsToPrepare_) {
        auto held = std::find_if(prepared_.begin(), prepared_.end(),
                                 [&path](const PreparedLevel& p) { return p.path == path; });
        // An entry already held moves over with its reading, template and copy, so work done on it
        // is kept.
        if (held != prepared_.end()) taken.push_back(std::move(*held));
        else taken.push_back(PreparedLevel{std::move(path), nullptr, nullptr, nullptr});
    }
    prepared_ = std::move(taken);
    partsPerFrame_ = partsPerFrameToPrepare_;
    levelsToPrepare_.clear();
    asked_ = false;
}

bool LoadMgr::readOrMakeNextLevel() {
    // Their files and the meshes they name are read on worker threads from
    // this frame on; once that is done, each template is made of them a few
    // objects a frame. Past the last level there is nothing to read, which
    // is no fault.
    bool read = false;
    for (PreparedLevel& prepared : prepared_)
        if (!prepared.level && !prepared.reading) {
            prepared.reading = engine::Resources::prefetchTemplate(prepared.path);
            read = true;
        }
    // Drops entries whose prefetch gave null, so the loop below can dereference reading.
    std::erase_if(prepared_, [](const PreparedLevel& p) { return !p.level && !p.reading; });
    if (read) return true;
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
        if (it->level) continue;
        // Waits for this entry instead of trying later ones, which keeps templates in the order
        // asked for.
        if (!engine::Resources::templateReady(*it->reading)) return false;
        if (!engine::Resources::makeTemplateAhead(*it->reading, kObjectsPerFrame)) return true;
        it->level = engine::Resources::load<const engine::Template>(it->path);
        // A level that could not be read is not asked for again.
        if (!it->level) prepared_.erase(it);
        else it->copy = std::make_unique<engine::PreparedInstance>(it->level);
        // Leaving at once also matters after the erase, which invalidates the iterator.
        return true;
    }
    return false;
}

engine::GameObject* LoadMgr::instantiateLevel(const std::shared_ptr<const engine::Template>& level,
                                              engine::Transform* parent, bool keepWorld) {
    // Matched by the template object, not by path; a null level matches nothing. Instantiate in
    // the frame of the load: the load's own request makes a later update() drop this entry, copy
    // included, unless its path is still asked for.
    auto prepared = std::find_if(prepared_.begin(), prepared_.end(), [&level](const PreparedLevel& p) {
        return level && p.copy && p.copy->source() == level;
    });
    if (prepared == prepared_.end()) return engine::instantiate(level, parent, keepWorld);
    // The entry keeps its template but no copy, so a second instance of the level is made the
    // ordinary way.
    auto copy = std::move(prepared->copy);
    return copy->instantiate(parent, keepWorld);
}

void LoadMgr::singletonAwake() {
    IsLoadOver = false;
    startCoroutine(loadCatalogs());
}

engine::Task LoadMgr::loadCatalogs() {
    LoadABMgr& loader = LoadABMgr::Instance();
    game_AudioCilp = loader.Load<Game_AudioClip>("Game_AudioClip");
    game_Ball = loader.Load<Game_Ball>("Game_Ball");
    game_Image = loader.Load<Game_Image>("Game_Image");
    game_Template = loader.Load<Game_Template>("Game_Template");
    game_SkyBox = loader.Load<Game_SkyBox>("Game_SkyBox");
    game_UIPanel = loader.Load<Game_UIPanel>("Game_UIPanel");
    game_Effect = loader.Load<Game_Effect>("Game_Effect");
    // Done from the next frame on: nothing in the creation frame sees it, and
    // the next frame's first update does.
    co_await engine::endOfFrame();
    IsLoadOver = true;
}

std::shared_ptr<const engine::Template> LoadMgr::Sky_Res_Load(int name) const {
    return loadLevel(kSkyLevels, name);
}

std::shared_ptr<const engine::Template> LoadMgr::Water_Res_Load(int name) const {
    return loadLevel(kWaterLevels, name);
}

std::shared_ptr<const engine::Template> LoadMgr::Pixel_Res_Load(int name) const {
    return loadLevel(kPixelLevels, name);
}

void LoadMgr::Sky_Prepare(const std::vector<int>& names, std::size_t partsPerFrame) {
    std::vector<std::string> paths;
    // The root's template is made first: names {0, 1} give the root, skyLevel_1 and skyLevel_2.
    // Without a root path, just the levels are prepared.
    if (std::string root = GameMode::RootPath(GameMode::Sky); !root.empty()) paths.push_back(std::move(root));
    for (int name : names) paths.push_back(levelPath(kSkyLevels, static_cast<long long>(name) + 1));
    askToPrepare(std::move(paths), partsPerFrame);
}
