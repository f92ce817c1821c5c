#pragma once

#include <memory>
#include <string>

#include "core/Game_AudioClip.h"
#include "core/Game_Ball.h"
#include "core/Game_Effect.h"
#include "core/Game_Image.h"
#include "core/Game_SkyBox.h"
#include "core/Game_Template.h"
#include "core/Game_UIPanel.h"
#include "core/SceneSingleton.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/coro/Task.h"

// Holds the seven catalogs for the whole run and loads level templates by
// mode and 0-based index. The catalogs load in the frame of creation;
// IsLoadOver turns true one frame later.
//
// A level asked for has the level after it in its mode prepared from the
// next frame's update on (its file read and parsed and its meshes and
// collision trees made on worker threads, then its template made of them),
// so that the level change
// that builds it later finds it ready in the resource cache. The prepared
// level is held here until the next one is prepared, since the cache keeps
// an asset only while something holds it. From the frame after that, its
// copy is built outside the scene a slice per frame (PreparedInstance), and
// instantiateLevel() with that template takes the copy in instead of
// making one.
class LoadMgr : public SceneSingleton<LoadMgr> {
public:
    bool IsLoadOver = false;
    // A missing catalog stays null.
    std::shared_ptr<Game_AudioClip> game_AudioCilp;
    std::shared_ptr<Game_Ball> game_Ball;
    std::shared_ptr<Game_Image> game_Image;
    std::shared_ptr<Game_Template> game_Template;
    std::shared_ptr<Game_SkyBox> game_SkyBox;
    std::shared_ptr<Game_UIPanel> game_UIPanel;
    std::shared_ptr<Game_Effect> game_Effect;

    // Level number name + 1 of each mode, or null when there is no such level.
    std::shared_ptr<const engine::Template> Sky_Res_Load(int name) const;
    std::shared_ptr<const engine::Template> Water_Res_Load(int name) const;
    std::shared_ptr<const engine::Template> Pixel_Res_Load(int name) const;
    // engine::instantiate of a level template, taking the prepared copy in
    // when it is of this very template.
    engine::GameObject* instantiateLevel(const std::shared_ptr<const engine::Template>& level,
                                         engine::Transform* parent, bool keepWorld = false);

protected:
    void singletonAwake() override;
    void update() override;

private:
    // Parts (objects, components, their fields) of the prepared copy built
    // per frame, a few tenths of a millisecond: a level has about a thousand,
    // so it is ready within two seconds of the level asked for (a copy taken
    // in earlier is finished then).
    static constexpr std::size_t kPartsPerFrame = 12;

    engine::Task loadCatalogs();
    std::shared_ptr<const engine::Template> loadLevel(const char* pathPrefix, int index) const;

    // The level to prepare in the next frame's update; empty when there is
    // none. A level asked for in a physics step (a win) is before that
    // frame's update, which must not read the next one too.
    mutable std::string levelToPrepare_;
    mutable long long askedInFrame_ = 0;
    mutable bool prefetching_ = false; // its file is being read ahead
    std::shared_ptr<const engine::Template> preparedLevel_;
    std::unique_ptr<engine::PreparedInstance> preparedCopy_;
};
