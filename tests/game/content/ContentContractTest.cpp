// Every name, child position, tag and list length that the game's code looks
// up in its content, checked on the real templates and catalogs through
// Resources, with the asset roots the game itself uses.

#include <gtest/gtest.h>

#include "support/ShippedGame.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/Game_AudioClip.h"
#include "core/Game_Ball.h"
#include "core/Game_Effect.h"
#include "core/Game_Image.h"
#include "core/Game_SkyBox.h"
#include "core/Game_Template.h"
#include "core/Game_UIPanel.h"
#include "core/LoadingUIPanel.h"
#include "core/TotalGameLanch.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/QzUtils.h"
#include "core/PlayerDataMgr.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Collects the errors logged while it lives.
class ErrorCapture {
public:
    // Installs a sink that keeps error lines and drops lines of other levels. The lambda holds
    // this object's address, so the capture has to stay where it was built for as long as the sink
    // is in place.
    ErrorCapture() {
        previous_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            // The line arrives as a string_view, which owns no text. emplace_back builds a
            // std::string from it, so the message can still be read after the log call has
            // returned.
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    // Puts back the sink that was there before, so captures can nest as long as the inner one dies
    // first, which scoped locals guarantee. Without this the log would go on calling a lambda
    // whose object is gone.
    ~ErrorCapture() { engine::Log::setSink(previous_); }
    // A copy would restore the old sink a second time when it died, while the installed lambda
    // would still write into the original object.
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Filled by the sink while the capture is in place. The fixture's loaders read it before their
    // own capture goes out of scope.
    std::vector<std::string> errors;

private:
    engine::Log::Sink previous_;
};

// One line per distinct complaint, with the JSON position left out and a
// count, so a missing component type reads once and not once per object.
std::string summary(const std::vector<std::string>& lines) {
    // A vector of pairs rather than a map, so that complaints are listed in the order they first
    // appeared. The search is linear, which is enough for the few distinct kinds a failing load
    // produces.
    std::vector<std::pair<std::string, int>> kinds;
    for (const std::string& line : lines) {
        std::string key = line;
        // Cuts the JSON pointer out of the line. In "a.json: /root/2: unknown type" the match
        // starts at 1, the next ": " after the slash is at 15, and the 9 characters from 6 on are
        // erased, leaving "a.json: unknown type". A line without this pattern is used as it
        // stands.
        const auto json = key.find(".json: /");
        if (json != std::string::npos) {
            const auto message = key.find(": ", json + 7);
            if (message != std::string::npos) key.erase(json + 5, message - (json + 5));
        }
        // Compares the shortened key, not the original line, so the same complaint about two
        // objects of one file ends up in one entry with a count of 2.
        auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == key; });
        if (it == kinds.end())
            kinds.emplace_back(key, 1);
        else
            ++it->second;
    }
    std::string out;
    for (const auto& [key, count] : kinds) out += "\n  " + std::to_string(count) + " x " + key;
    return out;
}

// GoogleTest builds a new fixture for each test, so tests share neither the engine, and thus the
// scene, nor the data folder. The member named engine does not hide the namespace in names such as
// engine::Template, because only namespaces and types are considered before "::".
class ContentContractTest : public testing::Test {
protected:
    // The order matters: the data folder is set before PlayerDataMgr is first asked for here, so a
    // record opened by that call finds the temporary folder already in place.
    ContentContractTest() {
        useShippedGame();
        engine.app().dataDir = dir.path().string();
        PlayerDataMgr::Instance(); // opened before the first scene, as the game does
    }

    // Loads the template and makes an instance of it, failing on anything
    // logged as an error on the way.
    GameObject* instance(const std::string& path) {
        // The capture starts before the load and lives to the end of the function, so errors from
        // reading the template and from building its objects are both caught. The instance is left
        // in the engine's scene, and a caller that makes many has to destroy them itself.
        ErrorCapture capture;
        auto source = engine::Resources::load<const engine::Template>(path);
        // A template that did not load skips instantiation and gives null. The checks below are
        // EXPECTs because an ASSERT cannot return from a function that has a result, so callers
        // must test the pointer before using it.
        GameObject* made = source ? engine::instantiate(source) : nullptr;
        EXPECT_TRUE(capture.errors.empty()) << path << " logged errors:" << summary(capture.errors);
        EXPECT_NE(made, nullptr) << "no template at " << path;
        return made;
    }

    // Loads one asset from "Obj/" by its exact type. The name doubles as the type's name in the
    // failure text. The result may be null after a failure, which is why the tests assert on it
    // before reading fields.
    template <class T> std::shared_ptr<T> catalog(const std::string& name) {
        ErrorCapture capture;
        auto asset = engine::Resources::load<T>("Obj/" + name);
        EXPECT_TRUE(capture.errors.empty()) << "Obj/" << name << " logged errors:" << summary(capture.errors);
        EXPECT_NE(asset, nullptr) << "Obj/" << name << " is missing or not a " << name;
        return asset;
    }

    // Declared before the engine and therefore destroyed after it, so the data folder still exists
    // while the engine shuts down.
    TempDir dir;
    engine::Engine engine;
};

// The object at a path under the root, or a failure naming the template.
GameObject* need(GameObject* root, const std::string& path, const std::string& where) {
    // A null root has been reported by whoever looked for it, so it passes through without a
    // second failure. This lets calls be chained: a missing "StartPoint" is reported once, and the
    // lookups below it stay quiet.
    if (!root) return nullptr;
    Transform* found = root->transform().find(path);
    EXPECT_NE(found, nullptr) << where << ": no object \"" << path << "\"";
    return found ? &found->gameObject() : nullptr;
}

// The template argument decides what is searched for, and the type string serves the failure
// message alone. As in need(), a null object gives null without adding a failure, so the result of
// need() can be passed straight in.
template <class T> T* needComponent(GameObject* object, const char* type, const std::string& where) {
    if (!object) return nullptr;
    T* component = object->getComponent<T>();
    EXPECT_NE(component, nullptr) << where << ": \"" << object->name() << "\" has no " << type;
    return component;
}

// Whether the template file lists a component registered under this name on
// its root, for game components the test does not link against by type.
bool rootLists(const std::string& path, const std::string& typeName) {
    // Reads the template's own data and makes no instance. It adds no test failure itself: a
    // template that does not load and a root without the component both give false, and the caller
    // words the message.
    auto source = engine::Resources::load<const engine::Template>(path);
    if (!source) return false;
    const auto& components = source->root().body().components;
    return std::any_of(components.begin(), components.end(), [&](const engine::TemplateComponent& c) {
        // The type pointer is tested first, so an entry without a type counts as no match instead
        // of being dereferenced.
        return c.type && c.type->name() == typeName;
    });
}

// --- the first scene -------------------------------------------------------

TEST_F(ContentContractTest, FirstSceneHoldsEveryObjectTheStartUpFindsByName) {
    // No frame is run between this call and the checks below. What the launcher attaches must
    // therefore be in place by the time instantiation returns.
    GameObject* scene = instance("Scenes/Main");
    ASSERT_NE(scene, nullptr);
    const std::string where = "Scenes/Main";

    // These are looked up in the whole scene, not below the instance, and with EXPECT, so one run
    // names every object that is missing.
    for (const char* name : {"LoadingUIPanel", "Loading", "UIPanel", "Canvas", "Game_1", "Game_2"})
        EXPECT_NE(engine.scene().find(name), nullptr) << where << ": no scene object \"" << name << "\"";

    EXPECT_NE(engine.scene().findObjectOfType<TotalGameLanch>(), nullptr) << where << ": no TotalGameLanch";
    EXPECT_NE(engine.scene().findObjectOfType<QzUtils>(), nullptr) << where << ": no QzUtils facade";
    EXPECT_NE(engine.scene().findObjectOfType<engine::Light>(), nullptr) << where << ": no light";

    // The launcher has attached the loading panel, which took the bar's
    // height and set its width to zero.
    GameObject* panelObject = engine.scene().find("LoadingUIPanel");
    // A missing object and a missing component both end as null here, and the ASSERT stops the
    // test before the panel's fields are read.
    auto* panel = panelObject ? panelObject->getComponent<LoadingUIPanel>() : nullptr;
    ASSERT_NE(panel, nullptr) << where << ": the launcher did not attach LoadingUIPanel";
    ASSERT_NE(panel->Loading.get(), nullptr) << where << ": \"Loading\" has no RectTransform";
    EXPECT_GT(panel->Loadheight, 0.0f);
    EXPECT_EQ(panel->Loading->size().x, 0.0f);
    // Full width must fit inside the bar's back.
    GameObject* back = &panel->Loading->transform().parent()->gameObject();
    auto* backRect = needComponent<engine::RectTransform>(back, "RectTransform", where);
    if (backRect) {
        // The back has to be at least as wide as the widest the fill may become. With a narrower
        // back, a full bar would stick out past its frame.
        EXPECT_GE(backRect->size().x, panel->LoadWidthMax);
    }

    GameObject* canvas = engine.scene().find("Canvas");
    auto* canvasComponent = needComponent<engine::Canvas>(canvas, "Canvas", where);
    if (canvasComponent) {
        // Portrait means the reference height is greater than the width, so a square canvas fails
        // as well.
        const engine::Vec2 reference = canvasComponent->referenceResolution();
        EXPECT_GT(reference.y, reference.x) << where << ": the canvas is not portrait";
    }

    // Panels open full-screen under "UIPanel"; it must cover the canvas.
    GameObject* uiPanel = engine.scene().find("UIPanel");
    ASSERT_NE(uiPanel, nullptr);
    EXPECT_EQ(uiPanel->transform().parent(), canvas ? &canvas->transform() : nullptr)
        << where << ": \"UIPanel\" is not a child of \"Canvas\"";
    auto* uiRect = needComponent<engine::RectTransform>(uiPanel, "RectTransform", where);
    if (uiRect) {
        // Anchors on the parent's opposite corners with no size added make the rect follow the
        // canvas at whatever size it has. A non-zero sizeDelta would make it larger or smaller
        // than the canvas by that amount.
        EXPECT_EQ(uiRect->anchorMin(), engine::Vec2(0, 0));
        EXPECT_EQ(uiRect->anchorMax(), engine::Vec2(1, 1));
        EXPECT_EQ(uiRect->sizeDelta(), engine::Vec2(0, 0));
    }
    for (const char* name : {"Game_1", "Game_2"}) {
        GameObject* holder = engine.scene().find(name);
        auto* rect = needComponent<engine::RectTransform>(holder, "RectTransform", where);
        if (rect) {
            // The product is zero as soon as one side is, so a holder that has a width but no
            // height fails too.
            EXPECT_GT(rect->size().x * rect->size().y, 0.0f) << where << ": \"" << name << "\" has no area";
        }
    }
}

// --- catalogs --------------------------------------------------------------

template <class Catalog, class Field> struct Named {
    // Pairs a catalog field with its name for the failure message. The field is a pointer to
    // member, read as (*catalog).*field, so one loop can walk fields that C++ gives no way to
    // list.
    const char* name;
    Field Catalog::*field;
};

TEST_F(ContentContractTest, SoundCatalogHasEveryClip) {
    using C = Game_AudioClip;
    // Written by hand: a clip added to Game_AudioClip is checked once it has a line here. The text
    // and the member pointer must name the same field, or a failure would point at the wrong clip.
    const std::vector<Named<C, std::shared_ptr<engine::AudioClip>>> fields{
        {"BgMusic", &C::BgMusic},
        {"uiClick", &C::uiClick},
        {"gameWin", &C::gameWin},
        {"respawnBall", &C::respawnBall},
        {"eatCoin", &C::eatCoin},
        {"eatKey", &C::eatKey},
        {"spawnPoint", &C::spawnPoint},
        {"ballcollision", &C::ballcollision},
        {"obstacle", &C::obstacle},
        {"slidePath", &C::slidePath},
        {"slidePipe", &C::slidePipe},
        {"getSmallAward", &C::getSmallAward},
        {"addCoin", &C::addCoin},
        {"trampoline", &C::trampoline},
        {"turntable", &C::turntable},
        {"BgMusic_Water", &C::BgMusic_Water},
        {"uiClick_Water", &C::uiClick_Water},
        {"gameLose", &C::gameLose},
        {"gameWin_Water", &C::gameWin_Water},
        {"inwater", &C::inwater},
        {"dieCollision", &C::dieCollision},
        {"eatCoin_water", &C::eatCoin_water},
        {"updateBall", &C::updateBall},
        {"ballcollision_water", &C::ballcollision_water},
        {"obstacle_water", &C::obstacle_water},
    };
    // The loop dereferences the catalog, so the test has to end here if it did not load. Missing
    // clips are then reported one by one without stopping.
    auto sounds = catalog<C>("Game_AudioClip");
    ASSERT_NE(sounds, nullptr);
    for (const auto& f : fields)
        EXPECT_NE((*sounds).*f.field, nullptr) << "Game_AudioClip." << f.name << " is empty";
}

using TemplateList = std::vector<std::shared_ptr<const engine::Template>>;

// A wrong length does not stop the check. The loop runs over the entries that are really there, so
// a short list is never read past its end and a long one has its extra entries checked too.
void expectList(const TemplateList& list, std::size_t size, const std::string& name) {
    EXPECT_EQ(list.size(), size) << name;
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_NE(list[i], nullptr) << name << "[" << i << "] is empty";
}

// The five skins here match the five icons per mode in the picture catalog and the five paths that
// ballPaths() builds. Changing the number of skins means changing all three places.
TEST_F(ContentContractTest, BallCatalogHasFiveSkinsPerModeAndBothWaterSizes) {
    auto balls = catalog<Game_Ball>("Game_Ball");
    ASSERT_NE(balls, nullptr);
    expectList(balls->Game_SkyBall, 5, "Game_Ball.Game_SkyBall");
    expectList(balls->Game_WaterBall, 5, "Game_Ball.Game_WaterBall");
    expectList(balls->Game_PixelBall, 5, "Game_Ball.Game_PixelBall");
    EXPECT_NE(balls->Big_water, nullptr) << "Game_Ball.Big_water is empty";
    EXPECT_NE(balls->Small_water, nullptr) << "Game_Ball.Small_water is empty";
}

TEST_F(ContentContractTest, PictureCatalogHasEveryPictureAndAnIconPerSkin) {
    using C = Game_Image;
    const std::vector<Named<C, std::shared_ptr<engine::Sprite>>> singles{
        {"OpenBox", &C::OpenBox},
        {"GetCion", &C::GetCion},
        {"GetKey", &C::GetKey},
        {"GetHp", &C::GetHp},
        {"No_Advertising", &C::No_Advertising},
        {"YesAdvertising", &C::YesAdvertising},
        {"NowAdvertising", &C::NowAdvertising},
        {"NoCion", &C::NoCion},
        {"YesGet", &C::YesGet},
    };
    // The icon lists need a table of their own because their fields have another type than the
    // single pictures: a vector of sprites, checked for its length as well as for empty entries.
    const std::vector<Named<C, std::vector<std::shared_ptr<engine::Sprite>>>> lists{
        {"Game_ImageBalllist_Sky", &C::Game_ImageBalllist_Sky},
        {"Game_ImageBalllist_Water", &C::Game_ImageBalllist_Water},
        {"Game_ImageBalllist_Pixel", &C::Game_ImageBalllist_Pixel},
    };
    auto images = catalog<C>("Game_Image");
    ASSERT_NE(images, nullptr);
    for (const auto& f : singles)
        EXPECT_NE((*images).*f.field, nullptr) << "Game_Image." << f.name << " is empty";
    for (const auto& f : lists) {
        const auto& list = (*images).*f.field;
        EXPECT_EQ(list.size(), 5u) << "Game_Image." << f.name;
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_NE(list[i], nullptr) << "Game_Image." << f.name << "[" << i << "] is empty";
    }
}

// Checks just that the entries are filled. What the roots and the checkpoints contain is tested
// further down, on instances made from the template paths.
TEST_F(ContentContractTest, TemplateCatalogHasTheRootsAndCheckpoints) {
    using C = Game_Template;
    const std::vector<Named<C, std::shared_ptr<const engine::Template>>> fields{
        {"SkyGameScene", &C::SkyGameScene},
        {"WaterGameScene", &C::WaterGameScene},
        {"PixelGameScene", &C::PixelGameScene},
        {"Obj_ResetObj", &C::Obj_ResetObj},
        {"Obj_ResetObj_PixelBall", &C::Obj_ResetObj_PixelBall},
    };
    auto templates = catalog<C>("Game_Template");
    ASSERT_NE(templates, nullptr);
    for (const auto& f : fields)
        EXPECT_NE((*templates).*f.field, nullptr) << "Game_Template." << f.name << " is empty";
}

TEST_F(ContentContractTest, SkyBoxCatalogHasDistinctGradientSkiesPerMode) {
    // Like Named, with an expected length added, since the three modes have different numbers of
    // skies.
    struct List {
        const char* name;
        std::vector<std::shared_ptr<engine::Material>> Game_SkyBox::*field;
        std::size_t size;
    };
    const std::vector<List> lists{
        {"Game_SkyBoxlist_Sky", &Game_SkyBox::Game_SkyBoxlist_Sky, 4},
        {"Game_SkyBoxlist_Water", &Game_SkyBox::Game_SkyBoxlist_Water, 8},
        {"Game_SkyBoxlist_Pixel", &Game_SkyBox::Game_SkyBoxlist_Pixel, 5},
    };
    auto skies = catalog<Game_SkyBox>("Game_SkyBox");
    ASSERT_NE(skies, nullptr);
    for (const List& l : lists) {
        const auto& list = (*skies).*l.field;
        EXPECT_EQ(list.size(), l.size) << "Game_SkyBox." << l.name;
        // A set keeps equal entries once, so its size gives the number of different skies. Four
        // skies of which two share their colours leave three entries, and 3 against 4 fails the
        // check after the loop.
        std::set<std::vector<float>> looks;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // An ASSERT, because the lines below read through the pointer. An empty entry ends the
            // test, and the lists after it are not looked at.
            ASSERT_NE(list[i], nullptr) << "Game_SkyBox." << l.name << "[" << i << "] is empty";
            // rfind with start position 0 can match at the very beginning or not at all, so this
            // is a "starts with" test. It returns 0 for a shader name that begins with the prefix
            // and npos for others.
            EXPECT_EQ(list[i]->shaderName.rfind("Skybox/", 0), 0u)
                << "Game_SkyBox." << l.name << "[" << i << "] is not a sky-box material";
            const engine::Vec4 top = list[i]->getColor("_TopColor");
            const engine::Vec4 horizon = list[i]->getColor("_HorizonColor");
            // A look is the red, green and blue of the two gradient colours. Alpha is left out, so
            // two skies that differ in nothing else count as the same.
            looks.insert({top.x, top.y, top.z, horizon.x, horizon.y, horizon.z});
        }
        EXPECT_EQ(looks.size(), list.size()) << "Game_SkyBox." << l.name << " repeats a sky";
    }
}

// Covers the catalog's references alone. Whether a panel has the parts its behaviour looks up is
// tested part by part from the table in panelParts().
TEST_F(ContentContractTest, PanelCatalogHasEveryPanel) {
    using C = Game_UIPanel;
    const std::vector<Named<C, std::shared_ptr<const engine::Template>>> fields{
        {"MainUIPanel", &C::MainUIPanel},
        {"LoadingUIPanel", &C::LoadingUIPanel},
        {"SetUIPanel", &C::SetUIPanel},
        {"PauseUIPanel", &C::PauseUIPanel},
        {"OpenBoxUIPanel", &C::OpenBoxUIPanel},
        {"UnlockUIPanel", &C::UnlockUIPanel},
        {"GameUIPanel", &C::GameUIPanel},
        {"GameWinUIPanel", &C::GameWinUIPanel},
        {"GameLoseUIPanel", &C::GameLoseUIPanel},
        {"AddCoinUIPanel", &C::AddCoinUIPanel},
        {"CoinTweenUIPanel", &C::CoinTweenUIPanel},
        {"TurntableUIPanel", &C::TurntableUIPanel},
        {"PatternUIPanel", &C::PatternUIPanel},
        {"ShopSkinUIPanel", &C::ShopSkinUIPanel},
        {"TipsUIPanel", &C::TipsUIPanel},
    };
    auto panels = catalog<C>("Game_UIPanel");
    ASSERT_NE(panels, nullptr);
    for (const auto& f : fields) EXPECT_NE((*panels).*f.field, nullptr) << "Game_UIPanel." << f.name << " is empty";
}

TEST_F(ContentContractTest, EffectCatalogHasEveryEffect) {
    using C = Game_Effect;
    const std::vector<Named<C, std::shared_ptr<const engine::Template>>> fields{
        {"Effect_GameWin", &C::Effect_GameWin},
        {"Effect_HairDryer", &C::Effect_HairDryer},
        {"Effect_ResetBall", &C::Effect_ResetBall},
        {"Effect_Spray", &C::Effect_Spray},
        {"Effect_Trail", &C::Effect_Trail},
        {"FX_2", &C::FX_2},
        {"FX_3", &C::FX_3},
        {"GameCollision", &C::GameCollision},
        {"GameGetCion", &C::GameGetCion},
        {"GameReset", &C::GameReset},
        {"GameWin", &C::GameWin},
    };
    auto effects = catalog<C>("Game_Effect");
    ASSERT_NE(effects, nullptr);
    for (const auto& f : fields) {
        // Taken by reference into the catalog, which the shared pointer above keeps alive through
        // the loop.
        const auto& effect = (*effects).*f.field;
        EXPECT_NE(effect, nullptr) << "Game_Effect." << f.name << " is empty";
        if (!effect) continue;
        // Reads the children from the template's data, so no instance is needed here. What the
        // first child carries is checked on real instances in the emitter test below.
        const auto& children = effect->root().body().children;
        ASSERT_FALSE(children.empty()) << effect->path() << ": no first child";
    }
}

// --- the templates behind the catalogs ------------------------------------

// Every template a catalog points at, by the catalog's own values, so a path
// changed in a catalog is checked too.
std::vector<std::string> effectPaths() {
    // A path is the name with "Effects/" in front, so FX_2 becomes "Effects/FX_2". An effect that
    // is added needs a line here to have its emitter checked.
    std::vector<std::string> out;
    for (const char* name :
         {"Effect_GameWin", "Effect_HairDryer", "Effect_ResetBall", "Effect_Spray", "Effect_Trail", "FX_2",
          "FX_3", "GameCollision", "GameGetCion", "GameReset", "GameWin"})
        out.push_back(std::string("Effects/") + name);
    return out;
}

TEST_F(ContentContractTest, EveryEffectHasItsEmitterOnTheFirstChild) {
    for (const std::string& path : effectPaths()) {
        GameObject* effect = instance(path);
        // instance() has already reported a template that could not be made, so the loop goes on
        // to the next effect instead of stopping.
        if (!effect) continue;
        ASSERT_GT(effect->transform().childCount(), 0) << path << ": no first child";
        GameObject& first = effect->transform().child(0)->gameObject();
        auto* emitter = needComponent<engine::ParticleEmitter>(&first, "ParticleEmitter", path);
        if (emitter) {
            // One of the two is enough: a burst effect may have no steady rate, and a steady one
            // no burst. Their sum is zero when both are.
            EXPECT_GT(emitter->burstCount + emitter->emissionRate, 0.0f) << path << ": emits nothing";
        }
    }
}

// One row per game mode. The fields hold what differs between the three roots, and the names that
// are the same for all of them are written out in the test body.
struct RootCase {
    const char* path;
    const char* rootName;
    float ballRadius;
    const char* deadTag; // null: the dead zone is known by its name
    bool hasShark;
    // The Sky view starts where each win and death puts it back, so the
    // first menu frames the ball as every later one does.
    float fieldOfView;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter. Without it, a
// failure would show the struct as raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.path; }

// WithParamInterface is used rather than TestWithParam because the fixture already derives from
// testing::Test, and TestWithParam would bring in a second Test base.
class GameRootTest : public ContentContractTest, public testing::WithParamInterface<RootCase> {};

TEST_P(GameRootTest, HoldsThePlayerRigAndTheDeadZone) {
    const RootCase& c = GetParam();
    const std::string where = c.path;
    GameObject* root = instance(c.path);
    ASSERT_NE(root, nullptr);
    // Instances carry the template's root name plus "(Clone)", so the Sky root must appear as
    // "sky_GameRoot(Clone)". Code that looks the root up by name depends on the full string.
    EXPECT_EQ(root->name(), std::string(c.rootName) + "(Clone)") << where << ": wrong root name";

    GameObject* cameraRoot = need(root, "CameraRoot", where);
    if (cameraRoot) {
        // The camera is reached by position, so it has to be child 0 and not merely somewhere
        // below the rig. The name check shows whether another object has been put in front of it.
        ASSERT_GT(cameraRoot->transform().childCount(), 0) << where << ": \"CameraRoot\" has no first child";
        GameObject& camera = cameraRoot->transform().child(0)->gameObject();
        EXPECT_EQ(camera.name(), "Camera3D") << where << ": the first child of \"CameraRoot\"";
        auto* cam = needComponent<engine::Camera>(&camera, "Camera", where);
        if (cam) {
            EXPECT_FLOAT_EQ(cam->fieldOfView(), c.fieldOfView) << where;
        }
    }
    need(root, "LevelRoot", where);
    need(root, "PlayerRoot/Ball", where);
    // "Ball_Rg" is the object with the body and the collider, and it carries the "Player" tag.
    // "Ball" beside it is checked for its presence alone.
    GameObject* ball = need(root, "PlayerRoot/Ball_Rg", where);
    if (ball) {
        EXPECT_EQ(ball->tag(), "Player") << where << ": \"Ball_Rg\" tag";
        needComponent<engine::Rigidbody>(ball, "Rigidbody", where);
        auto* sphere = needComponent<engine::SphereCollider>(ball, "SphereCollider", where);
        if (sphere) {
            // The float comparison allows a difference of a few units in the last place, so a
            // radius such as 0.45, which has no exact binary form, does not fail over rounding.
            EXPECT_FLOAT_EQ(sphere->radius(), c.ballRadius) << where;
            EXPECT_FALSE(sphere->isTrigger()) << where << ": the ball must be solid";
        }
    }
    GameObject* dead = need(root, "DeadCollider", where);
    if (dead) {
        // The Sky row has no tag, so nothing is said about the tag there. The object's name, its
        // collider and the collider's size are checked in all three modes.
        if (c.deadTag) {
            EXPECT_EQ(dead->tag(), c.deadTag) << where << ": \"DeadCollider\" tag";
        }
        auto* box = needComponent<engine::BoxCollider>(dead, "BoxCollider", where);
        if (box) {
            // The smaller of the two horizontal sides must reach 500, so a strip of 2000 by 100
            // fails although its area is large. The height does not matter here.
            EXPECT_GE(std::min(box->size().x, box->size().z), 500.0f)
                << where << ": the dead zone is too small";
            // The zone has to be solid: touching a trigger is reported as an overlap and not as a
            // collision.
            EXPECT_FALSE(box->isTrigger()) << where;
        }
    }
    if (c.hasShark) {
        GameObject* sharks = need(root, "SharkRoot", where);
        if (sharks) {
            EXPECT_GT(sharks->transform().childCount(), 0) << where << ": \"SharkRoot\" has no shark";
        }
    }
}

// The suffix of a test name may hold letters, digits and underscores. The root names fit that,
// while the paths contain slashes, so the names are taken from rootName.
INSTANTIATE_TEST_SUITE_P(
    Modes, GameRootTest,
    testing::Values(RootCase{"Templates/SkyGameScene", "sky_GameRoot", 0.45f, nullptr, false, 100},
                    RootCase{"Templates/WaterGameScene", "GameRoot", 0.35f, "Collision_DeadPanel", true, 60},
                    RootCase{"Templates/PixelGameScene", "GameRoot_PixelBall", 0.4f, "Collision_DeadPanel",
                             false, 60}),
    [](const auto& info) { return std::string(info.param.rootName); });

// A checkpoint has to report the ball without stopping it, so one of its colliders must be a
// trigger. Other, solid colliders beside it are allowed.
TEST_F(ContentContractTest, CheckpointsAreTriggerPads) {
    for (const char* path : {"Templates/Obj_ResetObj", "Templates/Obj_ResetObj_PixelBall"}) {
        GameObject* checkpoint = instance(path);
        if (!checkpoint) continue;
        auto colliders = checkpoint->getComponentsInChildren<engine::Collider>();
        const bool trigger = std::any_of(colliders.begin(), colliders.end(),
                                         [](engine::Collider* c) { return c->isTrigger(); });
        EXPECT_TRUE(trigger) << path << ": no trigger collider";
        EXPECT_NE(checkpoint->getComponentInChildren<engine::MeshRenderer>(), nullptr)
            << path << ": nothing to see";
    }
}

// ballPaths("Sky") gives "Balls/Sky_0" to "Balls/Sky_4". Numbering starts at 0, like the positions
// in the ball catalog's lists.
std::vector<std::string> ballPaths(const char* mode) {
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i) out.push_back(std::string("Balls/") + mode + "_" + std::to_string(i));
    return out;
}

TEST_F(ContentContractTest, SkyAndPixelSkinsAreVisibleBalls) {
    for (const char* mode : {"Sky", "Pixel"})
        for (const std::string& path : ballPaths(mode)) {
            GameObject* ball = instance(path);
            if (!ball) continue;
            auto* renderer = ball->getComponentInChildren<engine::MeshRenderer>();
            EXPECT_NE(renderer, nullptr) << path << ": nothing to see";
            // The visual ball never collides: the physical ball does.
            EXPECT_TRUE(ball->getComponentsInChildren<engine::Collider>(true).empty())
                << path << ": has colliders";
        }
}

TEST_F(ContentContractTest, WaterBallsHaveTheirIntactBallFirstAndTheirPiecesInBodyRoot) {
    // Seven paths in all: the five water skins and the two extra sizes, which have to be built the
    // same way.
    std::vector<std::string> paths = ballPaths("Water");
    paths.push_back("Balls/Big_water");
    paths.push_back("Balls/Small_water");
    for (const std::string& path : paths) {
        GameObject* ball = instance(path);
        if (!ball) continue;
        // At least two children are needed, the intact ball and "_bodyRoot". The ASSERT also
        // protects the access to child 0 on the next line.
        ASSERT_GE(ball->transform().childCount(), 2) << path;
        GameObject& intact = ball->transform().child(0)->gameObject();
        EXPECT_NE(intact.name(), "_bodyRoot") << path << ": the first child must be the intact ball";
        EXPECT_TRUE(intact.activeSelf()) << path << ": the intact ball is hidden";
        EXPECT_NE(intact.getComponentInChildren<engine::MeshRenderer>(), nullptr)
            << path << ": intact ball unseen";
        GameObject* pieces = need(ball, "_bodyRoot", path);
        if (!pieces) continue;
        // The pieces start switched off, so an unbroken ball shows its intact half alone. That is
        // also why the renderer search in the loop below passes true: it has to look at inactive
        // objects as well.
        EXPECT_FALSE(pieces->activeSelf()) << path << ": the pieces show before the ball breaks";
        // Six to eight pieces are accepted. The two checks are separate, so a failure shows which
        // limit was crossed.
        EXPECT_GE(pieces->transform().childCount(), 6) << path;
        EXPECT_LE(pieces->transform().childCount(), 8) << path;
        for (Transform* piece : pieces->transform().children())
            EXPECT_NE(piece->gameObject().getComponentInChildren<engine::MeshRenderer>(true), nullptr)
                << path << ": piece \"" << piece->gameObject().name() << "\" unseen";
    }
}

// One row per pickup template. The component is held as registered text because the test does not
// use these behaviours by their C++ types.
struct PickupCase {
    const char* path;
    const char* component; // registered name of the pickup's behaviour
    const char* body;      // the child it animates
    const char* spinner;   // the part it spins, under the body, or null when the body spins
};

void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.path; }

class PickupTest : public ContentContractTest, public testing::WithParamInterface<PickupCase> {};

TEST_P(PickupTest, HasItsBehaviourTriggerAndNamedParts) {
    const PickupCase& c = GetParam();
    GameObject* pickup = instance(c.path);
    ASSERT_NE(pickup, nullptr);
    // Asks the registry first, so an unknown component name can be told apart from a template root
    // that merely does not list it, which is the next check.
    EXPECT_NE(engine::ComponentRegistry::instance().findComponent(c.component), nullptr)
        << c.component << " is not a registered component type";
    EXPECT_TRUE(rootLists(c.path, c.component)) << c.path << ": the root has no " << c.component;
    // Looks at the root's own colliders, not at its children's: a trigger placed on the animated
    // body would not satisfy this check.
    auto colliders = pickup->getComponents<engine::Collider>();
    EXPECT_TRUE(
        std::any_of(colliders.begin(), colliders.end(), [](engine::Collider* k) { return k->isTrigger(); }))
        << c.path << ": the root has no trigger collider";
    GameObject* body = need(pickup, c.body, c.path);
    // The spinning part is searched for from the body, so for a key the full path is
    // "Key/_circle". Coins have a null spinner because the body itself turns, and the lookup is
    // skipped.
    if (c.spinner && body) need(body, c.spinner, c.path);
    if (body) {
        EXPECT_NE(body->getComponentInChildren<engine::MeshRenderer>(), nullptr) << c.path << ": unseen";
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, PickupTest,
                         testing::Values(PickupCase{"Pieces/Sky/Coin", "Coin", "Coin", nullptr},
                                         PickupCase{"Pieces/Sky/Key", "Key", "Key", "_circle"},
                                         PickupCase{"Pieces/Water/Coin", "Coin", "Coin", nullptr},
                                         PickupCase{"Pieces/Pixel/Coin", "Coin_PixelBall", "Coin", nullptr},
                                         PickupCase{"Pieces/Pixel/Key", "Key_PixelBall", "Key", "_circle"}),
                         [](const auto& info) {
                             // "Pieces/Sky/Coin" becomes "Pieces_Sky_Coin", since slashes are not
                             // allowed in test names. The component name would not do, because
                             // "Coin" is used by two rows and names must be unique.
                             std::string name = info.param.path;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// --- levels ---------------------------------------------------------------

TEST_F(ContentContractTest, EverySkyLevelHasItsStartGateCameraPointAndCheckpointAnchors) {
    // Serves as the loop's end and for the absent level checked last: with 50 levels,
    // "skyLevel_50" must load and "skyLevel_51" must not.
    constexpr int kSkyLevels = 50;
    for (int n = 1; n <= kSkyLevels; ++n) {
        const std::string path = "my_levels/my_sky_levels/skyLevel_" + std::to_string(n);
        GameObject* level = instance(path);
        if (!level) continue;
        GameObject* start = need(level, "PointRoot/StartPoint", path);
        // start may be null here. need() and needComponent() then stay silent, so a level without
        // its start point gives one failure and not four.
        GameObject* floor = need(start, "GateFloor", path);
        needComponent<engine::BoxCollider>(floor, "BoxCollider", path);
        need(start, "StartStop", path);
        need(level, "PointRoot/CameraPoint", path);
        need(level, "ResetRoot", path);
        // Fifty levels pass through one scene, so each is destroyed before the next is loaded. The
        // frame of zero length gives the engine a chance to finish the removal without moving game
        // time on.
        engine::destroy(level);
        engine.runFrame(0.0f);
    }
    // One past the last level is absent: the game wraps round instead.
    EXPECT_EQ(engine::Resources::load<const engine::Template>("my_levels/my_sky_levels/skyLevel_" +
                                                              std::to_string(kSkyLevels + 1)),
              nullptr);
}

// --- panels ---------------------------------------------------------------

// A part of a panel by path from the panel's root: names, or "#i" for the
// child at position i.
Transform* partAt(Transform& root, const std::string& path) {
    // Walks one step per turn. "Root_Coin/#0" has 12 characters: the first step is 0 to 9,
    // "Root_Coin", the next starts at 10 and ends at 12, "#0", and from becomes 13, which ends the
    // loop. A step that finds nothing leaves null and ends it early.
    Transform* at = &root;
    std::size_t from = 0;
    while (at && from <= path.size()) {
        // find returns npos when no slash is left, and min turns that into the path's length, so
        // the last step needs no case of its own.
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string step = path.substr(from, slash - from);
        // A leading "#" selects by position, so "#2" is the third child. The rest of the step must
        // be a number, or std::stoi throws.
        at = step[0] == '#' ? at->child(std::stoi(step.substr(1))) : at->find(step);
        from = slash + 1;
    }
    return at;
}

int countNamed(const Transform& root, const std::string& name) {
    // Counts matches at any depth below the root, but not the root itself. Names are compared
    // whole, so "Root_GetTip" does not count "Root_GetTips".
    int count = 0;
    for (const Transform* child : root.children())
        count += (child->gameObject().name() == name ? 1 : 0) + countNamed(*child, name);
    return count;
}

// Tells the test which component the part must carry. Object asks for nothing beyond the part
// being there.
enum class Part { Object, Text, Image, Button };

// The path is a std::string, unlike the panel name, because many paths are put together in loops
// and have to own their text.
struct PanelPart {
    const char* panel;
    std::string path;
    Part kind;
};

void PrintTo(const PanelPart& p, std::ostream* os) { *os << p.panel << ": " << p.path; }

// Builds the table from a fixed list and loops for the repeated parts. It makes strings alone and
// needs no engine, since GoogleTest calls it while setting up the suites, before a fixture exists.
// The order decides the index at the end of each test's name.
std::vector<PanelPart> panelParts() {
    std::vector<PanelPart> parts{
        {"GameWinUIPanel", "Root_Coin", Part::Button},
        {"GameWinUIPanel", "Root_Coin/#0", Part::Text},
        {"GameWinUIPanel", "#1/#0", Part::Text},
        {"GameWinUIPanel", "Btn_VideoGet", Part::Button},
        {"GameWinUIPanel", "Btn_Close", Part::Button},
        {"GameWinUIPanel", "Root_GetTip", Part::Image},
        {"GameLoseUIPanel", "#0/MainCoinNum", Part::Text},
        {"GameLoseUIPanel", "#2/#0/#0", Part::Text},
        {"GameLoseUIPanel", "Btn_VideoGet", Part::Button},
        {"GameLoseUIPanel", "Btn_Close", Part::Button},
        {"GameLoseUIPanel", "Root_Coin", Part::Button},
        {"AddCoinUIPanel", "Root_Coin/#0", Part::Text},
        {"AddCoinUIPanel", "Btn_videoGet", Part::Button},
        {"AddCoinUIPanel", "Btn_close", Part::Button},
        {"AddCoinUIPanel", "Btn_blxx", Part::Button},
        {"AddCoinUIPanel", "Bg", Part::Object},
        {"TipsUIPanel", "TipsImg", Part::Image},
        {"TipsUIPanel", "Nogold/#0", Part::Image},
        {"MainUIPanel", "Root_Coin", Part::Button},
        {"MainUIPanel", "Root_Coin/#0", Part::Text},
        {"MainUIPanel", "Btn_Set", Part::Button},
        {"MainUIPanel", "Btn_lottery/#0", Part::Button},
        {"MainUIPanel", "Btn_skin/#0", Part::Button},
        {"MainUIPanel", "Btn_Scene/#0", Part::Button},
        {"MainUIPanel", "Bnt_Pattern/#0", Part::Button},
        {"PatternUIPanel", "But_Black", Part::Button},
        {"PatternUIPanel", "Window/Game_Sky/#0", Part::Button},
        {"PatternUIPanel", "Window/Game_Water/#0", Part::Button},
        {"PatternUIPanel", "Window/Game_Pixel/#0", Part::Button},
        {"GameUIPanel", "Btn_pause", Part::Button},
        {"GameUIPanel", "Slider_progress/#0/#0", Part::Image},
        {"PauseUIPanel", "Window/Btn_returnMain", Part::Button},
        {"PauseUIPanel", "Window/Btn_continueGame", Part::Button},
    };
    // Starts at 1: the tips are checked at positions 1 to 4, and the object at position 0 is not
    // treated as a tip. Two panels with four tips give eight rows.
    for (const char* panel : {"MainUIPanel", "GameUIPanel"})
        for (int tip = 1; tip <= 4; ++tip)
            parts.push_back({panel, "Root_LevelTips/#" + std::to_string(tip) + "/#0", Part::Text});
    // Five slots at positions 0 to 4, the same number the HUD test further down demands as the
    // exact child count of "Root_Reset".
    for (int slot = 0; slot < 5; ++slot)
        parts.push_back({"GameUIPanel", "Root_Reset/#" + std::to_string(slot), Part::Image});
    for (int label = 0; label < 3; ++label)
        parts.push_back({"GameWinUIPanel", "Btn_VideoGet/#" + std::to_string(label), Part::Text});
    // Steps 1 to 4 below the panel's third child. Each needs both a text named "num" and a picture
    // named "Image", so the loop adds eight rows.
    for (int step = 1; step <= 4; ++step) {
        parts.push_back({"GameWinUIPanel", "#2/#" + std::to_string(step) + "/num", Part::Text});
        parts.push_back({"GameWinUIPanel", "#2/#" + std::to_string(step) + "/Image", Part::Image});
    }
    for (const char* panel : {"GameWinUIPanel", "GameLoseUIPanel", "MainUIPanel"})
        for (int slot = 0; slot < 3; ++slot)
            parts.push_back({panel, "Root_Key/#" + std::to_string(slot) + "/#0", Part::Image});
    // The shops' template.
    for (const char* button : {"Btn_Black", "Root_Coin", "Bnt_Left", "Bnt_Right", "But_Buy_1", "But_Buy_2",
                               "But_Select", "But_Award", "GameSkin/Sky", "GameSkin/Water", "GameSkin/Pixel"})
        parts.push_back({"ShopSkinUIPanel", button, Part::Button});
    parts.push_back({"ShopSkinUIPanel", "Root_Coin/#0", Part::Text});
    for (const char* buy : {"But_Buy_1", "But_Buy_2"}) {
        parts.push_back({"ShopSkinUIPanel", std::string(buy) + "/#0", Part::Image});
        parts.push_back({"ShopSkinUIPanel", std::string(buy) + "/#1/#0", Part::Text});
    }
    // These three pictures are found by position under "GameSkin", while the buttons Sky, Water
    // and Pixel above are found there by name. Adding or reordering children of "GameSkin" can
    // therefore break one lookup and leave the other working.
    for (int tab = 3; tab <= 5; ++tab)
        parts.push_back({"ShopSkinUIPanel", "GameSkin/#" + std::to_string(tab), Part::Image});
    // The chest.
    for (const char* button : {"Root_Coin", "Btn_VideoGet", "Btn_close"})
        parts.push_back({"OpenBoxUIPanel", button, Part::Button});
    parts.push_back({"OpenBoxUIPanel", "Root_Coin/#0", Part::Text});
    parts.push_back({"OpenBoxUIPanel", "BigAward/bigAwardIcon", Part::Image});
    parts.push_back({"OpenBoxUIPanel", "Root_Key/KeyText", Part::Text});
    for (int slot = 0; slot < 3; ++slot)
        parts.push_back({"OpenBoxUIPanel", "Root_Key/#" + std::to_string(slot) + "/#0", Part::Image});
    // A chest and its award are paired by position, so both rows of nine must have the same order.
    // Four parts are checked for each, 36 rows in total.
    for (int i = 0; i < 9; ++i) {
        const std::string chest = "Root_box/#" + std::to_string(i), award = "Root_award/#" + std::to_string(i);
        parts.push_back({"OpenBoxUIPanel", chest, Part::Button});
        parts.push_back({"OpenBoxUIPanel", award + "/#0", Part::Image});
        parts.push_back({"OpenBoxUIPanel", award + "/#1", Part::Image});
        parts.push_back({"OpenBoxUIPanel", award + "/Coin/num", Part::Text});
    }
    // The prize wheel.
    for (const char* button : {"Root_Coin", "Btn_close", "Btn_start"})
        parts.push_back({"TurntableUIPanel", button, Part::Button});
    parts.push_back({"TurntableUIPanel", "Root_Coin/#0", Part::Text});
    // The eight segments are the first eight children of the wheel, positions 0 to 7, each with
    // its amount in a text named "num".
    for (int segment = 0; segment < 8; ++segment)
        parts.push_back({"TurntableUIPanel", "Root_Turntable/#" + std::to_string(segment) + "/num", Part::Text});
    // The settings.
    for (const char* toggle : {"Row_Music/Btn_music", "Row_Sound/Btn_sound", "Row_Vibration/Btn_haptic"}) {
        // The toggle's own object is the button, and its first child is the picture on it, so one
        // toggle gives two rows.
        parts.push_back({"SetUIPanel", toggle, Part::Button});
        parts.push_back({"SetUIPanel", std::string(toggle) + "/#0", Part::Image});
    }
    parts.push_back({"SetUIPanel", "Btn_close", Part::Button});
    return parts;
}

class PanelPartTest : public ContentContractTest, public testing::WithParamInterface<PanelPart> {};

TEST_P(PanelPartTest, IsWhereTheBehaviourLooks) {
    const PanelPart& p = GetParam();
    const std::string where = std::string("Panels/") + p.panel;
    // Each row makes its own instance of the panel, so a broken part fails under its own test name
    // and the other parts are still checked.
    GameObject* panel = instance(where);
    ASSERT_NE(panel, nullptr);
    Transform* part = partAt(panel->transform(), p.path);
    ASSERT_NE(part, nullptr) << where << ": nothing at \"" << p.path << "\"";
    GameObject* object = &part->gameObject();
    switch (p.kind) {
    case Part::Object: break;
    case Part::Text: needComponent<engine::Text>(object, "Text", where); break;
    case Part::Image: needComponent<engine::Image>(object, "Image", where); break;
    case Part::Button: {
        needComponent<engine::Button>(object, "Button", where);
        // Asked for by the base type Graphic, so whichever kind of graphic sits on the button's
        // object will do. It must accept the pointer, because a button whose graphic ignores it
        // gets no presses.
        auto* graphic = needComponent<engine::Graphic>(object, "Graphic", where);
        if (graphic) {
            EXPECT_TRUE(graphic->raycastTarget()) << where << ": \"" << p.path << "\" cannot be pressed";
        }
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelPartTest, testing::ValuesIn(panelParts()), [](const auto& info) {
    // Characters outside letters and digits become "_", which can make two paths look alike, so
    // the index is added to keep names unique. The second row gives
    // "GameWinUIPanel_Root_Coin__0_1".
    std::string name = std::string(info.param.panel) + "_" + info.param.path;
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
});

// The win panel looks these up by name anywhere below itself: each must be
// there exactly once (the backdrop "Root_GetTip" and the coin "Root_GetTips"
// are two objects).
TEST_F(ContentContractTest, WinPanelHasEachLookedUpNameOnceAndTheArrowOnItsBar) {
    GameObject* panel = instance("Panels/GameWinUIPanel");
    ASSERT_NE(panel, nullptr);
    // The count must be exactly 1. With none the lookup fails, and with two the result would
    // depend on which object the search meets first.
    for (const char* name :
         {"Root_LevelTips", "Root_GetTipsText", "Root_CoinMultiple", "Root_GetTips", "Root_GetTip", "Coinweiz"})
        EXPECT_EQ(countNamed(panel->transform(), name), 1) << "Panels/GameWinUIPanel: \"" << name << "\"";
    Transform* bar = panel->transform().find("Root_CoinMultiple");
    ASSERT_NE(bar, nullptr);
    // Child 0 of the bar is the arrow, so a bar without children cannot show a multiple.
    ASSERT_GT(bar->childCount(), 0) << "the multiplier bar has no arrow";
    // The width asked for below is 560: the 460 from -230 to 230, plus 50 beyond the arrow's last
    // stop at either end.
    auto* rect = bar->gameObject().getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The arrow stops at -230 .. 230; all of them must lie on the bar.
    EXPECT_GE(rect->sizeDelta().x, 460.0f + 2 * 50.0f);
    need(panel, "Root_GetTip/Root_GetTips", "Panels/GameWinUIPanel");
}

// The mode and pause panels find their buttons by name in the whole scene,
// so each name may be there only once.
TEST_F(ContentContractTest, ModeAndPausePanelsHoldEachSceneWideNameOnce) {
    // A local type that hides the template of the same name above for the length of this test. It
    // pairs a panel with the names its behaviour looks up.
    struct Named {
        const char* panel;
        std::vector<const char*> names;
    };
    for (const Named& n : {Named{"Panels/PatternUIPanel", {"Game_Sky", "Game_Pixel", "Game_Water", "But_Black"}},
                           Named{"Panels/PauseUIPanel", {"Btn_returnMain", "Btn_continueGame"}}}) {
        GameObject* panel = instance(n.panel);
        ASSERT_NE(panel, nullptr);
        // countNamed() leaves out the root, so the panel's own name is compared separately and
        // adds 1 if it matches.
        for (const char* name : n.names)
            EXPECT_EQ(countNamed(panel->transform(), name) + (panel->name() == name), 1) << n.panel << ": \"" << name << "\"";
    }
}

// The HUD's bar: a fill that grows from the bar's left end, and an empty life
// slot that does not look like a life.
TEST_F(ContentContractTest, HudFillGrowsFromTheLeftAndSlotsStartEmpty) {
    GameObject* hud = instance("Panels/GameUIPanel");
    ASSERT_NE(hud, nullptr);
    Transform* fill = partAt(hud->transform(), "Slider_progress/#0/#0");
    ASSERT_NE(fill, nullptr);
    auto* rect = needComponent<engine::RectTransform>(&fill->gameObject(), "RectTransform", "Panels/GameUIPanel");
    ASSERT_NE(rect, nullptr);
    // With the pivot at the left end, a change of width moves the right edge alone. With a pivot
    // of 0.5, growing from 100 to 200 would also push the left edge 50 further left.
    EXPECT_EQ(rect->pivot().x, 0.0f) << "the fill must grow from its left end";
    EXPECT_GT(rect->size().x, 0.0f);
    Transform* slots = hud->transform().find("Root_Reset");
    ASSERT_NE(slots, nullptr);
    // The exact number is asserted before child 0 is read, so the access below cannot miss.
    ASSERT_EQ(slots->childCount(), 5);
    auto images = catalog<Game_Image>("Game_Image");
    ASSERT_NE(images, nullptr);
    // Slot 0 stands for the five. Its picture must exist and must be none of the Sky ball icons,
    // or an unused slot would look like a remaining life.
    const auto empty = slots->child(0)->gameObject().getComponent<engine::Image>()->sprite();
    ASSERT_NE(empty, nullptr) << "slot 0 shows no empty-slot picture";
    for (const auto& icon : images->Game_ImageBalllist_Sky) EXPECT_NE(empty, icon);
}

TEST_F(ContentContractTest, FlyingCoinsPanelHasItsCoinPictures) {
    GameObject* panel = instance("Panels/CoinTweenUIPanel");
    // A panel that could not be made gives a null root without a second failure, and the ASSERT
    // then ends the test.
    GameObject* root = need(panel, "CoinRoot", "Panels/CoinTweenUIPanel");
    ASSERT_NE(root, nullptr);
    // Eight is a lower limit, so more coins may be added. The loop checks however many there are.
    EXPECT_GE(root->transform().childCount(), 8);
    for (Transform* coin : root->transform().children()) {
        auto* image = needComponent<engine::Image>(&coin->gameObject(), "Image", "Panels/CoinTweenUIPanel");
        if (image) {
            // The coins fly over other panels, so a coin that took the pointer would swallow a
            // press meant for a button beneath it.
            EXPECT_FALSE(image->raycastTarget()) << "a flying coin must not take the pointer";
        }
    }
}

} // namespace
