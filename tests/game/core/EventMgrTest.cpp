/*
 * Registers pairs of receiver and method on the event bus, emits events and compares the journal
 * the receivers write with the expected calls. Plain listeners cover order, duplicates, removal
 * and handler identity. Meddler changes the bus from inside a handler, which shows that a running
 * emit keeps to the handlers registered when it began. The last tests cover a handler that throws
 * and a component destroyed while still registered.
 */
#include "core/EventMgr.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// A plain receiver that writes "<id>.<method>:<event>" for every call.
struct Listener {
    // Only the address of the journal is kept, so the journal must outlive the listener.
    Listener(std::string id, Journal& journal) : id(std::move(id)), journal(&journal) {}
    void OnA(const std::string& event_name, const EventData&) { journal->push_back(id + ".A:" + event_name); }
    void OnB(const std::string& event_name, const EventData&) { journal->push_back(id + ".B:" + event_name); }
    std::string id;
    Journal* journal;
};

class EventMgrTest : public testing::Test {
protected:
    engine::Engine engine;
    // Many tests leave handlers registered that point at their own listeners, so the expected
    // journals hold only if the bus starts each test empty.
    EventMgr& bus = EventMgr::Instance();
    // Declared before the listeners, which take its address.
    Journal journal;
    Listener a{"a", journal}, b{"b", journal}, c{"c", journal};
};

TEST_F(EventMgrTest, HandlersRunInRegistrationOrderWithTheEventName) {
    bus.AddListener("gameWin", {&b, &Listener::OnA});
    bus.AddListener("gameWin", {&a, &Listener::OnB});
    bus.AddListener("ballDie", {&c, &Listener::OnA});
    bus.AddListener("gameWin", {&c, &Listener::OnA});

    bus.Emit("gameWin");
    // Registered as b, a, c, so neither sorting by name nor by method would give this order; the
    // ballDie handler registered in between stays silent.
    EXPECT_EQ(journal, (Journal{"b.A:gameWin", "a.B:gameWin", "c.A:gameWin"}));
}

TEST_F(EventMgrTest, EmittingANameNobodyHearsDoesNothing) {
    bus.AddListener("gameWin", {&a, &Listener::OnA});
    bus.Emit("gamewin"); // names are compared exactly
    bus.Emit("updateBanner", 3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(bus.HasEvent("updateBanner"));
}

TEST_F(EventMgrTest, HandlerAddedTwiceIsCalledTwiceAndMustBeRemovedTwice) {
    bus.AddListener("ballDie", {&a, &Listener::OnA});
    bus.AddListener("ballDie", {&a, &Listener::OnA});
    bus.Emit("ballDie");
    EXPECT_EQ(journal.size(), 2u);

    bus.RemoveListener("ballDie", {&a, &Listener::OnA});
    journal.clear();
    bus.Emit("ballDie");
    EXPECT_EQ(journal, (Journal{"a.A:ballDie"}));

    bus.RemoveListener("ballDie", {&a, &Listener::OnA});
    // An event counts as present only while it has a handler, so removing the last one makes the
    // name disappear.
    EXPECT_FALSE(bus.HasEvent("ballDie"));
    journal.clear();
    bus.Emit("ballDie");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventMgrTest, RemovalTakesTheLastOccurrence) {
    bus.AddListener("gameWin", {&a, &Listener::OnA});
    bus.AddListener("gameWin", {&b, &Listener::OnA});
    bus.AddListener("gameWin", {&a, &Listener::OnA});

    // From a, b, a the last entry goes and a, b remains; taking the first match would leave b, a.
    bus.RemoveListener("gameWin", {&a, &Listener::OnA});
    bus.Emit("gameWin");
    EXPECT_EQ(journal, (Journal{"a.A:gameWin", "b.A:gameWin"}));
}

TEST_F(EventMgrTest, HandlerIdentityIsReceiverAndMethod) {
    bus.AddListener("gameWin", {&a, &Listener::OnA});
    // Not the registered pair: same method on another receiver, another
    // method on the same receiver, the right pair under another name.
    bus.RemoveListener("gameWin", {&b, &Listener::OnA});
    bus.RemoveListener("gameWin", {&a, &Listener::OnB});
    bus.RemoveListener("ballDie", {&a, &Listener::OnA});
    bus.Emit("gameWin");
    EXPECT_EQ(journal, (Journal{"a.A:gameWin"}));

    // A handler built afresh matches the registered one, since equality rests on receiver and
    // method and not on the handler object itself.
    bus.RemoveListener("gameWin", event_handler(&a, &Listener::OnA));
    EXPECT_FALSE(bus.HasEvent("gameWin"));
}

TEST_F(EventMgrTest, PayloadsArriveAsSent) {
    // One payload of each kind, the first of them empty, to show that kind and value both survive
    // the trip.
    const std::vector<EventData> payloads{EventData{},
                                          EventData{7},
                                          EventData{0.25f},
                                          EventData{engine::Vec2(0.5f, -1.0f)},
                                          EventData{engine::Vec3(1.5f, 2.0f, -3.0f)},
                                          EventData{"value_OpenBall"}};
    struct Recorder {
        void On(const std::string&, const EventData& udata) { got.push_back(udata); }
        std::vector<EventData> got;
    } recorder;
    bus.AddListener("updateBall", {&recorder, &Recorder::On});
    for (const EventData& p : payloads) bus.Emit("updateBall", p);
    EXPECT_EQ(recorder.got, payloads);
}

// Changes the bus from inside a handler.
struct Meddler {
    // Tests fill these fields by position, so the order matters, and they supply both handlers
    // even where only one is used.
    EventMgr* bus;
    Journal* journal;
    event_handler victim;
    event_handler newcomer;
    void RemoveVictim(const std::string&, const EventData&) {
        // Written before the bus is touched, so the journal shows that the change came before any
        // later handler ran.
        journal->push_back("meddler");
        bus->RemoveListener("gameWin", victim);
    }
    void AddNewcomer(const std::string&, const EventData&) {
        journal->push_back("meddler");
        bus->AddListener("gameWin", newcomer);
    }
    void ClearAll(const std::string&, const EventData&) {
        journal->push_back("meddler");
        bus->Clear_Event_handler();
    }
};

TEST_F(EventMgrTest, HandlerRemovedDuringAnEmitIsStillCalledOnThatEmitOnly) {
    Meddler m{&bus, &journal, {&b, &Listener::OnA}, {&c, &Listener::OnA}};
    bus.AddListener("gameWin", {&m, &Meddler::RemoveVictim});
    bus.AddListener("gameWin", {&b, &Listener::OnA});

    bus.Emit("gameWin");
    // The victim is removed before its turn comes, yet it is still called in this round.
    EXPECT_EQ(journal, (Journal{"meddler", "b.A:gameWin"}));
    journal.clear();
    bus.Emit("gameWin");
    // The meddler asks again to remove a handler that is already gone, which has no effect.
    EXPECT_EQ(journal, (Journal{"meddler"}));
}

TEST_F(EventMgrTest, HandlerAddedDuringAnEmitIsCalledFromTheNextEmit) {
    Meddler m{&bus, &journal, {&b, &Listener::OnA}, {&c, &Listener::OnA}};
    bus.AddListener("gameWin", {&m, &Meddler::AddNewcomer});

    bus.Emit("gameWin");
    EXPECT_EQ(journal, (Journal{"meddler"}));
    journal.clear();
    bus.Emit("gameWin");
    // This emit registers the newcomer a second time, but it is heard once, because the new entry
    // counts only from the following emit.
    EXPECT_EQ(journal, (Journal{"meddler", "c.A:gameWin"}));
}

TEST_F(EventMgrTest, ClearingDuringAnEmitFinishesTheChainThenLeavesNothing) {
    Meddler m{&bus, &journal, {&b, &Listener::OnA}, {&c, &Listener::OnA}};
    bus.AddListener("gameWin", {&m, &Meddler::ClearAll});
    bus.AddListener("gameWin", {&a, &Listener::OnA});
    bus.AddListener("ballDie", {&a, &Listener::OnA});

    bus.Emit("gameWin");
    // The second handler still runs after the clearing, which also empties events other than the
    // one being sent.
    EXPECT_EQ(journal, (Journal{"meddler", "a.A:gameWin"}));
    EXPECT_FALSE(bus.HasEvent("gameWin"));
    EXPECT_FALSE(bus.HasEvent("ballDie"));
}

TEST_F(EventMgrTest, AFailingHandlerStopsTheChainAndReachesTheSender) {
    struct Failing {
        void On(const std::string&, const EventData&) { throw std::runtime_error("broken handler"); }
    } failing;
    bus.AddListener("gameWin", {&a, &Listener::OnA});
    bus.AddListener("gameWin", {&failing, &Failing::On});
    bus.AddListener("gameWin", {&b, &Listener::OnA});

    // The bus lets the exception through to the caller: a has already run, and b, registered after
    // the failing handler, is not reached.
    EXPECT_THROW(bus.Emit("gameWin"), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"a.A:gameWin"}));
}

// A component that registers and, carelessly, never removes its handler.
class ForgetfulReceiver : public engine::Component {
public:
    void OnWin(const std::string&, const EventData&) { ++*calls; }
    // Points at a counter in the test, which can still be read once the component is gone. It must
    // be set before the first emit, as the handler does not check it.
    int* calls = nullptr;
};

TEST_F(EventMgrTest, DestroyedComponentStopsHearingOnceItIsGone) {
    int calls = 0;
    auto* receiver = engine.scene().createGameObject("Receiver")->addComponent<ForgetfulReceiver>();
    receiver->calls = &calls;
    bus.AddListener("gameWin", {receiver, &ForgetfulReceiver::OnWin});

    engine::destroy(&receiver->gameObject());
    bus.Emit("gameWin"); // still there until the end of the frame
    EXPECT_EQ(calls, 1);

    // Finishing the frame completes the destruction. The handler was never removed by hand, so the
    // unchanged count shows that the bus itself passes over a receiver that is gone.
    engine.runFrame(0.02f);
    bus.Emit("gameWin");
    EXPECT_EQ(calls, 1);
}

} // namespace
