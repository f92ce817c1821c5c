/*
 * Checks that the singleton bases keep to one instance per type. The plain one is fetched from
 * many threads at once, while the component and scene variants go through the same typed tests on
 * an engine: made on demand, found when placed, refused when doubled, looked up again once
 * destroyed. Destruction takes effect at the end of a frame, so a test runs a frame before it
 * expects an object to be gone.
 */
#include "core/Singleton.h"
#include "core/EventMgr.h"
#include "core/SceneSingleton.h"
#include "core/SingletonComponent.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>
#include <vector>

namespace {

struct CountedRecord : Singleton<CountedRecord> {
    CountedRecord() { constructed.fetch_add(1); }
    // Atomic because a faulty base could run the constructor on several threads at once, and the
    // count must still be right then.
    static inline std::atomic<int> constructed{0};
};

TEST(SingletonTest, ConcurrentFirstFetchesMakeOneInstance) {
    constexpr int kThreads = 16;
    // Holds each thread until all 16 have arrived, so that their first fetches overlap as closely
    // as possible.
    std::latch go(kThreads);
    std::vector<CountedRecord*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            go.arrive_and_wait();
            // Each thread writes its own slot of a vector sized beforehand, so no lock is needed.
            // The slots are read only after the joins.
            seen[i] = &CountedRecord::Instance();
        });
    for (auto& t : threads) t.join();

    EXPECT_EQ(CountedRecord::constructed.load(), 1);
    EXPECT_EQ(std::set<CountedRecord*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(&CountedRecord::Instance(), seen[0]);
}

// One probe per base; counts how often its own creation step ran.
class ProbeComponentSingleton : public SingletonComponent<ProbeComponentSingleton> {
public:
    int setups = 0;

protected:
    void singletonAwake() override { ++setups; }
};

class ProbeSceneSingleton : public SceneSingleton<ProbeSceneSingleton> {
public:
    int setups = 0;

protected:
    void singletonAwake() override { ++setups; }
};

template <class T> class ComponentSingletonTest : public testing::Test {
protected:
    engine::Engine engine;
};

using SingletonBases = testing::Types<ProbeComponentSingleton, ProbeSceneSingleton>;
TYPED_TEST_SUITE(ComponentSingletonTest, SingletonBases);

TYPED_TEST(ComponentSingletonTest, FetchWithNoneMakesANamedObjectFlaggedNotSaved) {
    TypeParam& made = TypeParam::Instance();

    EXPECT_EQ(made.gameObject().name(), engine::shortTypeName<TypeParam>());
    EXPECT_TRUE(made.dontSave());
    EXPECT_EQ(made.setups, 1); // ready when the fetch returns
    EXPECT_EQ(&TypeParam::Instance(), &made);
    EXPECT_EQ(this->engine.scene().template findObjectsOfType<TypeParam>().size(), 1u);
}

TYPED_TEST(ComponentSingletonTest, FetchFindsTheOnePlacedInTheScene) {
    auto* placed = this->engine.scene().createGameObject("Managers")->template addComponent<TypeParam>();

    EXPECT_EQ(&TypeParam::Instance(), placed);
    EXPECT_FALSE(placed->dontSave());
    // An object with the type's name would mean that the fetch had made one of its own beside the
    // placed one.
    EXPECT_EQ(this->engine.scene().find(engine::shortTypeName<TypeParam>()), nullptr);
}

TYPED_TEST(ComponentSingletonTest, SecondComponentDestroysItsOwnWholeObject) {
    auto& scene = this->engine.scene();
    auto* first = scene.createGameObject("First")->template addComponent<TypeParam>();
    engine::GameObject* secondObject = scene.createGameObject("Second");
    // The child shows that the refused component takes its object's whole hierarchy along.
    engine::GameObject* secondChild = scene.createGameObject("SecondChild", &secondObject->transform());
    secondObject->template addComponent<TypeParam>();
    // A Ref turns false once its object is destroyed, whereas the raw pointers would dangle after
    // the frame.
    engine::Ref<engine::GameObject> secondRef(secondObject), childRef(secondChild);

    EXPECT_EQ(&TypeParam::Instance(), first);
    this->engine.runFrame(0.02f);

    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(childRef);

    // The duplicate's removal leaves the first registered: a third one, made
    // before anything fetches again, is refused too.
    engine::Ref<engine::GameObject> thirdRef(scene.createGameObject("Third"));
    thirdRef->template addComponent<TypeParam>();
    this->engine.runFrame(0.02f);
    EXPECT_FALSE(thirdRef);
    EXPECT_EQ(scene.template findObjectsOfType<TypeParam>().size(), 1u);
    EXPECT_EQ(&TypeParam::Instance(), first);
    // The two refused components must not have run the creation step on the first one again.
    EXPECT_EQ(first->setups, 1);
}

TYPED_TEST(ComponentSingletonTest, FetchAfterDestructionLooksUpAgain) {
    TypeParam& old = TypeParam::Instance();
    engine::Ref<TypeParam> oldRef(&old);
    engine::destroy(&old.gameObject());
    // Destruction waits for the end of the frame; until then it still answers.
    EXPECT_EQ(&TypeParam::Instance(), &old);
    this->engine.runFrame(0.02f);
    ASSERT_FALSE(oldRef);

    // Placed before the next fetch, so that fetch has to find this component and must neither
    // return the old one nor make another.
    auto* placed = this->engine.scene().createGameObject("Later")->template addComponent<TypeParam>();
    EXPECT_EQ(&TypeParam::Instance(), placed);
    EXPECT_EQ(placed->setups, 1);
}

TEST(EventMgrSingletonTest, FirstFetchMakesTheEventMgrObject) {
    engine::Engine engine;
    EventMgr& bus = EventMgr::Instance();
    EXPECT_EQ(engine.scene().find("EventMgr"), &bus.gameObject());
    EXPECT_EQ(&EventMgr::Instance(), &bus);
}

} // namespace
