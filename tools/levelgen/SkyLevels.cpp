#include "SkyLevels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "Mesh.h"
#include "Node.h"
#include "Output.h"
#include "Random.h"
#include "Track.h"

namespace levelgen {
namespace {

constexpr int kLevels = 50;
constexpr double kBallLift = 0.45; // bot path markers ride at the ball's centre
constexpr double kKeyApproach = 12; // metres over which the good line swings out to a key
constexpr double kDeepest = -22;    // below the gates; the dead zone lies 50 below the start gate
// The walled way into every pipe narrows to this, so a ball near its edge is
// led inside instead of catching on the pipe's rim.
constexpr double kPipeMouth = 3.0;
// Hazards that move under or across the ball (decks, drums, arms, crates),
// and the ways on and off the decks and drums, are at least this wide.
constexpr double kHazardWidth = 4.0;

// What a stretch of a level is for; each kind is taught alone first
// (in the level of the same index in kFirstLevel) and mixed in later.
enum class Feature {
    Run,
    Curve,
    Hill,
    Tube,
    Jump,
    Sprint,
    Platform,
    Spinner,
    Swing,
    Drum,
    Seesaw,
    Boxes,
    Spiral,
    // Arriving after the teaching levels:
    Slalom, // an S of two opposite bends, walled
    Narrow, // a thin bridge without walls
    Breather // a short walled straight between hazards
};

struct FeatureInfo {
    Feature kind;
    const char* name;
    int firstLevel;
    bool hard; // earns a checkpoint before it
};

const FeatureInfo kFeatures[] = {
    {Feature::Run, "run", 1, false},          {Feature::Curve, "curve", 1, false},
    {Feature::Hill, "hill", 3, false},        {Feature::Tube, "tube", 4, false},
    {Feature::Jump, "jump", 5, true},         {Feature::Sprint, "sprint", 6, true},
    {Feature::Platform, "platform", 7, true}, {Feature::Spinner, "spinner", 8, true},
    {Feature::Swing, "swing", 9, true},       {Feature::Drum, "drum", 10, true},
    {Feature::Seesaw, "seesaw", 11, true},    {Feature::Boxes, "boxes", 12, true},
    {Feature::Spiral, "spiral", 13, true},     {Feature::Slalom, "slalom", 14, false},
    {Feature::Narrow, "narrow", 14, true},     {Feature::Breather, "breather", 14, false},
};

const FeatureInfo& info(Feature f) {
    for (const auto& i : kFeatures)
        if (i.kind == f) return i;
    return kFeatures[0];
}

// A feature laid on the track: which stretches it owns.
using Placement = FeaturePlacement<Feature>;
using Plan = LevelPlan<Feature>;

// Lays out one level's stretches, keeping track of the running sideways
// offset and height so the level can be brought back onto the ring line.
class Planner {
public:
    // lowest: how far below the gates the track may go; the closing climb
    // back to the next gate is about seven times as long.
    Planner(int level, double width, bool walls, double lowest)
        : level_(level), width_(width), walls_(walls), lowest_(lowest) {}

    void feature(Feature kind, Random& rng, double difficulty);
    void close(); // back to the ring line, level with the next gate
    Plan take() { return std::move(plan_); }

private:
    void stretch(double length, double lateral, double height, Surface surface, bool walls,
                 double width = -1);
    double lateral_ = 0, height_ = 0;
    int level_;
    double width_;
    bool walls_;
    double lowest_;
    Plan plan_;
};

void Planner::stretch(double length, double lateral, double height, Surface surface, bool walls,
                      double width) {
    Stretch st;
    st.length = length;
    st.lateral = lateral;
    st.height = height;
    st.surface = surface;
    st.walls = walls;
    st.width = width > 0 ? width : width_;
    lateral_ += lateral;
    height_ += height;
    plan_.stretches.push_back(st);
}

void Planner::feature(Feature kind, Random& rng, double d) {
    Placement p{kind, plan_.stretches.size(), 0};
    p.start = plan_.length();
    // Keep the height between the dead zone's margin and a little above the gates.
    auto heightStep = [&](double want) { return std::clamp(height_ + want, lowest_, 8.0) - height_; };
    auto side = [&] { return rng.chance(0.5) ? 1.0 : -1.0; };
    // Sideways offsets stay within the ring's corridor.
    auto lateralStep = [&](double want) { return std::clamp(lateral_ + want, -30.0, 30.0) - lateral_; };
    const bool guarded = walls_ || rng.chance(0.5);
    switch (kind) {
    case Feature::Run:
        stretch(rng.range(25, 40), 0, heightStep(-rng.range(0, 2)), Surface::Path, walls_);
        break;
    case Feature::Curve:
        // Bends are walled and at least 3 wide, like the S-bends.
        stretch(rng.range(40, 60), lateralStep(side() * rng.range(8, 12 + 8 * d)),
                heightStep(-rng.range(0, 3)), Surface::Path, true, std::max(width_, 3.0));
        break;
    case Feature::Hill: {
        double h = rng.chance(0.5) ? rng.range(3, 5) : -rng.range(3, 6);
        stretch(rng.range(40, 60), 0, heightStep(h), Surface::Path, guarded);
        stretch(rng.range(30, 45), 0, heightStep(-h * 0.5), Surface::Path, guarded);
        break;
    }
    case Feature::Tube: {
        // The walled way in narrows to the tube's mouth, so a ball near the
        // edge is led inside instead of rolling past the mouth.
        const double mouth = std::min(width_, kPipeMouth);
        stretch(10, 0, 0, Surface::Path, true, mouth);
        stretch(rng.range(40, 70), lateralStep(side() * rng.range(0, 10)), heightStep(-rng.range(1, 4)),
                Surface::Pipe, false);
        stretch(10, 0, 0, Surface::Path, true, mouth);
        break;
    }
    case Feature::Jump:
        stretch(25, 0, 0, Surface::Path, true);
        // The spring's throw is made for this drop: it may go below the
        // level's usual floor, never below the dead zone's margin.
        // The gap grows a little with the level; the landing takes up the
        // rest of the feature's length, so the level keeps its length.
        stretch(10 + 2 * d, 0, std::clamp(height_ - 3, kDeepest, 8.0) - height_, Surface::None, false);
        stretch(35 + 2 * d, 0, 0, Surface::Path, true, std::max(width_, kHazardWidth));
        break;
    case Feature::Sprint:
    case Feature::Spiral:
    {
        // The mixed levels take shorter pipes: the boost is reached within
        // the first 20 m of one anyway.
        const bool teaching = level_ <= 13;
        stretch(12, 0, 0, Surface::Path, true, std::min(width_, kPipeMouth));
        stretch(teaching ? rng.range(90, 130) : rng.range(70, 90), lateralStep(side() * rng.range(0, 8)),
                heightStep(-rng.range(6, 10)), Surface::Pipe, false);
        // A long, walled run-out that climbs to take the speed off.
        stretch(teaching ? 110 : 80, 0, heightStep(5), Surface::Path, true, std::max(width_, 4.5));
        break;
    }
    case Feature::Platform: {
        // The deck (as wide as this gap) is boarded from and left onto
        // stretches as wide as itself.
        const double w = std::max(width_, kHazardWidth);
        stretch(20, 0, 0, Surface::Path, true, w);
        stretch(12 + 6 * d, 0, 0, Surface::None, false, w);
        stretch(20, 0, 0, Surface::Path, true, w);
        break;
    }
    case Feature::Spinner:
    case Feature::Swing:
        stretch(20, 0, 0, Surface::Path, true);
        stretch(24, 0, 0, Surface::Path, true, std::max(width_, kHazardWidth));
        stretch(15, 0, 0, Surface::Path, true);
        break;
    case Feature::Drum: {
        // A ball the drum has carried sideways still finds the way off it.
        const double w = std::max(width_, kHazardWidth);
        stretch(15, 0, 0, Surface::Path, true, w);
        stretch(14, 0, 0, Surface::None, false, w);
        stretch(15, 0, 0, Surface::Path, true, w);
        break;
    }
    case Feature::Seesaw:
        stretch(15, 0, 0, Surface::Path, true);
        stretch(12, 0, 0, Surface::None, false);
        stretch(15, 0, 0, Surface::Path, true);
        break;
    case Feature::Boxes:
        stretch(15, 0, 0, Surface::Path, true);
        stretch(36, 0, heightStep(-1), Surface::Path, false, std::max(width_, kHazardWidth));
        stretch(15, 0, 0, Surface::Path, true);
        break;
    case Feature::Slalom: {
        // At least 3 wide: in a bend a camera swung out over the inner wall
        // would lose the ball behind it on a narrower track.
        const double swing = side() * rng.range(4, 6), w = std::max(width_, 3.0);
        stretch(rng.range(20, 26), lateralStep(swing), heightStep(-rng.range(0, 2)), Surface::Path, true, w);
        stretch(rng.range(20, 26), lateralStep(-swing), 0, Surface::Path, true, w);
        break;
    }
    case Feature::Narrow:
        stretch(15, 0, 0, Surface::Path, true);
        stretch(rng.range(25, 30 + 15 * d), 0, heightStep(-rng.range(0, 2)), Surface::Path, false,
                std::max(2.0, width_ * 0.6));
        stretch(15, 0, 0, Surface::Path, true);
        break;
    case Feature::Breather:
        stretch(rng.range(14, 22), 0, heightStep(-rng.range(0, 1)), Surface::Path, true);
        break;
    }
    p.stretchCount = plan_.stretches.size() - p.firstStretch;
    p.length = plan_.length() - p.start;
    plan_.features.push_back(p);
}

void Planner::close() {
    double length = std::max({40.0, std::abs(height_) * 7.0, std::abs(lateral_) * 3.0});
    Placement p{Feature::Run, plan_.stretches.size(), 0};
    p.start = plan_.length();
    stretch(length, -lateral_, -height_, Surface::Path, true);
    stretch(25, 0, 0, Surface::Path, true); // the approach to the next gate
    p.stretchCount = 2;
    p.length = plan_.length() - p.start;
    plan_.features.push_back(p);
}

// Levels 1 to 13 teach one piece each: the new piece alone after a curve,
// then a little of what is known, with a rest before every piece.
void planTeachingLevel(Planner& planner, int level, Random& rng, double d) {
    if (level == 1) {
        // The teaching level: a gentle slope, coins, one curve.
        planner.feature(Feature::Run, rng, d);
        planner.feature(Feature::Curve, rng, d);
        planner.feature(Feature::Run, rng, d);
        return;
    }
    std::vector<Feature> known;
    for (const auto& f : kFeatures)
        if (f.firstLevel <= level) known.push_back(f.kind);
    Feature fresh = Feature::Curve;
    for (const auto& f : kFeatures)
        if (f.firstLevel == level) fresh = f.kind;
    planner.feature(Feature::Curve, rng, d);
    planner.feature(fresh, rng, d);
    int extra = static_cast<int>(1 + d * 6);
    for (int i = 0; i < extra; ++i) {
        planner.feature(i % 2 ? Feature::Curve : Feature::Run, rng, d);
        planner.feature(known[static_cast<size_t>(rng.pick(static_cast<int>(known.size())))], rng, d);
    }
}

// From level 14 on: an opening that changes from level to level, then more
// hazards the later the level, with short rests between them and, late,
// hazards back to back, so the levels grow denser rather than longer.
void planMixedLevel(Planner& planner, int level, Random& rng, double d) {
    const Feature openings[] = {Feature::Curve, Feature::Slalom, Feature::Hill, Feature::Breather};
    planner.feature(openings[level % 4], rng, d);
    if (level == 14) {
        // The thin bridge, alone and short, before the mix.
        planner.feature(Feature::Narrow, rng, d);
        planner.feature(Feature::Slalom, rng, d);
    }
    std::vector<Feature> hazards;
    for (const auto& f : kFeatures)
        if (f.hard) hazards.push_back(f.kind);
    const bool massZone = level == 37 || level == 40 || level == 46 || level == 50;
    const int count = 3 + static_cast<int>(std::lround((level - 14) * 4.0 / 36.0));
    // The long sections, a pipe or the bridge, come at most once a level.
    bool longPipeUsed = false, bridgeUsed = level == 14;
    Feature last = Feature::Run;
    for (int i = 0; i < count; ++i) {
        Feature f = last;
        while (f == last || ((f == Feature::Sprint || f == Feature::Spiral) && longPipeUsed) ||
               (f == Feature::Narrow && bridgeUsed))
            f = hazards[static_cast<size_t>(rng.pick(static_cast<int>(hazards.size())))];
        if (massZone && i == count / 2) f = Feature::Boxes;
        longPipeUsed = longPipeUsed || f == Feature::Sprint || f == Feature::Spiral;
        bridgeUsed = bridgeUsed || f == Feature::Narrow;
        planner.feature(f, rng, d);
        last = f;
        if (i + 1 == count) break;
        // Late levels put some hazards back to back; otherwise a short rest.
        const bool fromAPipe = f == Feature::Sprint || f == Feature::Spiral;
        if (level >= 24 && i % 3 == 1 && !fromAPipe) continue;
        const Feature rests[] = {Feature::Breather, Feature::Slalom, Feature::Breather, Feature::Curve,
                                 Feature::Breather};
        planner.feature(rests[rng.pick(5)], rng, d);
    }
}

Plan planLevel(int level) {
    const double d = (level - 1) / double(kLevels - 1);
    Random rng(static_cast<std::uint64_t>(level) * 7919u);
    const double width = std::max(3.0, 6.0 - 4.0 * d);
    // The mixed levels stay nearer their gates' height, so they end in a
    // short climb rather than a long one.
    Planner planner(level, width, level <= 10, level <= 13 ? kDeepest : -10.0);
    planner.feature(Feature::Run, rng, d); // the ball starts 5 units past the gate
    if (level <= 13)
        planTeachingLevel(planner, level, rng, d);
    else
        planMixedLevel(planner, level, rng, d);
    planner.close();
    return planner.take();
}

// --- building the template ------------------------------------------------

// Track tops as the player sees them: pastel, clearly apart from the white
// clouds below. The sun and the sky light a face turned up to about 1.45
// times its own colour, so the tops are painted that much darker.
// Each group of five levels has its own pair.
const unsigned kTopColours[] = {0xA8E6CF, 0xA0D2FF, 0xD5B8FF, 0xFFD3B6, 0xFFF1A8,
                                0xFFB7D5, 0x9FF0F0, 0xFFB3A7, 0xD4F5A0, 0xE3C6F0};
constexpr double kTopLight = 1.45;
const unsigned kRimColours[] = {0x3B9C7A, 0x3C78C8, 0x7A55C8, 0xD0784A, 0xC9A82C,
                                0xC8557F, 0x2E9E9E, 0xD0604F, 0x7BAA35, 0x9B5FB5};
constexpr int kLevelsPerPalette = 5;
static_assert(std::size(kTopColours) == std::size(kRimColours));
static_assert(std::size(kTopColours) * kLevelsPerPalette >= kLevels);

// Checkpoints: one just inside the lead-in of every hazard, and more on the
// calm stretches wherever a player would otherwise roll farther than this
// from the last place they come back to.
constexpr double kCheckpointSpacing = 140;
constexpr double kCheckpointLeadIn = 6;
constexpr double kCheckpointMargin = 3; // kept clear of a stretch's ends

class LevelBuilder {
public:
    LevelBuilder(int level, const Track& track, const Plan& plan)
        : level_(level), track_(track), plan_(plan) {}
    Node build();

private:
    V3 at(double s, double lateral = 0, double lift = 0) const {
        Frame f = track_.frameAt(s);
        return f.position + f.right * lateral + f.up * lift;
    }
    V3 euler(double s) const {
        Frame f = track_.frameAt(s);
        return eulerOf(f.forward, f.up);
    }
    void coins(Node& group, double from, double to, double lateral);
    void marker(double s, const std::string& action, double speed, const std::string& target = "",
                double lateral = 0);
    void obstacle(const Placement& p);
    std::vector<double> checkpointSpots() const;
    std::string meshPath(const std::string& part) const {
        return "Meshes/Sky/Level" + std::to_string(level_) + "_" + part;
    }

    int level_;
    const Track& track_;
    const Plan& plan_;
    Node obstacles_{"Obstacles"};
    Node coins_{"Coins"};
    // Markers by distance along the level; written in that order, so the
    // bot reads them as one line from the gate to the goal.
    struct Marker {
        double s;
        V3 position, rotation;
        Json fields;
    };
    std::vector<Marker> markers_;
    Node resetRoot_{"ResetRoot"};
    int obstacleCount_ = 0, coinCount_ = 0;
    // The key lies off the centre line; the good line swings out through it
    // over `reach` metres before and after, within the feature it lies on.
    struct KeySpot {
        double s = 0, lateral = 0, reach = 0;
        double offset(double at) const {
            return reach > 0 ? lateral * std::max(0.0, 1 - std::abs(at - s) / reach) : 0;
        }
    } key_;

public:
    Mesh top, walls, pipes, deco;
};

Json box(V3 size, V3 centre = {0, 0, 0}, bool trigger = false) {
    Json f = {{"size", vec(size)}};
    if (centre.x != 0 || centre.y != 0 || centre.z != 0) f["center"] = vec(centre);
    if (trigger) f["isTrigger"] = true;
    return f;
}

Node meshObject(const std::string& name, const std::string& mesh, const std::string& tag, bool collide) {
    Node n(name);
    n.tag(tag);
    n.component("MeshFilter", {{"mesh", mesh}});
    n.component("MeshRenderer", {{"materials", Json::array({"Materials/VertexColour"})}});
    if (collide) n.component("MeshCollider", {{"mesh", mesh}});
    return n;
}

void LevelBuilder::coins(Node& group, double from, double to, double lateral) {
    for (double s = from; s <= to; s += 5.0) {
        group.piece("Pieces/Sky/Coin", "Coin" + std::to_string(++coinCount_), at(s, lateral, 0.8), euler(s));
    }
}

void LevelBuilder::marker(double s, const std::string& action, double speed, const std::string& target,
                          double lateral) {
    Json fields = {{"action", action}, {"speed", speed}};
    if (!target.empty()) fields["target"] = target;
    markers_.push_back({s, at(s, lateral, kBallLift), euler(s), fields});
}

void LevelBuilder::obstacle(const Placement& p) {
    const Stretch& middle = plan_.stretches[p.firstStretch + std::min<size_t>(1, p.stretchCount - 1)];
    double mid0 = p.start + plan_.stretches[p.firstStretch].length; // start of the feature's middle stretch
    double w = middle.width;
    std::string name = std::string(info(p.kind).name) + std::to_string(++obstacleCount_);
    std::string ref = "#Obstacles/" + name;
    Frame f0 = track_.frameAt(mid0);
    switch (p.kind) {
    case Feature::Jump: {
        double s = mid0 - 3;
        Frame f = track_.frameAt(s);
        V3 launch = f.up * 11.0 + f.forward * 4.0;
        obstacles_.child(Node(name)
                             .position(at(s))
                             .rotation(euler(s))
                             .component("Obj_Spring", {{"addForce", vec(launch)}})
                             .component("BoxCollider", box({w, 1.0, 2.0}, {0, 0.5, 0}, true))
                             .child(meshObject("Pad", "Meshes/Pieces/spring", "Untagged", false)));
        marker(s - 6, "jump", 12);
        break;
    }
    case Feature::Sprint:
    case Feature::Spiral: {
        double len = middle.length;
        obstacles_.child(Node(name + "_in")
                             .tag("Sprint")
                             .position(at(mid0 + 3, 0, 1.5))
                             .rotation(euler(mid0 + 3))
                             .component("BoxCollider", box({4, 4, 2}, {0, 0, 0}, true)));
        if (p.kind == Feature::Spiral)
            obstacles_.child(Node(name + "_spin")
                                 .tag("Rotate")
                                 .position(at(mid0 + len * 0.3, 0, 1.5))
                                 .rotation(euler(mid0 + len * 0.3))
                                 .component("BoxCollider", box({4, 4, 2}, {0, 0, 0}, true)));
        obstacles_.child(Node(name + "_out")
                             .tag("Ball_Stop")
                             .position(at(mid0 + len - 3, 0, 1.5))
                             .rotation(euler(mid0 + len - 3))
                             .component("BoxCollider", box({4, 4, 2}, {0, 0, 0}, true)));
        marker(mid0 - 4, "sprint", 12);
        break;
    }
    case Feature::Platform: {
        double len = middle.length;
        // A long deck that sets off slowly leaves a ball that lags time to catch up.
        constexpr double kDeck = 8;
        const double rest = kDeck * 0.5 + 0.1;
        V3 startPos = at(mid0 + rest, 0, -0.25), endPos = at(mid0 + len - rest, 0, -0.25);
        obstacles_.child(Node(name)
                             .position(startPos)
                             .rotation(euler(mid0 + len * 0.5))
                             .component("MovingPlatform", {{"speed", 2.0 + 1.5 * (level_ / 50.0)},
                                                           {"stopTime", 4.0},
                                                           {"EndPosition", vec(endPos)}})
                             .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                             .child(meshObject("Deck", "Meshes/Pieces/platform", "Collision_path", false)
                                        .scale({w, 1, kDeck / 5})
                                        .component("BoxCollider", box({1, 0.5, 5}))));
        // Waited for well back from the edge, so a ball that comes in fast
        // stops short of the gap; the deck rests long enough to get on.
        marker(mid0 - 5, "waitPlatform", 6, ref);
        marker(mid0 + len - rest, "ridePlatform", 4, ref);
        break;
    }
    case Feature::Spinner:
    case Feature::Swing: {
        double s = mid0 + middle.length * 0.5;
        Frame f = track_.frameAt(s);
        bool spin = p.kind == Feature::Spinner;
        // A swinging arm hangs from a post beside the track and sweeps across it;
        // a spinner turns about a post in the middle.
        V3 pivot = spin ? at(s) : at(s, w * 0.5 + 0.8);
        V3 fwd = spin ? f.forward : f.right; // swing: the arm's rest direction points across
        double arm = spin ? w * 0.5 - 0.2 : w + 0.8;
        Node body("Body");
        body.rotation({0, 180, 0})
            .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
            .child(meshObject("Arm", "Meshes/Pieces/hammer_arm", "Collision_obstacle", false)
                       .position({0, 0.55, spin ? 0.0 : -arm * 0.5})
                       .scale({1, 1, spin ? 2 * arm : arm})
                       .component("BoxCollider", box({0.5, 0.6, 1.0})));
        obstacles_.child(
            Node(name)
                .position(pivot)
                .rotation(eulerOf(fwd, f.up))
                .component("Hammer", {{"isCircle", spin}, {"Speed", spin ? 1.6 : 2.0}, {"MaxRota", 45.0}})
                .child(body)
                .child(meshObject("Post", "Meshes/Pieces/post", "Collision_obstacle", false)
                           .component("BoxCollider", box({0.4, 3, 0.4}, {0, 1.5, 0}))));
        marker(s - 5, "waitHammer", 8, ref + "/Body", spin ? w * 0.25 : 0);
        break;
    }
    case Feature::Drum: {
        double len = middle.length;
        // Where the drum is taught it turns slowly and is broader, so its
        // top tilts less under a ball that strays from the middle.
        const bool teaching = level_ == info(Feature::Drum).firstLevel;
        double r = teaching ? 8.0 : 6.0; // a broad top the ball can ride across
        const double speed = teaching ? 0.1 : 0.08 + 0.12 * (level_ / 50.0);
        obstacles_.child(
            Node(name)
                .tag("Collision_path")
                .position(at(mid0 + len * 0.5, 0, -r))
                .rotation(euler(mid0 + len * 0.5))
                .component("Cylinder", {{"speed", speed}})
                .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                .component("CapsuleCollider", {{"radius", r}, {"height", len + 2 * r}, {"direction", 2}})
                .child(meshObject("Drum", "Meshes/Pieces/drum", "Collision_path", false).scale({r, r, len})));
        // Over the top of the drum, which carries the ball sideways.
        for (double s = mid0 + 1; s < mid0 + len; s += 3) marker(s, "rollDrum", 11, ref);
        break;
    }
    case Feature::Seesaw: {
        double len = middle.length;
        double s = mid0 + len * 0.5;
        Frame f = track_.frameAt(s);
        // The board swings between 2 and 22 degrees in its own frame, so the
        // pivot frame leans back by 12 to make it level on average.
        double a = 12.0 * kPi / 180.0;
        V3 fwd = f.forward * std::cos(a) + f.up * std::sin(a);
        V3 up = f.up * std::cos(a) - f.forward * std::sin(a);
        obstacles_.child(
            Node(name)
                .position(at(s, 0, -0.2))
                .rotation(eulerOf(fwd, up))
                .component("Obj_QiaoQiaoBan", {{"Speed", 6.0 + 6.0 * (level_ / 50.0)}, {"MaxRota", 10.0}})
                .child(Node("Board")
                           .tag("Collision_path")
                           .rotation({12, 0, 0})
                           .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                           .child(meshObject("Plank", "Meshes/Pieces/plank", "Collision_path", false)
                                      .scale({w, 1, len + 2})
                                      .component("BoxCollider", box({1, 0.4, 1}, {0, 0, 0})))));
        break;
    }
    case Feature::Boxes: {
        double len = middle.length;
        Random rng(static_cast<std::uint64_t>(level_ * 131 + obstacleCount_));
        bool massZone = level_ == 37 || level_ == 40 || level_ == 46 || level_ == 50;
        if (massZone) {
            obstacles_.child(Node(name + "_heavy")
                                 .position(at(mid0 - 8, 0, 1))
                                 .rotation(euler(mid0 - 8))
                                 .component("addPlayerMass")
                                 .component("BoxCollider", box({w + 2, 3, 1.5}, {0, 0, 0}, true)));
            obstacles_.child(Node(name + "_light")
                                 .position(at(mid0 + len + 6, 0, 1))
                                 .rotation(euler(mid0 + len + 6))
                                 .component("cutPlayerMass")
                                 .component("BoxCollider", box({w + 2, 3, 1.5}, {0, 0, 0}, true)));
        }
        int count = 3 + static_cast<int>(level_ / 12);
        for (int i = 0; i < count; ++i) {
            double s = mid0 + 6 + (len - 12) * (i + 0.5) / count;
            double lat = rng.range(-w * 0.3, w * 0.3);
            obstacles_.child(
                Node(name + "_crate" + std::to_string(i))
                    .tag("Collision_obstacle")
                    .position(at(s, lat, 0.61))
                    .rotation(euler(s))
                    .component("Obj_Box")
                    .component("Rigidbody", {{"mass", 4.0}})
                    .component("BoxCollider", box({1.2, 1.2, 1.2}))
                    .child(meshObject("Crate", "Meshes/Pieces/crate", "Collision_obstacle", false)));
        }
        break;
    }
    default:
        break;
    }
    (void)f0;
}

std::vector<double> LevelBuilder::checkpointSpots() const {
    // Where a checkpoint may sit: calm sections whole, and the lead-in and
    // run-out of a hazard, never on the hazard itself.
    std::vector<std::pair<double, double>> calm;
    std::vector<double> hazards;
    for (const Placement& p : plan_.features) {
        const bool hard = info(p.kind).hard;
        if (hard) hazards.push_back(p.start + kCheckpointLeadIn);
        double at = p.start;
        for (size_t i = 0; i < p.stretchCount; ++i) {
            const Stretch& st = plan_.stretches[p.firstStretch + i];
            const bool edge = i == 0 || i + 1 == p.stretchCount;
            if (st.surface == Surface::Path && (!hard || edge))
                calm.emplace_back(at + kCheckpointMargin, at + st.length - kCheckpointMargin);
            at += st.length;
        }
    }
    // The farthest calm spot in (from, to], or none.
    auto farthestCalm = [&](double from, double to) {
        double best = -1;
        for (const auto& [a, b] : calm)
            if (a <= to && b > from) best = std::max(best, std::min(b, to));
        return best;
    };
    std::vector<double> spots;
    double last = 0; // the level's own start
    auto reach = [&](double target) {
        while (target - last > kCheckpointSpacing) {
            const double s = farthestCalm(last + 20, last + kCheckpointSpacing);
            if (s < 0) break;
            spots.push_back(s);
            last = s;
        }
    };
    for (double h : hazards) {
        reach(h);
        spots.push_back(h);
        last = h;
    }
    reach(track_.length());
    return spots;
}

Node LevelBuilder::build() {
    Node root("Level" + std::to_string(level_));
    const Frame start = track_.frameAt(0);
    const double w0 = plan_.stretches.front().width;
    const size_t palette = static_cast<size_t>((level_ - 1) / kLevelsPerPalette);
    const Colour topColour = shade(rgb(kTopColours[palette]), 1 / kTopLight), rimColour = rgb(kRimColours[palette]);

    // The start gate: an arch over a glowing floor.
    Node startPoint("StartPoint");
    startPoint.position(start.position).rotation(eulerOf(start.forward, start.up));
    startPoint.child(Node("GateFloor").component("BoxCollider", box({w0 + 0.6, 0.5, 3.0}, {0, -0.23, 0})));
    startPoint.child(
        Node("StartStop").component("StartStop").component("BoxCollider", box({w0, 2, 4}, {0, 1, 4}, true)));
    for (double side : {-1.0, 1.0})
        deco.box(start.position + start.right * (side * (w0 * 0.5 + 0.5)) + start.up * 2.0, {0.35, 2.0, 0.35},
                 start.right, start.up, start.forward, rgb(0xFFFFFF));
    deco.box(start.position + start.up * 4.2, {w0 * 0.5 + 0.9, 0.35, 0.4}, start.right, start.up,
             start.forward, rgb(0xFF8FA3));
    deco.box(start.position + start.up * 0.01, {w0 * 0.5 + 0.3, 0.02, 1.5}, start.right, start.up,
             start.forward, rgb(0xFFF6A8));

    Frame camera = track_.frameAt(5);
    Node pointRoot("PointRoot");
    pointRoot.child(startPoint);
    pointRoot.child(Node("CameraPoint")
                        .position(camera.position + V3{0, 0.5, 0})
                        .rotation(eulerOf(start.forward, {0, 1, 0})));

    // Surfaces, walls, tubes.
    track_.buildPath(top, walls, topColour, rimColour);
    track_.buildPipes(pipes, rgb(0xF4F8FF));

    // Coins along the good line, keys now and then.
    const bool hasKey = level_ % 3 == 2;
    bool keyPlaced = false;
    for (const Placement& p : plan_.features) {
        if (p.kind == Feature::Run || p.kind == Feature::Curve || p.kind == Feature::Hill) {
            double from = std::max(p.start + 8, 12.0), to = p.start + p.length - 8;
            if (to > from) coins(coins_, from, std::min(to, from + 30), 0);
            if (hasKey && !keyPlaced && p.start > track_.length() * 0.3) {
                key_.s = p.start + p.length * 0.5;
                key_.lateral = track_.stretchAt(key_.s).width * 0.3;
                key_.reach = std::min(kKeyApproach, p.length * 0.5 - 2);
                coins_.piece("Pieces/Sky/Key", "Key", at(key_.s, key_.lateral, 0.9), euler(key_.s));
                keyPlaced = true;
            }
        }
        obstacle(p);
    }
    int checkpoints = 0;
    for (double s : checkpointSpots())
        resetRoot_.child(Node("Anchor" + std::to_string(++checkpoints)).position(at(s)).rotation(euler(s)));

    // The bot's line: the centre of every rolling stretch, bending out
    // through the key where there is one.
    double at = 0;
    for (const Stretch& st : plan_.stretches) {
        if (st.surface == Surface::Path) {
            const double speed = st.walls ? 13 : 10;
            for (double s = at + 2; s < at + st.length; s += 4) marker(s, "roll", speed, "", key_.offset(s));
            if (keyPlaced && key_.s >= at && key_.s < at + st.length) marker(key_.s, "roll", speed, "", key_.lateral);
        }
        at += st.length;
    }

    root.child(pointRoot);
    root.child(meshObject("Track", meshPath("path"), "Collision_path", true));
    if (!walls.empty()) root.child(meshObject("Walls", meshPath("walls"), "Collision_wall", true));
    if (!pipes.empty()) root.child(meshObject("Tubes", meshPath("pipes"), "Collision_pipe", true));
    root.child(meshObject("Deco", meshPath("deco"), "Untagged", false));
    root.child(resetRoot_);
    root.child(coins_);
    root.child(obstacles_);
    std::stable_sort(markers_.begin(), markers_.end(),
                     [](const Marker& a, const Marker& b) { return a.s < b.s; });
    Node path("BotPath");
    for (size_t i = 0; i < markers_.size(); ++i)
        path.child(Node("P" + std::to_string(i))
                       .position(markers_[i].position)
                       .rotation(markers_[i].rotation)
                       .component("BotMarker", markers_[i].fields));
    root.child(path.active(false));
    return root;
}

// Unit meshes of the moving pieces, scaled per use by their objects.
bool writePieceMeshes(const std::filesystem::path& out) {
    V3 r{1, 0, 0}, u{0, 1, 0}, f{0, 0, 1};
    Mesh spring, arm, post, platform, drum, plank, crate;
    spring.box({0, 0.1, 0}, {1.2, 0.1, 0.9}, r, u, f, rgb(0xFF5A5F));
    spring.box({0, 0.22, 0}, {0.9, 0.04, 0.6}, r, u, f, rgb(0xFFE066));
    arm.box({0, 0, 0}, {0.25, 0.3, 0.5}, r, u, f, rgb(0xFF7A45));
    post.box({0, 1.5, 0}, {0.2, 1.5, 0.2}, r, u, f, rgb(0x5B6C8F));
    platform.box({0, 0, 0}, {0.5, 0.25, 2.5}, r, u, f, rgb(0x7ED6DF));
    plank.box({0, 0, 0}, {0.5, 0.2, 0.5}, r, u, f, rgb(0xF6B26B));
    crate.box({0, 0, 0}, {0.6, 0.6, 0.6}, r, u, f, rgb(0xC68642));
    // A unit drum along Z: radius 1, length 1.
    constexpr int kSides = 24;
    for (int k = 0; k < kSides; ++k) {
        double a0 = 2 * kPi * k / kSides, a1 = 2 * kPi * (k + 1) / kSides;
        V3 p0{std::sin(a0), std::cos(a0), -0.5}, p1{std::sin(a1), std::cos(a1), -0.5};
        V3 q0{p0.x, p0.y, 0.5}, q1{p1.x, p1.y, 0.5};
        Colour c = (k % 2) ? rgb(0xB388FF) : rgb(0xFFFFFF);
        drum.quad(p0, q0, q1, p1, c);
    }
    bool ok = true;
    auto write = [&](const char* name, const Mesh& m) {
        ok = writeText(out / "Meshes/Pieces" / (std::string(name) + ".mesh"), m.file()) && ok;
    };
    write("spring", spring);
    write("hammer_arm", arm);
    write("post", post);
    write("platform", platform);
    write("drum", drum);
    write("plank", plank);
    write("crate", crate);
    return ok;
}

} // namespace

bool writeSkyLevels(const std::filesystem::path& out) {
    std::vector<Plan> plans;
    double total = 0;
    for (int k = 1; k <= kLevels; ++k) {
        plans.push_back(planLevel(k));
        total += plans.back().length();
    }
    // The ring carries the whole chain: level 50 ends at level 1's gate.
    const double radius = total / (2 * kPi);
    bool ok = writePieceMeshes(out);
    double ringAt = 0;
    for (int k = 1; k <= kLevels; ++k) {
        const Plan& plan = plans[static_cast<size_t>(k - 1)];
        Track track(radius, ringAt, plan.stretches);
        LevelBuilder builder(k, track, plan);
        Node root = builder.build();
        auto meshFile = [&](const char* part) {
            return out / "Meshes/Sky" / ("Level" + std::to_string(k) + "_" + part + ".mesh");
        };
        ok = writeText(meshFile("path"), builder.top.file()) && ok;
        if (!builder.walls.empty()) ok = writeText(meshFile("walls"), builder.walls.file()) && ok;
        if (!builder.pipes.empty()) ok = writeText(meshFile("pipes"), builder.pipes.file()) && ok;
        ok = writeText(meshFile("deco"), builder.deco.file()) && ok;
        ok = writeJson(out / "my_levels/my_sky_levels" / ("skyLevel_" + std::to_string(k) + ".json"),
                       root.json()) &&
             ok;
        ringAt += plan.length();
    }
    return ok;
}

} // namespace levelgen
