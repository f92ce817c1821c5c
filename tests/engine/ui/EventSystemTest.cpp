/*
 * Feeds mouse and touch input through a whole scene and checks which object hears which pointer
 * event, in what order and with what data. A raycast finds the topmost graphic under the pointer,
 * and an event goes to that object or to an ancestor that handles it. Points are written in canvas
 * units and turned into pixels by ui.screen, while drag offsets are added in pixels. The input
 * helpers also run a frame, so the effects can be checked right after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// Records every pointer event it hears, with the delta it came with.
struct PointerRecorder : Component,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IDragHandler,
                         IEndDragHandler {
    struct Event {
        std::string kind;
        Vec2 delta;
        Vec2 position;
        GameObject* under;
    };
    // Kept in order of arrival. The drag tests index into it: after "down" and "beginDrag", the
    // first "drag" is events[2].
    std::vector<Event> events;
    // The values are copied at the time of the call, so a later change to the event data does not
    // alter the record.
    void note(const char* kind, const PointerEventData& d) {
        events.push_back({kind, d.delta, d.position, d.pointerCurrentRaycast.get()});
    }
    // Reduces the record to its names, so that a test can compare a whole sequence at once and see
    // missing, extra and misplaced events alike.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.kind);
        return out;
    }
    void onPointerDown(const PointerEventData& d) override { note("down", d); }
    void onPointerUp(const PointerEventData& d) override { note("up", d); }
    void onPointerClick(const PointerEventData& d) override { note("click", d); }
    void onBeginDrag(const PointerEventData& d) override { note("beginDrag", d); }
    void onDrag(const PointerEventData& d) override { note("drag", d); }
    void onEndDrag(const PointerEventData& d) override { note("endDrag", d); }
};

// Hears only drags, like a joystick knob's parent.
struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<Vec2> deltas;
    // Counted rather than flagged, so that a drag begun or ended twice would show.
    int begins = 0, ends = 0;
    void onBeginDrag(const PointerEventData&) override { ++begins; }
    void onDrag(const PointerEventData& d) override { deltas.push_back(d.delta); }
    void onEndDrag(const PointerEventData&) override { ++ends; }
};

struct UpdateJournal : Component {
    // Must be set before the next frame runs, because update() uses it without a check. The vector
    // has to live as long as frames are run.
    std::vector<std::string>* journal = nullptr;
    void update() override { journal->push_back("update"); }
};

class EventSystemTest : public testing::Test {
protected:
    // The image gives the button an area for the raycast to hit and a graphic to tint. The tests
    // read targetGraphic() without ever setting it.
    Button* button(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
        Image* img = ui.image(name, parent, position, size);
        return img->gameObject().addComponent<Button>();
    }
    // googletest builds a new fixture for each test, so no element, listener or pointer state
    // carries over.
    UiTestScene ui;
};

TEST_F(EventSystemTest, ClickRunsEveryListenerOnceBeforeTheFramesUpdates) {
    Button* b = button("Btn_Set", {0, 0}, {300, 120});
    std::vector<std::string> journal;
    b->onClick.addListener([&] { journal.push_back("click A"); });
    b->onClick.addListener([&] { journal.push_back("click B"); });
    ui.engine.scene().createGameObject("watcher")->addComponent<UpdateJournal>()->journal = &journal;

    ui.mouseDown(ui.screen({10, 10}));
    // The frame of the press has already written its own "update". Clearing here leaves just the
    // frame of the release to compare.
    journal.clear();
    ui.mouseUp(ui.screen({10, 10}));
    // The listeners run in the order they were added, and both come before the component's update
    // in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"click A", "click B", "update"}));

    journal.clear();
    // A further frame at the same spot must not repeat the click.
    ui.mouseMove(ui.screen({10, 10}));
    EXPECT_EQ(journal, (std::vector<std::string>{"update"}));
}

TEST_F(EventSystemTest, ClickOnAButtonsLabelReachesTheButton) {
    Button* b = button("Btn_start", {0, 0}, {300, 120});
    Image* label = ui.image("Label", &b->gameObject(), {0, 0}, {200, 60});
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    ui.mouseDown(ui.screen({0, 0}));
    // Read while the button is still held. The raw press is the object that was hit, here the
    // label on top; the press is the ancestor that takes it, here the button.
    const PointerEventData* mouse = ui.events().pointer(PointerEventData::kMouse);
    EXPECT_EQ(mouse->rawPointerPress.get(), &label->gameObject());
    EXPECT_EQ(mouse->pointerPress.get(), &b->gameObject());
    ui.mouseUp(ui.screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresClicksAndShowsTheDisabledTint) {
    Button* b = button("Btn_VideoGet", {0, 0}, {300, 120});
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    b->setInteractable(false);
    ui.click(ui.screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().disabled);

    b->setInteractable(true);
    for (int i = 0; i < 10; ++i) ui.frame(); // the tint fades back over a tenth of a second
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().normal);
    ui.click(ui.screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupThatRefusesInteractionDisablesButtonsBelow) {
    GameObject* panel = ui.element("Panel", nullptr, {0, 0}, {800, 800});
    CanvasGroup* group = panel->addComponent<CanvasGroup>();
    Button* b = button("Btn", {0, 0}, {300, 120}, panel);
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    // The button's own flag is left alone. isInteractable() must still answer false, because it
    // takes the groups above the button into account.
    group->setInteractable(false);
    ui.click(ui.screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isInteractable());
}

TEST_F(EventSystemTest, PressedButtonShowsThePressedTintUntilReleased) {
    Button* b = button("Btn", {0, 0}, {300, 120});
    ui.mouseDown(ui.screen({0, 0}));
    // The fade has to be over before the check, since an exact comparison would fail on a colour
    // that is still blending.
    for (int i = 0; i < 10; ++i) ui.frame();
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().pressed);
    ui.mouseUp(ui.screen({0, 0}));
    for (int i = 0; i < 10; ++i) ui.frame();
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().normal);
}

TEST_F(EventSystemTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
    Button* left = button("Left", {-300, 0}, {200, 200});
    Button* right = button("Right", {300, 0}, {200, 200});
    int clicks = 0;
    left->onClick.addListener([&] { ++clicks; });
    right->onClick.addListener([&] { ++clicks; });
    // A click needs the press and the release on the same button. These two cover -400 to -200 and
    // 200 to 400 units, and the shared counter would show a click on either.
    ui.mouseDown(ui.screen({-300, 0}));
    ui.mouseUp(ui.screen({300, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, TouchTapClicksLikeTheMouse) {
    Button* b = button("Btn", {0, 0}, {300, 120});
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    ui.touch(ui.screen({0, 0}), TouchPhase::Began);
    ui.touch(ui.screen({0, 0}), TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    ui.touch(ui.screen({0, 0}), TouchPhase::Began);
    // A cancelled touch ends the press without a click, so the count stays at the 1 from the tap
    // before.
    ui.touch(ui.screen({0, 0}), TouchPhase::Canceled);
    EXPECT_EQ(clicks, 1) << "a cancelled touch is no click";
}

// The name is printed when a case fails, to tell which of the points gave the wrong answer.
struct OverCase {
    const char* name;
    Vec2 point; // canvas units
    bool over;
};

// The elements lie apart, so each point tests one reason for a hit or a miss and no neighbour can
// answer in its place.
TEST_F(EventSystemTest, PointerOverUiAnswer) {
    ui.image("Button", nullptr, {-200, 0}, {200, 200});
    ui.image("Label", nullptr, {200, 0}, {200, 200})->setRaycastTarget(false);
    ui.image("Hidden", nullptr, {0, 600}, {200, 200})->gameObject().setActive(false);
    GameObject* passThrough = ui.element("PassThrough", nullptr, {0, -600}, {400, 400});
    // The flag is set on the parent alone, yet it must also let the pointer through the image
    // below it.
    passThrough->addComponent<CanvasGroup>()->setBlocksRaycasts(false);
    ui.image("UnderGroup", passThrough, {0, 0}, {400, 400});

    const OverCase cases[] = {
        {"over a raycast target", {-200, 50}, true},
        {"over empty space", {0, 0}, false},
        {"over a graphic that is no raycast target", {200, 0}, false},
        {"over an inactive element", {0, 600}, false},
        {"over a group that lets the pointer through", {0, -600}, false},
    };
    for (const OverCase& c : cases) {
        // The move must come first, since isPointerOverGameObject() answers for the pointer's
        // present position. raycastAll() is given the point itself, and the two must agree.
        ui.mouseMove(ui.screen(c.point));
        EXPECT_EQ(ui.events().isPointerOverGameObject(), c.over) << c.name;
        EXPECT_EQ(!ui.events().raycastAll(ui.screen(c.point)).empty(), c.over) << c.name;
    }
}

TEST_F(EventSystemTest, FingerOverUiCountsAsPointerOverUi) {
    ui.image("Button", nullptr, {0, 0}, {200, 200});
    ui.touch(ui.screen({0, 0}), TouchPhase::Began);
    EXPECT_TRUE(ui.events().isPointerOverGameObject());
    // The finger is known by its id 0. The call without an id covers fingers as well as the mouse,
    // while asking for the mouse alone must not report the finger.
    EXPECT_TRUE(ui.events().isPointerOverGameObject(0));
    EXPECT_FALSE(ui.events().isPointerOverGameObject(PointerEventData::kMouse));
    // The image reaches 100 units up from the centre, so 500 is well outside it.
    ui.touch(ui.screen({0, 500}), TouchPhase::Moved);
    EXPECT_FALSE(ui.events().isPointerOverGameObject());
}

TEST_F(EventSystemTest, ElementOnTopBlocksTheOneBelowAndRaycastAllListsBoth) {
    Button* below = button("Below", {0, 0}, {400, 400});
    Button* above = button("Above", {50, 0}, {200, 200});
    int belowClicks = 0, aboveClicks = 0;
    below->onClick.addListener([&] { ++belowClicks; });
    above->onClick.addListener([&] { ++aboveClicks; });

    auto hits = ui.events().raycastAll(ui.screen({50, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &above->gameObject());
    EXPECT_EQ(hits[1].gameObject, &below->gameObject());
    // Hits are listed from front to back, and depth is the place in that list, with 0 on top. Of
    // two siblings the one created later lies in front.
    EXPECT_EQ(hits[0].depth, 0);
    EXPECT_EQ(hits[1].depth, 1);

    ui.click(ui.screen({50, 0}));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    ui.click(ui.screen({-150, 0})); // only the lower one is there
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(EventSystemTest, ChildIsOverItsParentAndHigherCanvasOverLower) {
    Image* parent = ui.image("Parent", nullptr, {0, 0}, {400, 400});
    Image* child = ui.image("Child", &parent->gameObject(), {0, 0}, {100, 100});
    // A second canvas made later but sorted below the first.
    GameObject* lowObject = ui.engine.scene().createGameObject("LowCanvas");
    lowObject->addComponent<RectTransform>();
    lowObject->addComponent<Canvas>()->setSortOrder(-1);
    GameObject* low = ui.engine.scene().createGameObject("LowImage", &lowObject->transform());
    low->addComponent<RectTransform>()->setSizeDelta({400, 400});
    low->addComponent<Image>();

    auto hits = ui.events().raycastAll(ui.screen({0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, &child->gameObject());
    EXPECT_EQ(hits[1].gameObject, &parent->gameObject());
    // The low canvas was made last but still comes last in the hits: between canvases the sort
    // order decides, not the order of creation.
    EXPECT_EQ(hits[2].gameObject, low);
}

TEST_F(EventSystemTest, DragDeliversBeginMovesAndEndWithDeltas) {
    Image* pad = ui.image("Pad", nullptr, {0, 0}, {800, 800});
    auto* rec = pad->gameObject().addComponent<PointerRecorder>();
    Vec2 start = ui.screen({-100, 0});
    ui.mouseDown(start);
    // The first move of 30 pixels across already passes the drag threshold, so it delivers both
    // "beginDrag" and the first "drag". Three moves therefore give three drags.
    for (int i = 1; i <= 3; ++i) ui.mouseMove(start + Vec2(30.0f * i, 5.0f * i));
    // The release is at the position of the last move, so it adds no further drag.
    ui.mouseUp(start + Vec2(90, 15));

    // The pad handles both the press and the drag, so its click survives the drag. It arrives
    // after "up" and before "endDrag".
    EXPECT_EQ(rec->kinds(), (std::vector<std::string>{"down", "beginDrag", "drag", "drag", "drag", "up",
                                                      "click", "endDrag"}));
    for (size_t i = 2; i <= 4; ++i) {
        EXPECT_EQ(rec->events[i].delta, Vec2(30, 5));
        // events[2] belongs to the first move, hence i - 1: at i = 4 the position is start + (90,
        // 15). The position adds up while the delta stays at one step.
        EXPECT_EQ(rec->events[i].position, start + Vec2(30.0f * static_cast<float>(i - 1), 5.0f * (i - 1)));
    }
    // A small wobble while pressed is not a drag.
    rec->events.clear();
    ui.mouseDown(start);
    ui.mouseMove(start + Vec2(4, 0));
    ui.mouseUp(start + Vec2(4, 0));
    EXPECT_EQ(rec->kinds(), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, TouchDragDeliversMovesWithDeltas) {
    Image* pad = ui.image("Pad", nullptr, {0, 0}, {800, 800});
    auto* rec = pad->gameObject().addComponent<PointerRecorder>();
    Vec2 p = ui.screen({0, 0});
    ui.touch(p, TouchPhase::Began);
    ui.touch(p + Vec2(0, 20), TouchPhase::Moved, {0, 20});
    // A finger that rests sends no drag, so only the two moves appear in the record below.
    ui.touch(p + Vec2(0, 20), TouchPhase::Stationary);
    ui.touch(p + Vec2(0, 45), TouchPhase::Moved, {0, 25});
    ui.touch(p + Vec2(0, 45), TouchPhase::Ended);
    EXPECT_EQ(rec->kinds(),
              (std::vector<std::string>{"down", "beginDrag", "drag", "drag", "up", "click", "endDrag"}));
    // Each delta covers one move, not the way from the start: the second is 45 - 20 = 25.
    EXPECT_EQ(rec->events[2].delta, Vec2(0, 20));
    EXPECT_EQ(rec->events[3].delta, Vec2(0, 25));
}

TEST_F(EventSystemTest, DragBubblesToTheParentFromAChildWithoutHandler) {
    Image* stickArea = ui.image("StickArea", nullptr, {0, 0}, {600, 600});
    auto* dragger = stickArea->gameObject().addComponent<DragOnly>();
    Image* knob = ui.image("Knob", &stickArea->gameObject(), {0, 0}, {100, 100});
    Vec2 p = ui.screen({0, 0});
    ui.mouseDown(p);
    EXPECT_EQ(ui.events().pointer(PointerEventData::kMouse)->pointerCurrentRaycast.get(),
              &knob->gameObject());
    // The knob reaches only 25 pixels from its centre, so this move leaves it. The drag stays with
    // the object that took it, and its first delta holds the full 40 pixels.
    ui.mouseMove(p + Vec2(40, 0));
    ui.mouseMove(p + Vec2(40, -30));
    ui.mouseUp(p + Vec2(40, -30));
    EXPECT_EQ(dragger->begins, 1);
    EXPECT_EQ(dragger->deltas, (std::vector<Vec2>{{40, 0}, {0, -30}}));
    EXPECT_EQ(dragger->ends, 1);
}

TEST_F(EventSystemTest, DragTakenByAnAncestorCancelsTheButtonsClick) {
    Image* list = ui.image("List", nullptr, {0, 0}, {800, 800});
    auto* dragger = list->gameObject().addComponent<DragOnly>();
    Button* b = button("Item", {0, 0}, {200, 200}, &list->gameObject());
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    Vec2 p = ui.screen({0, 0});
    ui.mouseDown(p);
    ui.mouseMove(p + Vec2(0, 50));
    // The release is back over the button where the press began, so without the drag this would
    // count as a click. The list took the drag while the button held the press, and that
    // difference drops the click.
    ui.mouseUp(p);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dragger->begins, 1);
}

TEST_F(EventSystemTest, ButtonThatDestroysItsPanelOnClickIsSafe) {
    GameObject* panel = ui.element("Panel", nullptr, {0, 0}, {600, 600});
    Button* b = button("Btn_Close", {0, 0}, {200, 200}, panel);
    int clicks = 0;
    b->onClick.addListener([&] {
        ++clicks;
        // Destroys the button and its panel while the button's own click is still being delivered.
        destroy(panel);
    });
    ui.click(ui.screen({0, 0}));
    // Lands where the button used to be; a count above 1 would mean that the destroyed button
    // still hears clicks.
    ui.click(ui.screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.events().isPointerOverGameObject());
}

} // namespace
