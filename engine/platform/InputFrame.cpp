/*
 * Turns the input fed to one frame into a plain record and back. capture() reads it from the
 * engine, toJson() and fromJson() carry it through a JSON object, and apply() sets it on an engine
 * again. The two JSON sides must agree on field names, mask bits and phase names, and a field that
 * is left out comes back as its default. Decoder checks values by throwing Refusal, which
 * fromJson() turns into its error text.
 */
#include "engine/platform/InputFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace engine {
namespace {

using Pointer = Json::json_pointer;

// Indexed by TouchPhase when writing and cast back from the index when reading, so the order must
// stay that of the enum.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};
// Longer than any frame the clock accepts, far shorter than a damaged number.
constexpr double kLongestFrameSeconds = 60;
constexpr int kWidestScreen = 1 << 15;

// A hash set has no fixed order; sorting gives equal frames equal text and lets apply() use a
// binary search.
std::vector<int> sorted(const std::unordered_set<int>& keys) {
    std::vector<int> out(keys.begin(), keys.end());
    std::sort(out.begin(), out.end());
    return out;
}

// Element i becomes bit i: {true, false, true} gives 1 + 4 = 5. Decoder::bits() is the reverse.
template <std::size_t N> int mask(const std::array<bool, N>& bits) {
    int m = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (bits[i]) m |= 1 << i;
    return m;
}

Json pair(Vec2 v) { return Json::array({v.x, v.y}); }

// A refusal on the way through a frame object: where, and what was wrong.
struct Refusal {
    // An empty pointer stands for the whole object.
    Pointer at;
    std::string what;
};

// Except for field() and keys(), the methods expect the value to be there: root_.at() throws the
// JSON library's own exception for a missing one, which fromJson() does not catch. Test for the
// field first.
class Decoder {
public:
    explicit Decoder(const Json& root) : root_(root) {}

    const Json* field(const Pointer& at) const { return root_.contains(at) ? &root_.at(at) : nullptr; }

    double number(const Pointer& at, double low, double high) const {
        const Json& j = root_.at(at);
        if (!j.is_number()) throw Refusal{at, "expected a number"};
        const double v = j.get<double>();
        // Both bounds are allowed values. NaN would slip through the two comparisons, hence the
        // separate finite test.
        if (!std::isfinite(v) || v < low || v > high)
            throw Refusal{at, "expected a number from " + num(low) + " to " + num(high) + ", got " + j.dump()};
        return v;
    }
    // Refuses 3.0 as well as 3.5, since both are stored as floating point. The range is checked
    // before the result is used, and callers must pass bounds that fit an int.
    int integer(const Pointer& at, double low, double high) const {
        const Json& j = root_.at(at);
        if (!j.is_number_integer()) throw Refusal{at, "expected a whole number"};
        return static_cast<int>(number(at, low, high));
    }
    // The bounds keep the narrowing to float within its range.
    float coordinate(const Pointer& at) const {
        return static_cast<float>(number(at, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
    }
    Vec2 vec2(const Pointer& at) const {
        array(at, 2);
        return {coordinate(at / 0), coordinate(at / 1)};
    }
    // Returns the length; with `exactly` at 0, an array of whatever length passes.
    std::size_t array(const Pointer& at, std::size_t exactly = 0) const {
        const Json& j = root_.at(at);
        if (!j.is_array()) throw Refusal{at, "expected an array"};
        if (exactly && j.size() != exactly) throw Refusal{at, "expected " + std::to_string(exactly) + " elements"};
        return j.size();
    }
    template <std::size_t N> void bits(const Pointer& at, std::array<bool, N>& out) const {
        // For three buttons the largest mask is (1 << 3) - 1 = 7, so a bit beyond the array is
        // refused rather than dropped.
        const int m = integer(at, 0, (1 << N) - 1);
        for (std::size_t i = 0; i < N; ++i) out[i] = (m >> i) & 1;
    }
    std::vector<int> keys(const Pointer& at) const {
        std::vector<int> out;
        // A list that was left out means no keys, as toJson() writes it.
        if (!field(at)) return out;
        for (std::size_t i = 0, n = array(at); i < n; ++i)
            out.push_back(integer(at / i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return out;
    }

private:
    static std::string num(double v) {
        // Whole numbers read better without a fraction in a message: 60, not 60.0. The size test
        // comes first, so the cast to long long cannot overflow.
        return std::abs(v) < 1e15 && v == std::floor(v) ? std::to_string(static_cast<long long>(v)) : Json(v).dump();
    }
    const Json& root_;
};

// Presses and lets go so that the button ends as `held` with the frame's
// edges: both edges in one frame are a click (or a let-go and press again).
template <class Set> void feedEdges(Set&& set, bool held, bool down, bool up) {
    // A click ends with held false, so it is set(true), then set(false); a let-go and press again
    // is set(false), then set(true). The last call leaves the button as held in both cases.
    if (down && up) set(!held);
    set(held);
}

} // namespace

// Only reads the engine. Call it once the frame's input is fed and before the frame runs, where
// GameLoop calls its frame tap.
InputFrame InputFrame::capture(Engine& engine, float frameSeconds) {
    const Input& in = engine.input();
    InputFrame f;
    f.seconds = frameSeconds;
    f.screenWidth = engine.app().screenWidth;
    f.screenHeight = engine.app().screenHeight;
    f.background = engine.app().inBackground;
    f.mouse = in.mousePosition();
    f.axes = {in.getAxis("Mouse X"), in.getAxis("Mouse Y")};
    for (int b = 0; b < 3; ++b) {
        f.buttonHeld[b] = in.pointerButton(b);
        f.buttonDown[b] = in.pointerButtonDown(b);
        f.buttonUp[b] = in.pointerButtonUp(b);
    }
    f.keysHeld = sorted(in.keysHeld());
    f.keysPressed = sorted(in.keysPressed());
    f.keysReleased = sorted(in.keysReleased());
    f.touches = in.touches();
    f.pads = in.pads();
    return f;
}

// Goes through Input's setters instead of copying state, so the edges of keys and buttons come
// from the order of the calls.
void InputFrame::apply(Engine& engine) const {
    engine.app().screenWidth = screenWidth;
    engine.app().screenHeight = screenHeight;
    engine.setInBackground(background);
    Input& in = engine.input();
    // Controllers first: their buttons may hold keys, which the keys below
    // then find already held.
    std::vector<int> gone;
    // Controllers the frame does not list are removed. Their ids are gathered first, so that
    // removePad() is not called while in.pads() is being walked.
    for (const auto& [id, pad] : in.pads())
        if (!pads.count(id)) gone.push_back(id);
    for (int id : gone) in.removePad(id);
    for (const auto& [id, pad] : pads) {
        // The position in the array is the enum value, for axes and buttons alike.
        for (std::size_t a = 0; a < pad.axes.size(); ++a) in.setPadAxis(id, static_cast<PadAxis>(a), pad.axes[a]);
        for (std::size_t b = 0; b < pad.buttons.size(); ++b)
            in.setPadButton(id, static_cast<PadButton>(b), pad.buttons[b]);
    }
    // Merges the three lists because a key tapped within the frame is not among the held ones.
    // With held {5}, pressed {5, 7} and released {7}, the keys are 5 and 7: 5 goes down, 7 goes
    // down and up.
    std::vector<int> keys = keysHeld;
    keys.insert(keys.end(), keysPressed.begin(), keysPressed.end());
    keys.insert(keys.end(), keysReleased.begin(), keysReleased.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Needs sorted lists. capture() and fromJson() both sort them; a frame filled in by hand must
    // do the same.
    const auto has = [](const std::vector<int>& list, int k) { return std::binary_search(list.begin(), list.end(), k); };
    for (int k : keys)
        feedEdges([&](bool down) { in.setKey(k, down); }, has(keysHeld, k), has(keysPressed, k), has(keysReleased, k));
    in.setMousePosition(mouse);
    for (int b = 0; b < 3; ++b)
        feedEdges([&](bool down) { in.setMouseButton(b, down); }, buttonHeld[b], buttonDown[b], buttonUp[b]);
    in.setPointerAxes(axes);
    in.setTouches(touches);
}

Json InputFrame::toJson() const {
    Json j = {{"dt", seconds}, {"screen", {screenWidth, screenHeight}}, {"mouse", pair(mouse)}};
    if (axes != Vec2(0)) j["axes"] = pair(axes);
    // One mask that is not 0 writes all three, since fromJson() wants exactly three. The left
    // button just pressed, as button 0, gives [1, 1, 0].
    if (mask(buttonHeld) || mask(buttonDown) || mask(buttonUp))
        j["buttons"] = {mask(buttonHeld), mask(buttonDown), mask(buttonUp)};
    // Indexing creates "keys" on first use, so a frame without keys has no such field.
    if (!keysHeld.empty()) j["keys"]["held"] = keysHeld;
    if (!keysPressed.empty()) j["keys"]["pressed"] = keysPressed;
    if (!keysReleased.empty()) j["keys"]["released"] = keysReleased;
    // The first push_back turns the absent field into an array; with no touches it is not created.
    // Pads work the same way.
    for (const Touch& t : touches)
        j["touches"].push_back({{"id", t.fingerId},
                                {"at", pair(t.position)},
                                {"delta", pair(t.deltaPosition)},
                                {"phase", kPhaseNames[static_cast<int>(t.phase)]}});
    for (const auto& [id, pad] : pads)
        j["pads"].push_back({{"id", id}, {"axes", pad.axes}, {"buttons", mask(pad.buttons)}});
    if (background) j["background"] = true;
    return j;
}

std::optional<InputFrame> InputFrame::fromJson(const Json& json, std::string& error) {
    try {
        if (!json.is_object()) throw Refusal{Pointer{}, "expected an object"};
        // An unknown name is refused, since a misspelt optional field would otherwise quietly
        // leave its default in place.
        static const char* const known[] = {"dt",   "screen",  "mouse", "axes",      "buttons",
                                            "keys", "touches", "pads",  "background"};
        for (const auto& item : json.items()) {
            const std::string& name = item.key();
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return name == k; }) ==
                std::end(known))
                throw Refusal{Pointer{} / name, "not a field of a frame"};
        }
        // toJson() writes these three for every frame; the other fields may be absent.
        for (const char* needed : {"dt", "screen", "mouse"})
            if (!json.contains(needed)) throw Refusal{Pointer{} / needed, "missing"};

        const Decoder d(json);
        const Pointer root;
        InputFrame f;
        const double dt = d.number(root / "dt", 0, kLongestFrameSeconds);
        // number() lets its lower bound through, so 0 has to be refused here.
        if (dt <= 0) throw Refusal{root / "dt", "a frame lasts more than 0 s"};
        f.seconds = static_cast<float>(dt);
        d.array(root / "screen", 2);
        f.screenWidth = d.integer(root / "screen" / 0, 1, kWidestScreen);
        f.screenHeight = d.integer(root / "screen" / 1, 1, kWidestScreen);
        f.mouse = d.vec2(root / "mouse");
        if (d.field(root / "axes")) f.axes = d.vec2(root / "axes");
        if (d.field(root / "buttons")) {
            d.array(root / "buttons", 3);
            d.bits(root / "buttons" / 0, f.buttonHeld);
            d.bits(root / "buttons" / 1, f.buttonDown);
            d.bits(root / "buttons" / 2, f.buttonUp);
        }
        if (const Json* keys = d.field(root / "keys"); keys && !keys->is_object())
            throw Refusal{root / "keys", "expected an object"};
        f.keysHeld = d.keys(root / "keys" / "held");
        f.keysPressed = d.keys(root / "keys" / "pressed");
        f.keysReleased = d.keys(root / "keys" / "released");
        // Restores the sorted order apply() searches by, whatever order the text had, and drops
        // repeated keys.
        for (auto* list : {&f.keysHeld, &f.keysPressed, &f.keysReleased}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        if (d.field(root / "touches"))
            for (std::size_t i = 0, n = d.array(root / "touches"); i < n; ++i) {
                const Pointer at = root / "touches" / i;
                if (!json.at(at).is_object()) throw Refusal{at, "expected an object"};
                for (const char* needed : {"id", "at", "delta", "phase"})
                    if (!json.at(at).contains(needed)) throw Refusal{at / needed, "missing"};
                Touch t;
                t.fingerId = d.integer(at / "id", 0, 1 << 16);
                t.position = d.vec2(at / "at");
                t.deltaPosition = d.vec2(at / "delta");
                const Json& phase = json.at(at / "phase");
                // A phase that is not a string matches no name and gets the same refusal as an
                // unknown one. The index found is the enum value: "ended" is 3.
                const auto* name = std::find_if(std::begin(kPhaseNames), std::end(kPhaseNames),
                                                [&](const char* p) { return phase.is_string() && phase == p; });
                if (name == std::end(kPhaseNames))
                    throw Refusal{at / "phase", "expected began, moved, stationary, ended or canceled"};
                t.phase = static_cast<TouchPhase>(name - std::begin(kPhaseNames));
                f.touches.push_back(t);
            }
        if (d.field(root / "pads"))
            for (std::size_t i = 0, n = d.array(root / "pads"); i < n; ++i) {
                const Pointer at = root / "pads" / i;
                if (!json.at(at).is_object()) throw Refusal{at, "expected an object"};
                for (const char* needed : {"id", "axes", "buttons"})
                    if (!json.at(at).contains(needed)) throw Refusal{at / needed, "missing"};
                Input::PadState pad;
                const int id = d.integer(at / "id", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                // The count must be exact, so the loop below finds every axis.
                d.array(at / "axes", pad.axes.size());
                for (std::size_t a = 0; a < pad.axes.size(); ++a)
                    pad.axes[a] = static_cast<float>(d.number(at / "axes" / a, -1, 1));
                d.bits(at / "buttons", pad.buttons);
                // emplace() keeps the first entry for an id, so a repeat shows up as false instead
                // of overwriting it.
                if (!f.pads.emplace(id, pad).second) throw Refusal{at / "id", "a second controller with this id"};
            }
        if (const Json* bg = d.field(root / "background")) {
            if (!bg->is_boolean()) throw Refusal{root / "background", "expected true or false"};
            f.background = bg->get<bool>();
        }
        return f;
    } catch (const Refusal& r) {
        // A touch without a phase gives "at /touches/0/phase: missing".
        error = "at " + (r.at.empty() ? std::string("/") : r.at.to_string()) + ": " + r.what;
        return std::nullopt;
    }
}

} // namespace engine
