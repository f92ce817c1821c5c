/*
 * Generates the water levels, each as a template plus its meshes. For each level planLevel draws a
 * list of stretches and feature placements from a seeded random source, Track bends the stretches
 * into a centre line, and LevelBuilder walks the placements to set obstacles, coins, checkpoints
 * and bot markers on it. Difficulty runs from 0 on the first level to 1 on the last and drives
 * widths, speeds and the number of obstacles. The builder's meshes are filled while it builds, so
 * they are written afterwards, under the names the template refers to.
 */
#include "WaterLevels.h"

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

// Both the output loop and the difficulty scale use this count, so changing it alters the widths,
// speeds and obstacle mix of the levels after the first.
constexpr int kLevels = 23;
// The level's own origin sits this high over the game root, whose sea
// surface is at 0.5: the boards ride 2.5 units over the water.
constexpr double kDeck = 3.0;
constexpr double kSea = 0.5 - kDeck; // the sea surface in level space
constexpr double kBallLift = 0.35;   // bot markers ride at the ball's centre
// Straight enough that every level reads as one pier; the curves come from
// the stretches' sideways offsets.
constexpr double kRingRadius = 1.0e6;

// What a stretch of a level is for; each kind is met alone first (in the
// level kFeatures names) and mixed in later.
enum class Feature {
    Run,
    Curve,
    Hill,
    Barrels,
    Board,
    Blades,
    Tunnel,
    Hammer,
    Bumpers,
    Platform,
    Blower,
    Bola,
    Flap,
    Updraft
};

// A kind is introduced on its firstLevel and joins the random mix from the level after. The name
// begins the obstacle's node name, which the bot's wait markers also use to find it.
struct FeatureInfo {
    Feature kind;
    const char* name;
    int firstLevel;
    bool hard; // earns a checkpoint before it
};

// Row order matters: planLevel copies the kinds in this order and picks from them by index, so
// moving a row changes the layout of later levels. From level 13 on nothing new appears and levels
// are made of the mix alone.
const FeatureInfo kFeatures[] = {
    {Feature::Run, "run", 1, false},          {Feature::Curve, "curve", 1, false},
    {Feature::Hill, "hill", 2, false},        {Feature::Barrels, "barrels", 2, false},
    {Feature::Board, "board", 3, true},       {Feature::Blades, "blades", 4, true},
    {Feature::Tunnel, "tunnel", 5, true},     {Feature::Hammer, "hammer", 6, true},
    {Feature::Bumpers, "bumpers", 7, true},   {Feature::Platform, "platform", 8, true},
    {Feature::Blower, "blower", 9, true},     {Feature::Bola, "bola", 10, true},
    {Feature::Flap, "flap", 11, true},        {Feature::Updraft, "updraft", 12, true},
};

// Two late levels end far out to the side, so their run back to the boat is
// a long bend straight after a swinging part: it is railed, like every bend.
bool railedHome(int level) { return level == 20 || level == 21; }

const FeatureInfo& info(Feature f) {
    for (const auto& i : kFeatures)
        if (i.kind == f) return i;
    // A kind without a row is treated as a plain run, which means no checkpoint before it.
    return kFeatures[0];
}

// The features that change the ball's size on the way in and back after.
bool changesSize(Feature f) { return f == Feature::Tunnel || f == Feature::Blower || f == Feature::Updraft; }

using Placement = FeaturePlacement<Feature>;
using Plan = LevelPlan<Feature>;

// Lays out one level's stretches. Every obstacle stands on a straight, level
// stretch, so it can keep the level's own axes.
class Planner {
public:
    // rails applies to hills and to the final run home; bends are railed whatever it says.
    // railedHome adds rails to the final run alone.
    Planner(double width, bool rails, bool railedHome)
        : width_(width), rails_(rails), railedHome_(railedHome) {}
    void feature(Feature kind, Random& rng, double difficulty);
    void finish();
    // Moves the plan out, so it comes last, after finish().
    Plan take() { return std::move(plan_); }

private:
    // All stretches are added here, so lateral_ and height_ stay equal to the summed deltas in the
    // plan. The clamping in feature() and the way back in finish() depend on that. A width of -1
    // means the level's own.
    void stretch(double length, double lateral, double height, Surface surface, bool walls, double width = -1) {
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
    void flat(double length, double width = -1) { stretch(length, 0, 0, Surface::Path, false, width); }
    double width_;
    bool rails_, railedHome_;
    double lateral_ = 0, height_ = 0;
    Plan plan_;
};

// Appends one feature's stretches and records where they lie. Obstacles use approach, middle and
// exit; LevelBuilder::obstacle() takes the second stretch as the place to build on, so that order
// must hold.
void Planner::feature(Feature kind, Random& rng, double d) {
    // The stretch count and the length are filled in after the switch, once the stretches exist.
    Placement p{kind, plan_.stretches.size(), 0};
    p.start = plan_.length();
    auto side = [&] { return rng.chance(0.5) ? 1.0 : -1.0; };
    // Limits the level's total offset, not the single step: at lateral 20 a wish for +12 yields
    // only 5, which ends at 25.
    auto lateralStep = [&](double want) { return std::clamp(lateral_ + want, -25.0, 25.0) - lateral_; };
    // The lower limit of -1.5 keeps the boards one unit above the sea at -2.5.
    auto heightStep = [&](double want) { return std::clamp(height_ + want, -1.5, 3.0) - height_; };
    // Levels narrow from 5.0 to 3.4, but obstacles need room to pass. From level 15 on the level's
    // width is under 4, and the boards widen to 4 around them.
    const double wide = std::max(width_, 4.0);
    switch (kind) {
    case Feature::Run:
        flat(rng.range(18, 28));
        break;
    case Feature::Curve:
        // Bends are railed on every level: the obstacles make the difficulty.
        stretch(rng.range(35, 50), lateralStep(side() * rng.range(6, 9 + 6 * d)), 0, Surface::Path, true);
        break;
    case Feature::Hill: {
        // The second stretch takes back exactly what the first added, so whatever follows a hill
        // starts at the old height.
        const double h = heightStep(rng.range(1.2, 2.2));
        stretch(rng.range(28, 36), 0, h, Surface::Path, rails_);
        stretch(rng.range(28, 36), 0, -h, Surface::Path, rails_);
        break;
    }
    case Feature::Barrels:
        flat(8);
        flat(26, wide);
        flat(6);
        break;
    case Feature::Board:
    case Feature::Platform:
        flat(10);
        // Surface::None leaves a real hole: no boards, no posts and no ordinary roll markers. The
        // platform's gap grows from 11 to 14 with difficulty, the board's stays at 9.
        stretch(kind == Feature::Board ? 9 : 11 + 3 * d, 0, 0, Surface::None, false);
        flat(10);
        break;
    case Feature::Updraft:
        // The changer stands 6 units into this approach, so it needs more room than the 10 units
        // before a board.
        flat(16);
        stretch(5 + 1.5 * d, 0, 0, Surface::None, false);
        flat(14);
        break;
    case Feature::Tunnel:
        // Railed: a small ball is quick to spin up and easily thrown off.
        stretch(14, 0, 0, Surface::Path, true, wide);
        stretch(8, 0, 0, Surface::Path, true, wide);
        stretch(14, 0, 0, Surface::Path, true, wide);
        break;
    case Feature::Blower:
        flat(14, wide);
        flat(8, wide);
        flat(12, wide);
        break;
    case Feature::Bumpers:
        // Railed, so a ring throws the ball about rather than into the sea.
        flat(10);
        stretch(18, 0, 0, Surface::Path, true, wide);
        flat(8);
        break;
    case Feature::Blades:
    case Feature::Hammer:
    case Feature::Bola:
    case Feature::Flap:
        flat(10);
        flat(8, wide);
        flat(8);
        break;
    }
    // Counting from the sizes before and after spares each case its own bookkeeping.
    p.stretchCount = plan_.stretches.size() - p.firstStretch;
    p.length = plan_.length() - p.start;
    plan_.features.push_back(p);
}

void Planner::finish() {
    // Back over the middle of the sea, level, for the boat's mooring.
    const double length = std::max({24.0, std::abs(height_) * 10.0, std::abs(lateral_) * 2.5});
    Placement p{Feature::Run, plan_.stretches.size(), 1};
    p.start = plan_.length();
    // Only half of the sideways offset is taken back, but all of the height. From lateral 20 the
    // run is 50 long and ends at 10; the length grows with the offset so that the bend stays
    // gentle.
    stretch(length, -lateral_ * 0.5, -height_, Surface::Path, rails_ || railedHome_);
    p.length = plan_.length() - p.start;
    plan_.features.push_back(p);
    // A straight end for the boat to lie against. It belongs to no placement, so it gets no coins.
    flat(8);
}

// Plans one level: an opening run, the new kinds, the mix, then the way to the boat. The order of
// the random draws is part of the result, so an added draw shifts everything after it in that
// level.
Plan planLevel(int level) {
    const double d = (level - 1) / double(kLevels - 1);
    // The seed depends on the level number alone, so changing one level's plan leaves the others
    // as they are.
    Random rng(static_cast<std::uint64_t>(level) * 104729u + 17u);
    Planner planner(5.0 - 1.6 * d, level <= 6, railedHome(level));
    planner.feature(Feature::Run, rng, d);
    if (level == 1) {
        // The teaching level: boards, coins, two gentle bends.
        planner.feature(Feature::Run, rng, d);
        planner.feature(Feature::Curve, rng, d);
        planner.feature(Feature::Run, rng, d);
        planner.feature(Feature::Curve, rng, d);
    } else {
        // Runs and curves stay out of the known list because they serve as the rests between
        // obstacles.
        std::vector<Feature> known, fresh;
        for (const auto& f : kFeatures) {
            if (f.firstLevel < level && f.kind != Feature::Run && f.kind != Feature::Curve) known.push_back(f.kind);
            if (f.firstLevel == level) fresh.push_back(f.kind);
        }
        // What this level brings, each on its own between easy stretches.
        for (Feature f : fresh) {
            planner.feature(Feature::Curve, rng, d);
            planner.feature(f, rng, d);
        }
        // Then a mix of what is known, more of it as the levels go on, with
        // a breather between the hard parts.
        const int extra = known.empty() ? 0 : static_cast<int>(1 + d * 5.5);
        for (int i = 0; i < extra; ++i) {
            // Rests alternate, starting with a run, so two obstacles never stand back to back
            // here. The same kind may be picked more than once.
            planner.feature(i % 2 ? Feature::Curve : Feature::Run, rng, d);
            planner.feature(known[static_cast<size_t>(rng.pick(static_cast<int>(known.size())))], rng, d);
        }
    }
    planner.finish();
    return planner.take();
}

// --- building the template ------------------------------------------------

// Sunlit faces read about 1.45 times their paint, so the tops are painted
// that much darker to stay sandy and woody on screen.
constexpr double kTopLight = 1.45;
// Chosen by level number modulo 4, so neighbouring levels differ in tone.
const unsigned kDeckColours[] = {0xE9CF9C, 0xD9A86C, 0xE3C08A, 0xCF9D62};
constexpr unsigned kRimColour = 0x8A5A2E;
constexpr unsigned kPostColour = 0x6B4424;
constexpr unsigned kRailColour = 0xB07A44;

// Fields for a box collider. A zero centre and a false trigger flag are left out rather than
// written.
Json box(V3 size, V3 centre = {0, 0, 0}, bool trigger = false) {
    Json f = {{"size", vec(size)}};
    if (centre.x != 0 || centre.y != 0 || centre.z != 0) f["center"] = vec(centre);
    if (trigger) f["isTrigger"] = true;
    return f;
}

// Renderers hold a list of materials, so the single paint is wrapped in an array.
Json paint(unsigned rgb, double gloss = 0.2) {
    return Json::array({{{"shader", "Standard"}, {"color", colour(rgb)}, {"floats", {{"_Glossiness", gloss}}}}});
}

// A primitive shape ("box", "sphere", "cylinder", "capsule") in a flat paint.
Node shape(const std::string& name, const std::string& mesh, unsigned rgb, V3 at, V3 size) {
    // The size becomes the node's scale, and no collider is added: a shape is only for show until
    // the caller gives it a tag and a collider.
    Node n(name);
    n.position(at).scale(size);
    n.component("MeshFilter", {{"mesh", mesh}});
    n.component("MeshRenderer", {{"materials", paint(rgb)}});
    return n;
}

// The visible mesh also serves as the collider when collide is set, so what the ball touches is
// what the player sees.
Node meshObject(const std::string& name, const std::string& mesh, const std::string& tag, bool collide) {
    Node n(name);
    n.tag(tag);
    n.component("MeshFilter", {{"mesh", mesh}});
    n.component("MeshRenderer", {{"materials", Json::array({"Materials/VertexColour"})}});
    if (collide) n.component("MeshCollider", {{"mesh", mesh}});
    return n;
}

// A kinematic body is moved by its script; impacts and gravity do not push it off its path.
Json kinematic() { return {{"isKinematic", true}, {"useGravity", false}}; }

// Builds one level's node tree and its three meshes. The counters, markers and meshes only grow,
// so an instance is good for a single build(). The track and plan are held by reference and must
// outlive it.
class LevelBuilder {
public:
    LevelBuilder(int level, const Track& track, const Plan& plan) : level_(level), track_(track), plan_(plan) {}
    Node build();

    // Filled by build() and empty before it; walls stays empty on a level without railed
    // stretches.
    Mesh top, walls, deco;

private:
    // Lift follows the frame's own up, which leans with the slope on a hill.
    V3 at(double s, double lateral = 0, double lift = 0) const {
        Frame f = track_.frameAt(s);
        return f.position + f.right * lateral + f.up * lift;
    }
    V3 euler(double s) const {
        Frame f = track_.frameAt(s);
        return eulerOf(f.forward, f.up);
    }
    // Markers may be added in any order, since build() sorts them by s. A target has to match the
    // obstacle's node name under Obstacles.
    void marker(double s, const std::string& action, double speed, const std::string& target = "",
                double lateral = 0) {
        Json fields = {{"action", action}, {"speed", speed}};
        if (!target.empty()) fields["target"] = target;
        markers_.push_back({s, at(s, lateral, kBallLift), euler(s), fields});
    }
    void coins(double from, double to);
    void changer(double s, int ballType, double width);
    void checkpoint(double s);
    void posts();
    void obstacle(const Placement& p);
    void boat(Node& root);
    // Raises the counter on each call, so call it once per obstacle and reuse the string. The
    // number counts all obstacles of the level, not those of one kind.
    std::string named(const Placement& p) { return std::string(info(p.kind).name) + std::to_string(++count_); }

    int level_;
    const Track& track_;
    const Plan& plan_;
    // The same scale planLevel uses, so speeds here grow in step with the layout.
    double d() const { return (level_ - 1) / double(kLevels - 1); }
    // These four gather children while the plan is walked and are hung on the root at the end of
    // build().
    Node obstacles_{"Obstacles"};
    Node coins_{"Coins"};
    Node resetRoot_{"ResetRoot"};
    Node otherRoot_{"OtherRoot"};
    struct Marker {
        double s;
        V3 position, rotation;
        Json fields;
    };
    std::vector<Marker> markers_;
    std::vector<std::pair<double, double>> noRoll_; // stretches where the bot is told by its wait markers
    int count_ = 0, coinCount_ = 0, changers_ = 0, checkpoints_ = 0;
};

// Both ends count: from 8 to 32 gives seven coins, 4 units apart.
void LevelBuilder::coins(double from, double to) {
    for (double s = from; s <= to; s += 4.0)
        coins_.piece("Pieces/Water/Coin", "Coin" + std::to_string(++coinCount_), at(s, 0, 0.8), euler(s));
}

// A trigger across the boards that sets the ball's kind: 1 is the small ball, 2 the big one, 0
// undoes the change. Its box is 2 high with its centre 1 up, so it stands on the boards.
void LevelBuilder::changer(double s, int ballType, double width) {
    resetRoot_.child(Node("Changer" + std::to_string(++changers_))
                         .position(at(s))
                         .rotation(euler(s))
                         .component("Obj_UpdateBall_Water", {{"ballType", ballType}, {"speed", 90}})
                         .component("BoxCollider", box({width, 2, 1.2}, {0, 1, 0}, true))
                         .piece("Effects/Effect_ResetBall", "Effect_ResetBall", {0, 0.05, 0}));
}

// The trigger spans the full width, so the ball cannot roll past beside it. The posts stand a
// quarter unit outside the edges, clear of the way.
void LevelBuilder::checkpoint(double s) {
    const double w = track_.stretchAt(s).width;
    otherRoot_.child(Node("Checkpoint" + std::to_string(++checkpoints_))
                         .position(at(s))
                         .rotation(euler(s))
                         .component("Point_Resurgence_Water")
                         .component("BoxCollider", box({w, 2, 1}, {0, 1, 0}, true)));
    // A pair of flag posts marks it.
    for (double side : {-1.0, 1.0}) {
        Frame f = track_.frameAt(s);
        V3 base = f.position + f.right * (side * (w * 0.5 + 0.25));
        deco.box(base + f.up * 0.9, {0.08, 0.9, 0.08}, f.right, f.up, f.forward, rgb(0xFFFFFF));
        deco.box(base + f.up * 1.6 + f.right * (side * 0.3), {0.3, 0.2, 0.03}, f.right, f.up, f.forward,
                 rgb(0x2EC4B6));
    }
}

// Posts under both edges of every board, down into the sea.
void LevelBuilder::posts() {
    double at0 = 0;
    for (const Stretch& st : plan_.stretches) {
        if (st.surface == Surface::Path)
            for (double s = at0 + 1; s < at0 + st.length; s += 6) {
                Frame f = track_.frameAt(s);
                for (double side : {-1.0, 1.0}) {
                    // Starts at the underside of the boards, which are 0.6 thick, and a little in
                    // from the edge.
                    V3 top = f.position + f.right * (side * (st.width * 0.5 - 0.3)) - f.up * 0.6;
                    // The foot is half a unit below the sea surface, at -3. Under level boards at
                    // height 0 the top is -0.6, so the post is 2.4 long.
                    const double h = top.y - (kSea - 0.5);
                    // World axes, not the frame's, keep the posts upright on hills.
                    deco.box(top - V3{0, h * 0.5, 0}, {0.18, h * 0.5, 0.18}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                             rgb(kPostColour));
                }
            }
        at0 += st.length;
    }
}

void LevelBuilder::obstacle(const Placement& p) {
    // A feature of one stretch falls back to that stretch. Such kinds build nothing below, so the
    // distances derived here matter only where there are three.
    const Stretch& middle = plan_.stretches[p.firstStretch + std::min<size_t>(1, p.stretchCount - 1)];
    const double mid0 = p.start + plan_.stretches[p.firstStretch].length;
    const double len = middle.length, w = middle.width;
    const double sc = mid0 + len * 0.5; // the middle of the feature's middle stretch
    const V3 centre = at(sc);
    const double dd = d();
    switch (p.kind) {
    case Feature::Barrels: {
        // Seeded before named() raises the counter. A separate source lets barrels be changed
        // without disturbing the level's plan.
        Random rng(static_cast<std::uint64_t>(level_ * 977 + count_));
        const std::string name = named(p);
        const int n = 4 + static_cast<int>(dd * 4);
        for (int i = 0; i < n; ++i) {
            // Spreads the barrels evenly, 3 units clear of both ends. With 26 units and 4 barrels
            // they stand 5 apart, the first 5.5 in.
            const double s = mid0 + 3 + (len - 6) * (i + 0.5) / n;
            const double side = i % 2 ? 1.0 : -1.0;
            // At least 1.1 off the line with a barrel radius of 0.4 leaves a lane of 0.7 on either
            // side of the middle.
            const double lateral = side * rng.range(1.1, w * 0.5 - 0.5);
            obstacles_.child(Node(name + "_" + std::to_string(i))
                                 .tag("Collision_obstacle")
                                 .position(at(s, lateral, 0.5))
                                 .component("Obstacke_Unset_Water", {{"Obstacke_Type", i % 3 == 2 ? 1 : 0}})
                                 .component("Rigidbody", {{"mass", 30.0}})
                                 .component("BoxCollider", box({0.8, 1.0, 0.8}))
                                 .component("CapsuleCollider", {{"radius", 0.4}, {"height", 1.0}, {"direction", 1}})
                                 .child(shape("Barrel", "cylinder", i % 2 ? 0x9C5B2E : 0x3F7FBF, {0, 0, 0},
                                              {0.8, 0.5, 0.8})));
        }
        break;
    }
    case Feature::Board: {
        // A board over a gap that rocks from side to side about the line.
        const std::string name = named(p);
        const double tilt = 8 + 5 * dd;     // degrees at the ends
        // A rotation's quaternion holds half angles, so the angle below is the x part of a quarter
        // turn of yaw combined with the tilt: for 8 degrees, 0.7071 * sin(4 degrees), about 0.049.
        const double yawFactor = std::cos(kPi / 4); // the board's X runs along the line: a quarter turn of yaw
        obstacles_.child(
            Node(name)
                .position(centre - V3{0, 0.2, 0})
                .rotation({0, 90, 0})
                .component("Rigidbody", kinematic())
                .component("Obstacle_QiaoQiaoBan_Water", {{"angle", yawFactor * std::sin(tilt * kPi / 360)},
                                                          {"Speed", 8 + 8 * dd},
                                                          {"Latency", 1.0}})
                .child(shape("Plank", "box", 0xC98A4B, {0, 0, 0}, {len + 1.5, 0.4, w})
                           .tag("Collision_path")
                           .component("BoxCollider")));
        // Slower than the usual roll, and the marks start before the gap and end after it so that
        // the bot is already steady on the plank.
        for (double s = mid0 - 1; s < mid0 + len + 1; s += 2.5) marker(s, "roll", 5);
        // Keeps build() from adding faster roll markers among these.
        noRoll_.push_back({mid0 - 2, mid0 + len + 2});
        break;
    }
    case Feature::Platform: {
        const std::string name = named(p);
        // The deck is 4.4 long, so stops 2.2 in from the gap's ends bring its edge up against the
        // boards. Lowering it by 0.2, half its thickness, makes the top flush with them.
        // EndPosition has kDeck added, as it is measured from the game root.
        const V3 from = at(mid0 + 2.2, 0, -0.2), to = at(mid0 + len - 2.2, 0, -0.2);
        obstacles_.child(Node(name)
                             .position(from)
                             .component("MovingPlatform_Water", {{"speed", 2.0 + 1.0 * dd},
                                                                 {"stopTime", 2.5},
                                                                 {"EndPosition", vec(to + V3{0, kDeck, 0})}})
                             .component("Rigidbody", kinematic())
                             .child(shape("Deck", "box", 0x2EC4B6, {0, 0, 0}, {w - 0.4, 0.4, 4.4})
                                        .tag("Collision_path")
                                        .component("BoxCollider")));
        marker(mid0 - 1.2, "waitPlatform", 5, "#Obstacles/" + name);
        // The far stop of the deck's centre, so the bot is led to where the platform ends its
        // trip.
        marker(mid0 + len - 2.2, "ridePlatform", 4, "#Obstacles/" + name);
        // The bot must not be told to roll on while it waits or rides.
        noRoll_.push_back({mid0 - 3, mid0 + len + 1});
        break;
    }
    case Feature::Blades: {
        // Spinning blades running on a rail across the boards and out over
        // the water on both sides.
        const std::string name = named(p);
        // At either end of its run the rotor's centre is 2.2 past the edge. The blades reach 0.95
        // from it, so the boards are then free across their whole width.
        const double reach = w * 0.5 + 2.2;
        Node rotor("Rotor");
        rotor.position({0, 0.5, 0});
        for (int k = 0; k < 2; ++k)
            rotor.child(shape("Blade" + std::to_string(k), "box", 0xD7DEE5, {0, 0, 0}, {1.9, 0.12, 0.22})
                            .rotation({0, 90.0 * k, 0})
                            .tag("Collision_DeadObstacle")
                            .component("BoxCollider"));
        rotor.child(shape("Hub", "cylinder", 0xE63946, {0, 0, 0}, {0.35, 0.3, 0.35}));
        obstacles_.child(Node(name)
                             .position(at(sc, -reach))
                             .component("Obstacle_Blades_Water", {{"speed", 1.6 + 1.2 * dd},
                                                                  {"stopTime", 1.0},
                                                                  {"EndPosition", vec(at(sc, reach))}})
                             .component("Rigidbody", kinematic())
                             .child(rotor));
        Frame f = track_.frameAt(sc);
        deco.box(centre + f.up * 0.08 + f.forward * 0.6, {reach, 0.06, 0.06}, f.right, f.up, f.forward,
                 rgb(0x4A4E57));
        deco.box(centre + f.up * 0.08 - f.forward * 0.6, {reach, 0.06, 0.06}, f.right, f.up, f.forward,
                 rgb(0x4A4E57));
        // Short of the blades' sweep, so the bot waits outside it.
        marker(sc - 3.2, "waitBlades", 6, "#Obstacles/" + name);
        break;
    }
    case Feature::Hammer:
    case Feature::Bola:
    case Feature::Flap: {
        const std::string name = named(p);
        const double hinge = 3.4;
        Frame f = track_.frameAt(sc);
        // A gallows over the line: two posts and a beam.
        for (double side : {-1.0, 1.0})
            deco.box(centre + f.right * (side * (w * 0.5 + 0.3)) + f.up * (hinge * 0.5 + 0.1),
                     {0.15, hinge * 0.5 + 0.1, 0.15}, f.right, f.up, f.forward, rgb(kPostColour));
        deco.box(centre + f.up * (hinge + 0.15), {w * 0.5 + 0.45, 0.15, 0.18}, f.right, f.up, f.forward,
                 rgb(kPostColour));
        Node arm(name);
        // The node sits at the hinge and its parts hang below at negative heights, so turning the
        // node swings them about the beam.
        arm.position(centre + f.up * hinge).component("Rigidbody", kinematic());
        if (p.kind == Feature::Flap) {
            arm.component("Obstacle_Curve_Water", {{"Speed", 45 + 15 * dd}, {"Latency", 1.8 - 0.4 * dd}});
            // Reaches down to 2.95 below the hinge, which leaves 0.45 between the resting paddle
            // and the boards.
            arm.child(shape("Paddle", "box", 0x457B9D, {0, -1.5, 0}, {w - 0.2, 2.9, 0.2})
                          .tag("Collision_obstacle")
                          .component("BoxCollider"));
            marker(sc - 3.5, "waitFlap", 6, "#Obstacles/" + name);
        } else {
            if (p.kind == Feature::Hammer)
                arm.component("Obstacle_Hammer_Water", {{"isCircle", false}, {"Speed", 28 + 10 * dd}});
            else
                arm.component("Obstacle_Bola_Water", {{"angle", 0.5}, {"Speed", 30 + 12 * dd}, {"addSpeed", 1.6}});
            // The chain has no collider, so only the head can strike the ball.
            arm.child(shape("Chain", "box", 0x5A5A5A, {0, -1.4, 0}, {0.1, 2.8, 0.1}));
            // The hammer's head hangs 0.05 above the boards and carries the deadly tag; the bola's
            // carries the plain obstacle tag.
            if (p.kind == Feature::Hammer)
                arm.child(shape("Head", "box", 0xE63946, {0, -3.0, 0}, {1.0, 0.7, 0.7})
                              .tag("Collision_DeadObstacle")
                              .component("BoxCollider"));
            else
                arm.child(shape("Head", "sphere", 0x264653, {0, -3.0, 0}, {1.1, 1.1, 1.1})
                              .tag("Collision_obstacle")
                              .component("SphereCollider", {{"radius", 0.5}}));
            marker(sc - 2.6, "waitSwing", 6, "#Obstacles/" + name);
        }
        obstacles_.child(arm);
        break;
    }
    case Feature::Bumpers: {
        const std::string name = named(p);
        const int n = 3;
        for (int i = 0; i < n; ++i) {
            // Three pairs over 18 units stand 3, 9 and 15 in.
            const double s = mid0 + 3 + (len - 6) * i / (n - 1.0);
            for (double side : {-1.0, 1.0}) {
                // With rings of outer radius 0.9 placed 1.95 off the line, 2.1 units stay open
                // between a pair.
                obstacles_.child(Node(name + "_" + std::to_string(i) + (side < 0 ? "L" : "R"))
                                     .position(at(s, side * 1.95, 0.3))
                                     .component("Obstacle_Torus_Water", {{"speed", 4 + 3 * dd}})
                                     .component("CapsuleCollider",
                                                {{"radius", 0.7}, {"height", 1.6}, {"direction", 1}})
                                     .child(meshObject("Ring", "Meshes/Water/torus", "Untagged", false)));
            }
        }
        break;
    }
    case Feature::Tunnel: {
        // Only a small ball fits under the roof; the changers make and undo it.
        changer(p.start + 6, 1, w);
        Frame f = track_.frameAt(sc);
        // Low beams across the boards rather than a closed roof, so the
        // way on stays in sight.
        Node beams(named(p));
        // The beams carry no rotation of their own and are spaced along Z, which relies on this
        // stretch being straight. Their undersides are 0.6 above the boards.
        beams.position(centre);
        for (int k = 0; k < 4; ++k)
            beams.child(shape("Beam" + std::to_string(k), "box", 0x8A5A2E, {0, 0.8, -len * 0.5 + 0.5 + k * (len - 1) / 3.0},
                              {w + 0.6, 0.4, 0.35})
                            .tag("Collision_wall")
                            .component("BoxCollider"));
        obstacles_.child(beams);
        for (double side : {-1.0, 1.0})
            deco.box(centre + f.right * (side * (w * 0.5 + 0.2)) + f.up * 0.5, {0.15, 0.5, len * 0.5}, f.right, f.up,
                     f.forward, rgb(kPostColour));
        // Five past the last beam, and still ahead of the checkpoint build() sets 2 units before
        // the feature's end.
        changer(mid0 + len + 5, 0, w);
        break;
    }
    case Feature::Blower:
    case Feature::Updraft: {
        // A big ball keeps its line against the wind; the changers make and
        // undo it.
        changer(p.start + 6, 2, w);
        const std::string name = named(p);
        Frame f = track_.frameAt(sc);
        Node fan("shanYe");
        // Three crossed bars, 60 degrees apart, make a fan of six blades.
        for (int k = 0; k < 3; ++k)
            fan.child(shape("Vane" + std::to_string(k), "box", 0xF1FAEE, {0, 0, 0}, {1.4, 0.25, 0.05})
                          .rotation({0, 0, 60.0 * k}));
        // Both fans blow along their own Z axis, and the trigger box marks the stream. The
        // blower's covers the boards from edge to edge. The updraft's is turned by -90 about X, so
        // its Z points up: it stands just under the sea surface, and its box reaches from -3 to 4
        // in level space.
        if (p.kind == Feature::Blower) {
            // The side follows the obstacle's number just given by named(): odd ones blow from the
            // right, even ones from the left.
            const double side = (count_ % 2) ? 1.0 : -1.0;
            const V3 mouth = centre + f.right * (side * (w * 0.5 + 1.0)) + f.up * 0.6;
            const V3 facing = f.right * -side;
            obstacles_.child(
                Node(name)
                    .position(mouth)
                    .rotation(eulerOf(facing, {0, 1, 0}))
                    .component("Obstacle_HairDryer_Water", {{"speed", 2400 + 800 * dd},
                                                            {"isGoUp", false},
                                                            {"time_interval", 1.5},
                                                            {"time_length", 3.0 - 0.5 * dd}})
                    .component("BoxCollider", box({len - 3, 2.5, w + 1.0}, {0, 0.6, (w + 1.0) * 0.5 + 0.6}, true))
                    .child(shape("Housing", "cylinder", 0xE76F51, {0, 0, -0.3}, {1.8, 0.4, 1.8}).rotation({90, 0, 0}))
                    .child(fan.position({0, 0, 0.15}))
                    .child(Node("Effect_HairDryer").active(false).piece("Effects/Effect_HairDryer", "Wind", {0, 0, 0.3})));
            // Half a unit before the middle stretch, outside the stream.
            marker(sc - len * 0.5 - 0.5, "waitBlower", 7, "#Obstacles/" + name);
        } else {
            // A fan in the sea under the gap: its updraft carries the ball over.
            obstacles_.child(
                Node(name)
                    .position(at(sc, 0, kSea - 0.2 - track_.frameAt(sc).position.y))
                    .rotation({-90, 0, 0})
                    .component("Obstacle_HairDryer_Water",
                               {{"speed", 3900}, {"isGoUp", true}, {"time_interval", 0}, {"time_length", 0}})
                    .component("BoxCollider", box({w + 1, len - 0.4, 7}, {0, 0, 3.2}, true))
                    .child(shape("Housing", "cylinder", 0xE76F51, {0, 0, -0.1}, {2.4, 0.3, 2.4}).rotation({90, 0, 0}))
                    .child(fan.position({0, 0, 0.2}))
                    .child(Node("Effect_HairDryer").piece("Effects/Effect_HairDryer", "Wind", {0, 0, 0.3})));
            // The bot crosses the hole on closely set marks at an even speed; ordinary roll
            // markers are not made over a gap.
            for (double s = mid0 - 1; s < mid0 + len + 2; s += 2) marker(s, "roll", 6.5);
            noRoll_.push_back({mid0 - 2, mid0 + len + 2});
        }
        changer(mid0 + len + 5, 0, w);
        break;
    }
    // Runs, curves and hills have nothing standing on them.
    default:
        break;
    }
}

void LevelBuilder::boat(Node& root) {
    const double end = track_.length();
    Frame f = track_.frameAt(end);
    // The deck is 6 long, so its near edge lies 0.2 beyond the boards, with its top level with
    // theirs.
    const V3 deck = f.position + f.forward * 3.2;
    Node boat("boat");
    boat.tag("Collision_Win")
        .position(deck)
        .rotation(eulerOf(f.forward, {0, 1, 0}))
        .component("BoxCollider", box({3.4, 0.4, 6.0}, {0, -0.2, 0}))
        .child(shape("Deck", "box", 0xF4E1C1, {0, -0.2, 0}, {3.4, 0.4, 6.0}))
        .child(shape("Hull", "box", 0xFFFFFF, {0, -1.3, 0.2}, {3.6, 1.8, 6.6}))
        .child(shape("Stripe", "box", 0xE63946, {0, -0.9, 0.2}, {3.65, 0.25, 6.65}))
        .child(shape("Keel", "box", 0x1D3557, {0, -2.4, 0.4}, {3.0, 0.6, 5.4}))
        .child(shape("Bow", "box", 0xFFFFFF, {0, -1.3, 3.8}, {2.5, 1.8, 2.5}).rotation({0, 45, 0}))
        .child(shape("Cabin", "box", 0x1D3557, {0, 0.6, -1.8}, {2.2, 1.2, 1.8}))
        .child(shape("Mast", "cylinder", 0x8A5A2E, {0, 2.6, 0.6}, {0.16, 2.6, 0.16}))
        .child(shape("Sail", "box", 0xFFFFFF, {0, 3.0, 1.4}, {0.06, 3.2, 1.5}))
        .child(shape("Flag", "box", 0xE63946, {0, 5.4, 0.9}, {0.04, 0.4, 0.7}));
    // Coins only for show, on the deck.
    for (int i = 0; i < 3; ++i)
        boat.piece("Pieces/Water/PropCoin", "PropCoin" + std::to_string(i), {-1.0 + i, 0.8, 1.6});
    Node panel("PanelRoot");
    panel.child(boat);
    root.child(panel);
}

// Puts the whole level together. Obstacles come first because they fill noRoll_, which the roll
// markers check; sorting follows when all markers are in, and only then are they numbered.
Node LevelBuilder::build() {
    Node root("waterLevel_" + std::to_string(level_));
    root.position({0, kDeck, 0});
    const Colour topColour = shade(rgb(kDeckColours[level_ % 4]), 1 / kTopLight);
    track_.buildPath(top, walls, topColour, rgb(kRimColour));
    (void)kRailColour;
    posts();

    // Checkpoints before the hard parts and after each change of size (so a
    // respawn never lands behind a changer already used), coins on the
    // easy stretches, the obstacles themselves.
    double lastCheckpoint = 0;
    for (const Placement& p : plan_.features) {
        // A hard part gets its checkpoint only when the last one is more than 25 units back, so
        // closely packed obstacles do not each bring their own.
        if (info(p.kind).hard && p.start - lastCheckpoint > 25) {
            checkpoint(p.start + 3);
            lastCheckpoint = p.start + 3;
        }
        if (p.kind == Feature::Run || p.kind == Feature::Curve || p.kind == Feature::Hill) {
            // Coins keep 5 units from the ends of the feature and 8 from the level's start, and
            // one feature gets at most seven.
            const double from = std::max(p.start + 5, 8.0), to = p.start + p.length - 5;
            if (to > from) coins(from, std::min(to, from + 24));
        }
        obstacle(p);
        if (changesSize(p.kind)) {
            checkpoint(p.start + p.length - 2);
            // Remembered so that a hard part close behind does not add a second checkpoint.
            lastCheckpoint = p.start + p.length - 2;
        }
    }

    // Start: a little pier head with the start zone.
    const Frame start = track_.frameAt(1);
    Node startPoint("BallPoint_Start");
    startPoint.position(start.position + start.up * 0.5).rotation(eulerOf(start.forward, start.up));
    startPoint.child(Node("StartStop").component("StartStop_Water").component("BoxCollider",
                                                                              box({3, 2, 3}, {0, 0, 1}, true)));
    const double w0 = plan_.stretches.front().width;
    for (double side : {-1.0, 1.0})
        deco.box(start.position + start.right * (side * (w0 * 0.5 + 0.2)) + start.up * 1.1, {0.2, 1.1, 0.2},
                 start.right, start.up, start.forward, rgb(0xFFFFFF));
    deco.box(start.position + start.up * 2.3, {w0 * 0.5 + 0.45, 0.2, 0.25}, start.right, start.up, start.forward,
             rgb(0x2EC4B6));

    const Frame end = track_.frameAt(track_.length());
    Node pointRoot("PointRoot");
    pointRoot.child(startPoint);
    pointRoot.child(Node("CameraPoint_Win")
                        .position(end.position + end.forward * 17.0 + end.right * 9.0 + V3{0, 6.5, 0}));

    // The bot's line: the middle of every board, and the boat.
    double at0 = 0;
    for (const Stretch& st : plan_.stretches) {
        if (st.surface == Surface::Path)
            for (double s = at0 + 2; s < at0 + st.length; s += 3) {
                bool free = true;
                for (auto [a, b] : noRoll_) free = free && (s < a || s > b);
                // Rails allow a higher speed, as a wide line does not end in the water.
                if (free) marker(s, "roll", st.walls ? 9 : 7.5);
            }
        at0 += st.length;
    }
    // Past the track's end the frame simply runs on straight ahead, which puts this last mark on
    // the boat's deck.
    marker(track_.length() + 2.0, "roll", 5);

    root.child(pointRoot);
    boat(root);
    // These mesh names must match the files writeWaterLevels() writes, and the rails appear in
    // both places only when the walls mesh is not empty.
    root.child(meshObject("Track", "Meshes/Water/Level" + std::to_string(level_) + "_path", "Collision_path", true));
    if (!walls.empty())
        root.child(
            meshObject("Rails", "Meshes/Water/Level" + std::to_string(level_) + "_walls", "Collision_wall", true));
    root.child(meshObject("Deco", "Meshes/Water/Level" + std::to_string(level_) + "_deco", "Untagged", false));
    root.child(resetRoot_);
    root.child(otherRoot_);
    root.child(coins_);
    root.child(obstacles_);
    // Stable, so markers at the same distance keep the order they were added in: an obstacle's own
    // before a plain roll.
    std::stable_sort(markers_.begin(), markers_.end(), [](const Marker& a, const Marker& b) { return a.s < b.s; });
    Node path("BotPath");
    for (size_t i = 0; i < markers_.size(); ++i)
        path.child(Node("P" + std::to_string(i))
                       .position(markers_[i].position)
                       .rotation(markers_[i].rotation)
                       .component("BotMarker", markers_[i].fields));
    // Stored inactive: the path is data for the bot, not part of the visible level.
    root.child(path.active(false));
    return root;
}

// A ring lying flat: outer radius 0.9, tube radius 0.22, red and white.
Mesh torusMesh() {
    Mesh m;
    constexpr int kAround = 20, kTube = 8;
    constexpr double R = 0.68, r = 0.22;
    auto point = [&](int i, int j) {
        const double a = 2 * kPi * i / kAround, b = 2 * kPi * j / kTube;
        // Distance from the ring's axis: 0.9 at the outer rim, 0.46 at the inner.
        const double q = R + r * std::cos(b);
        return V3{q * std::cos(a), r * std::sin(b), q * std::sin(a)};
    };
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kTube; ++j) {
            // Bands are two segments wide, ten in all. The even number lets red and white
            // alternate across the seam too.
            const Colour c = ((i / 2) % 2) ? rgb(0xE63946) : rgb(0xFFFFFF);
            m.quad(point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), c);
        }
    return m;
}

} // namespace

// Writes the shared ring mesh and then each level's meshes and template, and returns false if any
// write failed.
bool writeWaterLevels(const std::filesystem::path& out) {
    bool ok = writeText(out / "Meshes/Water/torus.mesh", torusMesh().file());
    for (int k = 1; k <= kLevels; ++k) {
        const Plan plan = planLevel(k);
        // With a ring radius of a million, 500 units of track drift sideways by only 0.125, so the
        // levels run practically straight along Z.
        Track track(kRingRadius, 0, plan.stretches);
        LevelBuilder builder(k, track, plan);
        // Has to come before the writes below, since it fills the meshes they read.
        Node root = builder.build();
        auto meshFile = [&](const char* part) {
            return out / "Meshes/Water" / ("Level" + std::to_string(k) + "_" + part + ".mesh");
        };
        // The write stands before ok, so an earlier failure does not skip the files that follow.
        ok = writeText(meshFile("path"), builder.top.file()) && ok;
        if (!builder.walls.empty()) ok = writeText(meshFile("walls"), builder.walls.file()) && ok;
        ok = writeText(meshFile("deco"), builder.deco.file()) && ok;
        ok = writeJson(out / "my_levels/my_water_levels" / ("waterLevel_" + std::to_string(k) + ".json"), root.json()) &&
             ok;
    }
    return ok;
}

} // namespace levelgen
