#include "core/LoadMgr.h"

#include <string>

#include "core/LoadABMgr.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

namespace {

std::string levelPath(const char* pathPrefix, long long number) { return pathPrefix + std::to_string(number); }

} // namespace

std::shared_ptr<const engine::Template> LoadMgr::loadLevel(const char* pathPrefix, int index) const {
    // Widened so that no index can overflow into a wrong level number.
    const long long number = static_cast<long long>(index) + 1;
    levelToPrepare_ = levelPath(pathPrefix, number + 1);
    askedInFrame_ = engine::time().frameCount;
    prefetching_ = false;
    return engine::Resources::load<const engine::Template>(levelPath(pathPrefix, number));
}

void LoadMgr::update() {
    if (!levelToPrepare_.empty() && engine::time().frameCount > askedInFrame_) {
        // Its file and the meshes it names are read on worker threads from
        // this frame on; the template is made of them in the first frame
        // after that is done.
        if (!prefetching_) {
            engine::Resources::prefetchTemplate(levelToPrepare_);
            prefetching_ = true;
            return;
        }
        if (!engine::Resources::templateReady(levelToPrepare_)) return;
        prefetching_ = false;
        // Past the last level there is nothing to read, which is no fault.
        preparedLevel_ = engine::Resources::load<const engine::Template>(levelToPrepare_);
        levelToPrepare_.clear();
        preparedCopy_ = preparedLevel_ ? std::make_unique<engine::PreparedInstance>(preparedLevel_) : nullptr;
        return; // the reading is this frame's share
    }
    if (preparedCopy_) preparedCopy_->build(kPartsPerFrame);
}

engine::GameObject* LoadMgr::instantiateLevel(const std::shared_ptr<const engine::Template>& level,
                                              engine::Transform* parent, bool keepWorld) {
    if (!preparedCopy_ || !level || preparedCopy_->source() != level)
        return engine::instantiate(level, parent, keepWorld);
    auto copy = std::move(preparedCopy_);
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
    return loadLevel("my_levels/my_sky_levels/skyLevel_", name);
}

std::shared_ptr<const engine::Template> LoadMgr::Water_Res_Load(int name) const {
    return loadLevel("my_levels/my_water_levels/waterLevel_", name);
}

std::shared_ptr<const engine::Template> LoadMgr::Pixel_Res_Load(int name) const {
    return loadLevel("my_levels/my_pixel_levels/pixelLevel_", name);
}
