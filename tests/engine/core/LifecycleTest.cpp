#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void awake() override { journal.push_back(id + ".awake"); }
    void onEnable() override { journal.push_back(id + ".onEnable"); }
    void start() override { journal.push_back(id + ".start"); }
    void update() override { journal.push_back(id + ".update"); }
    void lateUpdate() override { journal.push_back(id + ".lateUpdate"); }
    void fixedUpdate() override { journal.push_back(id + ".fixedUpdate"); }
    void onDisable() override { journal.push_back(id + ".onDisable"); }
    void onDestroy() override { journal.push_back(id + ".onDestroy"); }
};

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAttachAndStartBeforeFirstUpdate) {
    GameObject* go = engine.scene().createGameObject("a");
    go->addComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    journal.clear();
    engine.runFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void update() override {
            if (!spawned) gameObject().addComponent<Recorder>("late");
            spawned = true;
        }
        bool spawned = false;
    };
    engine.scene().createGameObject("s")->addComponent<Spawner>();
    engine.runFrame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    journal.clear();
    engine.runFrame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.start", "late.fixedUpdate", "late.update", "late.lateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = engine.scene().createGameObject("a");
    go->setActive(false);
    go->addComponent<Recorder>("a");
    engine.runFrame(0.02f);
    EXPECT_TRUE(journal.empty());
    go->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredChildrenFirstAndRefsGoNull) {
    GameObject* parent = engine.scene().createGameObject("p");
    GameObject* child = engine.scene().createGameObject("c", &parent->transform());
    Ref<Recorder> parentRec = parent->addComponent<Recorder>("p");
    Ref<GameObject> childRef = child;
    child->addComponent<Recorder>("c");
    journal.clear();

    engine.scene().destroy(parent);
    EXPECT_TRUE(parentRec);            // still there until the frame ends
    EXPECT_TRUE(parent->isDestroying());
    EXPECT_EQ(engine.scene().find("p"), nullptr);
    engine.runFrame(0.01f);
    // No update for the dying; children are torn down first.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.onDisable", "c.onDestroy", "p.onDisable", "p.onDestroy"}));
    EXPECT_FALSE(parentRec);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.scene().objects().size(), 0u);
}

// A level's worth of objects leaves the scene in the frame it is destroyed
// (hooks run, handles read null, finds miss it); its memory is freed over the
// next frames, and at once when the scene is cleared.
TEST_F(LifecycleTest, ADestroyedTreeIsGoneInItsFrameAndFreedOverTheNextOnes) {
    struct Freed : Component {
        std::shared_ptr<int> count;
        ~Freed() override { ++*count; }
    };
    constexpr int kChildren = 100;
    auto freed = std::make_shared<int>(0);
    auto makeTree = [&](const std::string& name) {
        GameObject* root = engine.scene().createGameObject(name);
        for (int i = 0; i < kChildren; ++i) {
            GameObject* child = engine.scene().createGameObject(name + std::to_string(i), &root->transform());
            child->addComponent<Freed>()->count = freed;
        }
        return root;
    };
    GameObject* level = makeTree("level");
    Ref<GameObject> rootRef = level;
    Ref<Freed> lastRef = engine.scene().find("level99")->getComponent<Freed>();
    level->addComponent<Recorder>("level");
    journal.clear();

    engine.scene().destroy(level);
    engine.runFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"level.onDisable", "level.onDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(lastRef);
    EXPECT_EQ(engine.scene().find("level99"), nullptr);
    EXPECT_TRUE(engine.scene().findObjectsOfType<Freed>(true).empty());
    EXPECT_TRUE(engine.scene().objects().empty());
    for (int frame = 0; frame < 10 && *freed < kChildren; ++frame) engine.runFrame(0.02f);
    EXPECT_EQ(*freed, kChildren);

    engine.scene().destroy(makeTree("next"));
    engine.runFrame(0.02f);
    engine.scene().clear();
    EXPECT_EQ(*freed, 2 * kChildren);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoUpdatesAndAreNotFound) {
    GameObject* go = engine.scene().createGameObject("hidden");
    go->addComponent<Recorder>("h");
    go->setActive(false);
    journal.clear();
    engine.runFrame(0.02f);
    EXPECT_EQ(journal, std::vector<std::string>{});
    EXPECT_EQ(engine.scene().find("hidden"), nullptr);
    EXPECT_EQ(engine.scene().findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.scene().findObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, DestroyFromOnDestroyIsFlushedInTheSameFrame) {
    struct Chain : Component {
        GameObject* next = nullptr;
        void onDestroy() override { scene().destroy(next); }
    };
    GameObject* a = engine.scene().createGameObject("a");
    GameObject* b = engine.scene().createGameObject("b");
    a->addComponent<Chain>()->next = b;
    engine.scene().destroy(a);
    engine.runFrame(0.01f);
    EXPECT_EQ(engine.scene().objects().size(), 0u);
}

// Components that leave some frame hooks empty: each pass visits only the
// ones it has a hook of (or has yet to start), and must keep attach order.
struct Step : Component {
    std::string id;
    // Runs after the entry for each hook, with the hook's name.
    std::function<void(const std::string&)> then;
    void note(const std::string& hook) {
        journal.push_back(id + "." + hook);
        if (then) then(hook);
    }
    void start() override { note("start"); }
    void onDestroy() override { note("onDestroy"); }
};
struct StartsOnly : Step {};
struct Fixes : Step {
    void fixedUpdate() override { note("fixedUpdate"); }
};
struct Updates : Step {
    void update() override { note("update"); }
};
struct Lates : Step {
    void lateUpdate() override { note("lateUpdate"); }
};
struct EveryHook : Step {
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
};
struct UpdatesFromBase : Updates {};
struct UpdatesUnseen : Step {
protected:
    void update() override { note("update"); }
};

template <class T> T* addStep(Scene& scene, const std::string& id) {
    T* step = scene.createGameObject(id)->addComponent<T>();
    step->id = id;
    return step;
}

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, FramePassesRunEachHookInAttachOrderAndStartWhatTheyReach) {
    Scene& scene = engine.scene();
    addStep<EveryHook>(scene, "all");
    addStep<StartsOnly>(scene, "start");
    addStep<Updates>(scene, "upd");
    addStep<Lates>(scene, "late");
    addStep<Fixes>(scene, "fix");
    addStep<UpdatesFromBase>(scene, "base");
    addStep<UpdatesUnseen>(scene, "unseen");
    struct Frame {
        const char* what;
        float seconds;
        Journal expected;
    };
    // 0.01 s frames take no fixed step (every other one does), so the update
    // pass starts what the first frame reaches.
    const Frame frames[] = {
        {"first frame, no fixed step", 0.01f,
         {"all.start", "all.update", "start.start", "upd.start", "upd.update", "late.start", "fix.start",
          "base.start", "base.update", "unseen.start", "unseen.update", "all.lateUpdate", "late.lateUpdate"}},
        {"second frame, one fixed step", 0.01f,
         {"all.fixedUpdate", "fix.fixedUpdate", "all.update", "upd.update", "base.update", "unseen.update",
          "all.lateUpdate", "late.lateUpdate"}},
        {"third frame, none", 0.01f,
         {"all.update", "upd.update", "base.update", "unseen.update", "all.lateUpdate", "late.lateUpdate"}},
    };
    for (const Frame& frame : frames) {
        journal.clear();
        engine.runFrame(frame.seconds);
        EXPECT_EQ(journal, frame.expected) << frame.what;
    }
}

// What a hook does to others in the middle of a pass: a component attached
// waits for the next pass, one destroyed or disabled is skipped from then
// on, one enabled again comes back at its old place without a second start.
TEST_F(LifecycleTest, FramePassesFollowAttachDestroyAndEnableMidPass) {
    Scene& scene = engine.scene();
    auto* first = addStep<Updates>(scene, "a");
    auto* idle = addStep<StartsOnly>(scene, "idle");
    auto* b = addStep<EveryHook>(scene, "b");
    auto* c = addStep<Lates>(scene, "c");
    addStep<Fixes>(scene, "d");
    idle->setEnabled(false); // not started while disabled
    std::function<void()> inA; // what a does in its update, case by case
    first->then = [&inA](const std::string& hook) {
        if (hook == "update" && inA) inA();
    };
    engine.runFrame(0.02f);

    struct Case {
        const char* what;
        std::function<void()> inA;
        Journal expected; // the next 0.02 s frame (one fixed step)
    };
    Step* added = nullptr;
    const Case cases[] = {
        {"b disabled in a's update, c destroyed",
         [&] {
             b->setEnabled(false);
             scene.destroy(c);
         },
         {"b.fixedUpdate", "d.fixedUpdate", "a.update", "c.onDestroy"}},
        {"b and idle enabled in a's update: idle, after a, starts in this pass",
         [&] {
             b->setEnabled(true);
             idle->setEnabled(true);
         },
         {"d.fixedUpdate", "a.update", "idle.start", "b.update", "b.lateUpdate"}},
        {"started once", nullptr, {"b.fixedUpdate", "d.fixedUpdate", "a.update", "b.update", "b.lateUpdate"}},
        {"two attached in a's update wait for the next frame",
         [&] {
             if (added) return;
             added = addStep<EveryHook>(scene, "new");
             addStep<StartsOnly>(scene, "quiet");
         },
         {"b.fixedUpdate", "d.fixedUpdate", "a.update", "b.update", "b.lateUpdate"}},
        {"the attached ones run after the rest",
         nullptr,
         {"b.fixedUpdate", "d.fixedUpdate", "new.start", "new.fixedUpdate", "quiet.start", "a.update", "b.update",
          "new.update", "b.lateUpdate", "new.lateUpdate"}},
        {"a destroys itself and b's object",
         [&] {
             scene.destroy(first);
             scene.destroy(&b->gameObject());
         },
         {"b.fixedUpdate", "d.fixedUpdate", "new.fixedUpdate", "a.update", "new.update", "new.lateUpdate",
          "a.onDestroy", "b.onDestroy"}},
        {"after they are freed", nullptr, {"d.fixedUpdate", "new.fixedUpdate", "new.update", "new.lateUpdate"}},
    };
    for (const Case& step : cases) {
        inA = step.inA;
        journal.clear();
        engine.runFrame(0.02f);
        EXPECT_EQ(journal, step.expected) << step.what;
    }
}

// activeInHierarchy is remembered between questions; every change of an
// object's own flag or of a parent anywhere above must show in the answer.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsActivationAndReparenting) {
    Scene& scene = engine.scene();
    GameObject* off = scene.createGameObject("off");
    off->setActive(false);
    GameObject* top = scene.createGameObject("top");
    GameObject* mid = scene.createGameObject("mid", &top->transform());
    GameObject* leaf = scene.createGameObject("leaf", &mid->transform());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool top, mid, leaf;
    };
    const Case cases[] = {
        {"all active", [] {}, true, true, true},
        {"top off", [&] { top->setActive(false); }, false, false, false},
        {"top on again", [&] { top->setActive(true); }, true, true, true},
        {"mid moved under an inactive object", [&] { mid->transform().setParent(&off->transform()); }, true, false,
         false},
        {"that object switched on", [&] { off->setActive(true); }, true, true, true},
        {"and off again", [&] { off->setActive(false); }, true, false, false},
        {"leaf moved to the top level", [&] { leaf->transform().setParent(nullptr); }, true, false, true},
        {"leaf switched off by itself", [&] { leaf->setActive(false); }, true, false, false},
        {"mid back under top, leaf on under mid",
         [&] {
             mid->transform().setParent(&top->transform());
             leaf->setActive(true);
             leaf->transform().setParent(&mid->transform());
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(top->activeInHierarchy(), c.top) << c.what;
        EXPECT_EQ(mid->activeInHierarchy(), c.mid) << c.what;
        EXPECT_EQ(leaf->activeInHierarchy(), c.leaf) << c.what;
    }
}

TEST(FixedStepTest, StepCountsForFrameTimes) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    struct Case {
        float frame;
        int frames;
        int expectedSteps;
    };
    // 0.5 s frames are cut to the 1/3 s maximum: 16 steps each plus carry.
    for (Case c : {Case{0.016f, 10, 8}, Case{0.05f, 4, 10}, Case{0.5f, 1, 16}, Case{0.5f, 3, 50}}) {
        Engine engine;
        auto* counter = engine.scene().createGameObject("c")->addComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) engine.runFrame(c.frame);
        EXPECT_EQ(counter->steps, c.expectedSteps) << "frame " << c.frame << " x" << c.frames;
    }
}

TEST(FixedStepTest, TimeScaleZeroStopsFixedSteps) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    Engine engine;
    auto* counter = engine.scene().createGameObject("c")->addComponent<Counter>();
    engine.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) engine.runFrame(0.05f);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_EQ(engine.time().time, 0.0);
    EXPECT_GT(engine.time().realtimeSinceStartup, 0.49);
}


struct Base : Component {};
struct Derived : Base {};
// A second base ahead of Component, so that a Hearing* is not the
// Component's own address.
struct Hearing {
    virtual ~Hearing() = default;
    int heard = 0;
};
struct Listener : Hearing, Base {};

// The lookups by type remember their answer between frames; every attach
// and every flushed destruction must show in the next answer.
TEST_F(LifecycleTest, LookupsByTypeFollowAttachesAndDestructionsAndFindSubclasses) {
    Scene& scene = engine.scene();
    EXPECT_TRUE(scene.findObjectsOfType<Base>().empty());

    GameObject* a = scene.createGameObject("a");
    Base* base = a->addComponent<Base>();
    EXPECT_EQ(scene.findObjectsOfType<Base>(), std::vector<Base*>{base});
    EXPECT_TRUE(scene.findObjectsOfType<Derived>().empty());

    Derived* derived = scene.createGameObject("b")->addComponent<Derived>();
    EXPECT_EQ(scene.findObjectsOfType<Base>(), (std::vector<Base*>{base, derived}));
    EXPECT_EQ(scene.findObjectOfType<Derived>(), derived);

    // Gone from the answer as soon as its destruction is asked for, and
    // still gone once it is freed.
    scene.destroy(a);
    EXPECT_EQ(scene.findObjectsOfType<Base>(), std::vector<Base*>{derived});
    engine.runFrame(0.02f);
    EXPECT_EQ(scene.findObjectsOfType<Base>(), std::vector<Base*>{derived});

    Base* again = scene.createGameObject("c")->addComponent<Base>();
    EXPECT_EQ(scene.findObjectsOfType<Base>(), (std::vector<Base*>{derived, again}));
    derived->gameObject().setActive(false);
    EXPECT_EQ(scene.findObjectsOfType<Base>(), std::vector<Base*>{again});
    EXPECT_EQ(scene.findObjectsOfType<Base>(true), (std::vector<Base*>{derived, again}));

    // A type that is not a Component: the answer is the object as that type.
    EXPECT_TRUE(scene.findObjectsOfType<Hearing>().empty());
    Listener* listener = scene.createGameObject("d")->addComponent<Listener>();
    ASSERT_EQ(scene.findObjectsOfType<Hearing>(), std::vector<Hearing*>{listener});
    scene.findObjectOfType<Hearing>()->heard = 1;
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(scene.findObjectsOfType<Base>(), (std::vector<Base*>{again, listener}));

    // A type first asked for after Bases were attached: the next Base joins
    // its list too.
    EXPECT_EQ(scene.findObjectsOfType<Component>(true).back(), listener);
    Base* last = scene.createGameObject("e")->addComponent<Base>();
    EXPECT_EQ(scene.findObjectsOfType<Component>(true).back(), last);
}

// The components an object gives by type are remembered between look-ups;
// what is attached, asked to go and freed must show in the next answer.
TEST_F(LifecycleTest, ComponentLookupsFollowAttachesAndDestructionsAndFindBases) {
    struct SeesItself : Base {
        Base* seen = nullptr;
        void awake() override { seen = gameObject().getComponents<Base>().back(); }
    };
    Scene& scene = engine.scene();
    GameObject* go = scene.createGameObject("a");
    EXPECT_EQ(go->getComponent<Base>(), nullptr);
    EXPECT_EQ(go->getComponent<Hearing>(), nullptr);

    Derived* derived = go->addComponent<Derived>();
    EXPECT_EQ(go->getComponent<Base>(), derived);
    EXPECT_EQ(go->getComponent<Derived>(), derived);
    EXPECT_EQ(go->getComponent<Listener>(), nullptr);

    // Asked for (Base) before it came, and found by itself in its awake.
    auto* sees = go->addComponent<SeesItself>();
    EXPECT_EQ(sees->seen, sees);
    Listener* listener = go->addComponent<Listener>();
    EXPECT_EQ(go->getComponents<Base>(), (std::vector<Base*>{derived, sees, listener}));
    Hearing* hearing = go->getComponent<Hearing>();
    ASSERT_EQ(hearing, listener);
    hearing->heard = 2;
    EXPECT_EQ(listener->heard, 2);
    int visited = 0;
    go->forEachComponent<Base>([&](Base*) { ++visited; });
    EXPECT_EQ(visited, 3);

    // Left out from the request on, and still out once freed.
    scene.destroy(derived);
    EXPECT_EQ(go->getComponent<Base>(), sees);
    EXPECT_EQ(go->getComponent<Derived>(), nullptr);
    engine.runFrame(0.02f);
    EXPECT_EQ(go->getComponents<Base>(), (std::vector<Base*>{sees, listener}));
    scene.destroy(listener);
    engine.runFrame(0.02f);
    EXPECT_EQ(go->getComponent<Hearing>(), nullptr);
    EXPECT_EQ(go->getComponents<Base>(), std::vector<Base*>{sees});

    auto* late = go->addComponent<SeesItself>();
    EXPECT_EQ(late->seen, late);
    EXPECT_EQ(go->getComponents<Base>(), (std::vector<Base*>{sees, late}));
}

} // namespace
