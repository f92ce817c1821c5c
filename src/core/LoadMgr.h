#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game_AudioClip.h"
#include "core/Game_Ball.h"
#include "core/Game_Effect.h"
#include "core/Game_Image.h"
#include "core/Game_SkyBox.h"
#include "core/Game_Template.h"
#include "core/Game_UIPanel.h"
#include "core/SceneSingleton.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/coro/Task.h"

// Holds the seven catalogs for the whole run and loads level templates by
// mode and 0-based index. The catalogs load in the frame of creation;
// IsLoadOver turns true one frame later.
//
// A level asked for has the level after it in its mode prepared from the
// next frame's update on (its file read and parsed and its meshes and
// collision trees made on worker threads, then its template made of them a
// few objects per frame), so that the level change that builds it later
// finds it ready in the resource cache. The levels to prepare are all read
// on workers from that frame on, and their templates made in turn. A
// prepared level is held here until the levels to prepare change, since the
// cache keeps an asset only while something holds it; so is what was read
// ahead for it, so that a load of it before it is made (the hand-over, a
// quick win) makes it of that, and it stays held after that load.
// Once its template is made, its copy is built outside the scene a slice per
// frame (PreparedInstance), what it draws is then uploaded ahead (in a
// window), and instantiateLevel() with that template takes the copy in
// instead of making one. A mode's root and the levels it shows when it
// starts can be prepared the same way (Sky_Prepare), all their templates first,
// then their copies. The levels another mode shows first can be prepared
// besides those (Switch_Prepare), while the player may be about to switch to
// it, and let go of once they are not.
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
    // Parts (objects, components, their fields) of a prepared copy built
    // per frame unless asked otherwise, a few tenths of a millisecond: a
    // level has about a thousand, so it is ready within two seconds of the
    // level asked for (a copy taken in earlier is finished then).
    static constexpr std::size_t kPartsPerFrame = 12;

    // Prepares the Sky root and these Sky levels (as named for Sky_Res_Load),
    // in this order, from the next frame's update on, in place of any
    // prepared before, building their copies partsPerFrame parts a frame.
    void Sky_Prepare(const std::vector<int>& names, std::size_t partsPerFrame = kPartsPerFrame);
    // The path of a mode's level, named as for its _Res_Load; empty for a
    // name that is not a mode.
    static std::string Level_Path(std::string_view pattern, int name);
    // Prepares these levels (paths) as well as the ones asked for, from the
    // next frame's update on, in place of those this asked for before; they
    // are held until asked for no longer (an empty list lets go of them).
    void Switch_Prepare(std::vector<std::string> paths);
    // engine::instantiate of a level template, taking the prepared copy in
    // when it is of this very template.
    engine::GameObject* instantiateLevel(const std::shared_ptr<const engine::Template>& level,
                                         engine::Transform* parent, bool keepWorld = false);

protected:
    void singletonAwake() override;
    void update() override;

private:
    // Objects of a prepared level's template read per frame, a few tenths
    // of a millisecond: a level has a few hundred.
    static constexpr std::size_t kObjectsPerFrame = 32;

    struct PreparedLevel {
        std::string path;
        std::shared_ptr<engine::Resources::TemplateAhead> reading; // its file read and parsed ahead
        std::shared_ptr<const engine::Template> level;
        std::unique_ptr<engine::PreparedInstance> copy; // gone once taken
    };

    engine::Task loadCatalogs();
    std::shared_ptr<const engine::Template> loadLevel(const char* pathPrefix, int index) const;
    void askToPrepare(std::vector<std::string> paths, std::size_t partsPerFrame = kPartsPerFrame) const;
    // The levels asked for become the prepared ones; the rest are let go.
    void takeLevelsToPrepare();
    // Has the files of the levels not read yet read, or makes the next
    // level's template; true when that was this frame's share.
    bool readOrMakeNextLevel();

    // The levels to prepare from the next frame's update on, when asked_. A
    // level asked for in a physics step (a win) is before that frame's
    // update, which must not read the next one too.
    mutable std::vector<std::string> levelsToPrepare_;
    mutable std::size_t partsPerFrameToPrepare_ = kPartsPerFrame;
    mutable std::vector<std::string> levelsAsked_; // the last ones asked for
    mutable long long askedInFrame_ = 0;
    mutable bool asked_ = false;
    std::vector<std::string> switchLevels_; // prepared besides them
    std::vector<PreparedLevel> prepared_;
    std::size_t partsPerFrame_ = kPartsPerFrame;
};
