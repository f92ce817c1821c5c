/*
 * Compares a template copy that was prepared ahead, in slices, with one made in a single call, and
 * requires that the scene shows no difference. SetUp writes small templates to a temporary folder,
 * and playCourse runs the same short scene with either kind of copy. Components append their hook
 * calls to one shared list, and describe turns that list, the objects and the colliders into a
 * text. Two such texts must be equal. Two further tests look at a prepared copy before it is taken
 * in and at one that is dropped unused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Shared by the HookLog components of every engine in these tests, so it has to be emptied before
// each run whose hooks are to be judged.
std::vector<std::string> hooks;

// Writes its hooks, and what its reference points at when it wakes.
struct HookLog : Component {
    std::string label;
    GameObject* peer = nullptr;
    // The peer's name goes into the log at this moment, which shows that the reference was already
    // resolved when awake ran.
    void awake() override { hooks.push_back(label + ".awake" + (peer ? " peer=" + peer->name() : "")); }
    void onEnable() override { hooks.push_back(label + ".onEnable"); }
    void start() override { hooks.push_back(label + ".start"); }
    void update() override {
        // One update per component is enough to place it in the order; later frames add nothing to
        // the log.
        if (!updated) hooks.push_back(label + ".update");
        updated = true;
    }
    void onDisable() override { hooks.push_back(label + ".onDisable"); }
    void onDestroy() override { hooks.push_back(label + ".onDestroy"); }
    bool updated = false;
};

constexpr float kFrame = 1.0f / 60.0f;

// A course of a few pieces: an inactive branch, a disabled component, two
// copies of a nested template that refer to their own parts, colliders.
class PreparedInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        // The templates below name these component types, so they are registered before a test
        // loads one.
        registerEngineComponents(ComponentRegistry::instance());
        ComponentRegistry::instance()
            .add<HookLog>("HookLog")
            .field("label", &HookLog::label)
            .field("peer", &HookLog::peer);
        write("Obj/Post.json", R"({"components": [{"type": "HookLog", "fields": {"label": "post", "peer": "#Top"}},
                                                   {"type": "BoxCollider"}],
                                    "children": [{"name": "Top", "position": [0, 1, 0],
                                                  "components": [{"type": "HookLog", "fields": {"label": "top"}}]}]})");
        // Objects are held back in three ways here: Off is inactive above a child whose own flag
        // is on, Muted is active with a disabled component, and Post_2 is a whole nested piece
        // switched off.
        write("Obj/Course.json", R"({"name": "Course", "position": [0, 0, 4],
            "components": [{"type": "HookLog", "fields": {"label": "root", "peer": "#Floor"}}],
            "children": [
              {"name": "Floor", "position": [0, -1, 0],
               "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}},
                              {"type": "HookLog", "fields": {"label": "floor"}}]},
              {"name": "Off", "active": false, "components": [{"type": "HookLog", "fields": {"label": "off"}}],
               "children": [{"name": "Under", "components": [{"type": "HookLog", "fields": {"label": "under"}}]}]},
              {"name": "Muted", "position": [-4, 0, 0], "components": [{"type": "HookLog", "enabled": false, "fields": {"label": "muted"}},
                                               {"type": "SphereCollider"}]},
              {"template": "Obj/Post", "name": "Post_1", "position": [2, 0, 0]},
              {"template": "Obj/Post", "name": "Post_2", "position": [3, 0, 0], "active": false}
            ]})");
        Resources::setRoots({folder.path()});
        hooks.clear();
    }
    void write(const std::string& name, const std::string& text) {
        // An ofstream does not create folders, so Obj has to exist before the file is opened.
        std::filesystem::create_directories((folder.path() / name).parent_path());
        std::ofstream(folder.path() / name) << text;
    }
    TempDir folder;
};

// All that a component, the physics or a find can tell about the scene.
std::string describe(Scene& scene) {
    std::ostringstream out;
    for (const auto& go : scene.objects()) {
        const Transform& t = go->transform();
        const Vec3 p = t.position();
        out << go->name() << " under " << (t.parent() ? t.parent()->gameObject().name() : "-")
            << (go->activeSelf() ? "" : " inactive") << " at " << p.x << "," << p.y << "," << p.z << ":";
        // typeid on the dereferenced component gives its concrete class. The spelling depends on
        // the compiler, which does no harm as both texts come from the same program.
        for (const auto& c : go->components()) out << " " << typeid(*c).name() << (c->enabled() ? "" : "(off)");
        out << "\n";
    }
    // The argument true brings in inactive objects such as Post_2. Sorting by sequence makes the
    // list show the order of creation, whatever order the find returns.
    std::vector<Collider*> colliders = scene.findObjectsOfType<Collider>(true);
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->sequence() < b->sequence(); });
    out << "colliders by creation:";
    for (const Collider* c : colliders) out << " " << c->gameObject().name();
    out << "\nhooks:";
    for (const std::string& h : hooks) out << " " << h;
    return out.str();
}

// A collider made before and one made while the copy is prepared, then the
// course is put under a holder, and two frames run. parts: what is built
// per frame ahead of the instantiate (0: no prepared copy at all, a fresh
// one; -1: a prepared copy of which nothing was built beforehand).
std::string playCourse(int parts) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* holder = scene.createGameObject("Holder");
    holder->transform().setLocalPosition({0, 0, 1});
    scene.createGameObject("Before")->addComponent<BoxCollider>();
    auto course = Resources::load<const Template>("Obj/Course");
    std::unique_ptr<PreparedInstance> ahead;
    // With 0 the pointer stays null and the plain instantiate is used below. With -1 the prepared
    // copy exists but the build loop is skipped, so its instantiate has to do the whole building.
    if (parts != 0) ahead = std::make_unique<PreparedInstance>(course);
    // A frame runs between slices, so a half-built copy has to get through frames without showing
    // up. The number of these frames differs by case and is not part of the text compared.
    if (parts > 0)
        while (!ahead->build(static_cast<size_t>(parts))) engine.runFrame(kFrame);
    // Made after the prepared parts but before the copy enters the scene, so its collider has to
    // count as older than those of the course.
    scene.createGameObject("Between")->addComponent<BoxCollider>();
    engine.runFrame(kFrame);
    // Splits the log: a hook of the course that ran during preparation would stand before this
    // mark and make the texts differ.
    hooks.push_back("|instantiate|");
    // The course keeps its local position under the holder, so z is 1 + 4 = 5 and Post_1, at local
    // x 2, ends at 2,0,5.
    GameObject* root = ahead ? ahead->instantiate(&holder->transform()) : instantiate(course, &holder->transform());
    if (!root) return "no instance";
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    return describe(scene);
}

struct BuildCase {
    const char* name;
    int partsPerFrame;
};

class PreparedCopyTest : public PreparedInstanceTest, public testing::WithParamInterface<BuildCase> {};

TEST_P(PreparedCopyTest, LooksLikeAFreshCopyToComponentsPhysicsAndFinds) {
    const std::string fresh = playCourse(0);
    // The fresh copy did its work, so that the comparison means something.
    EXPECT_NE(fresh.find("Post_1 under Course(Clone) at 2,0,5"), std::string::npos) << fresh;
    // Between stands ahead of Floor, so a prepared copy must number its colliders when it enters
    // the scene, not when they are built.
    EXPECT_NE(fresh.find("colliders by creation: Before Between Floor Muted Post_1 Post_2"), std::string::npos)
        << fresh;
    // The root names Floor before Floor has woken, so the tree and its references are complete
    // before the first hook runs.
    EXPECT_NE(fresh.find("|instantiate| root.awake peer=Floor root.onEnable floor.awake"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("post.awake peer=Top"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("floor.start"), std::string::npos) << fresh;
    // Here the text must be missing: a component under an inactive object does not wake.
    EXPECT_EQ(fresh.find("off.awake"), std::string::npos) << fresh;

    // Without this the second text would also hold the hooks of the first run, and the comparison
    // would fail.
    hooks.clear();
    EXPECT_EQ(playCourse(GetParam().partsPerFrame), fresh);
}

// The cases range from a frame between single parts to no work ahead at all; 1000 is meant to
// cover the whole course in one call.
INSTANTIATE_TEST_SUITE_P(Slices, PreparedCopyTest,
                         testing::Values(BuildCase{"OnePartPerFrame", 1}, BuildCase{"SevenPartsPerFrame", 7},
                                         BuildCase{"AllAhead", 1000}, BuildCase{"NothingAhead", -1}),
                         [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

TEST_F(PreparedInstanceTest, APreparedCopyIsOutOfTheSceneUntilInstantiated) {
    Engine engine;
    Scene& scene = engine.scene();
    // Taken before the copy is prepared, so that the count can be shown not to move while its
    // components already exist.
    const size_t components = scene.componentCount();
    PreparedInstance ahead(Resources::load<const Template>("Obj/Course"));
    while (!ahead.build(3)) engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    EXPECT_TRUE(ahead.built());

    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(scene.find("Course(Clone)"), nullptr);
    EXPECT_EQ(scene.find("Floor"), nullptr);
    EXPECT_TRUE(scene.rootObjects().empty());
    EXPECT_TRUE(scene.findObjectsOfType<HookLog>(true).empty());
    EXPECT_TRUE(scene.findObjectsOfType<Collider>(true).empty());
    EXPECT_EQ(scene.componentCount(), components);
    // Floor lies at (0, -1, 4), straight below the start of the ray and within its 20 units. The
    // same ray finds nothing here and hits Floor once the copy is in the scene.
    EXPECT_FALSE(PhysicsWorld::current().raycast({0, 5, 4}, {0, -1, 0}, 20));

    GameObject* root = ahead.instantiate();
    ASSERT_NE(root, nullptr);
    engine.runFrame(kFrame);
    EXPECT_EQ(scene.find("Course(Clone)"), root);
    // The course holds 9 of these components; the find without true leaves out off, under, the
    // disabled muted and the two of Post_2, which makes 4.
    EXPECT_EQ(scene.findObjectsOfType<HookLog>().size(), 4u); // root, floor, post and top of Post_1
    auto hit = PhysicsWorld::current().raycast({0, 5, 4}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Floor");
    // Taken once.
    EXPECT_EQ(ahead.instantiate(), nullptr);
}

TEST_F(PreparedInstanceTest, ACopyNeverTakenInRunsNoHookWhenItGoes) {
    Engine engine;
    {
        PreparedInstance ahead(Resources::load<const Template>("Obj/Course"));
        // The copy is built but not instantiated, and the end of the block destroys it. Since its
        // components never woke, onDestroy must not run for them either.
        ahead.build(1000);
    }
    // Gives any work put off to the next frame a chance to run before the log is checked.
    engine.runFrame(kFrame);
    EXPECT_TRUE(hooks.empty());
    // A null template can be prepared as well; the instantiate then gives null, as the plain
    // function does.
    EXPECT_EQ(PreparedInstance(nullptr).instantiate(), nullptr);
}

} // namespace
