#include "PixelLevels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Mesh.h"
#include "Node.h"
#include "Output.h"
#include "Random.h"

namespace levelgen {
namespace {

constexpr int kLevels = 53;
constexpr double kBallLift = 0.4; // the Pixel ball's radius: markers ride at its centre
const V3 kUp{0, 1, 0};

// What a stretch of a Pixel level is; each piece is taught alone (in its
// first level) before levels mix it with the others.
enum class Piece { Run, Drop, Spring, Props, Drum, Platform, Hammer, Seesaw };

struct PieceInfo {
    Piece kind;
    int firstLevel;
    bool hard; // earns a checkpoint before it
};

const PieceInfo kPieces[] = {
    {Piece::Drop, 2, false},    {Piece::Spring, 4, true},   {Piece::Props, 5, false}, {Piece::Drum, 6, true},
    {Piece::Platform, 7, true}, {Piece::Hammer, 8, true},   {Piece::Seesaw, 9, true},
};

bool isHard(Piece p) {
    for (const auto& i : kPieces)
        if (i.kind == p) return i.hard;
    return false;
}

// A small palette per group of levels: two top colours for the checker,
// the rails' colour, and the UFO's.
struct Palette {
    unsigned topA, topB, rail, ufo;
};
const Palette kPalettes[] = {
    {0x3DDC84, 0x2BB673, 0xFFD23F, 0xFF4D6D}, {0x4D8BFF, 0x2F6BE8, 0xFF8A1F, 0xFFE14D},
    {0xFF5A5A, 0xE03E3E, 0xFFE14D, 0x4DE1FF}, {0xFFD23F, 0xF0B90B, 0x9B5CFF, 0xFF4D6D},
    {0xB06CFF, 0x9446F0, 0x3DE8FF, 0xFFE14D}, {0x2FE0F0, 0x10BFD0, 0xFF4D8D, 0xFFD23F},
};

Json box(V3 size, V3 centre = {0, 0, 0}, bool trigger = false) {
    Json f = {{"size", vec(size)}};
    if (centre.x != 0 || centre.y != 0 || centre.z != 0) f["center"] = vec(centre);
    if (trigger) f["isTrigger"] = true;
    return f;
}

Json solid(unsigned rgb) { return Json::object({{"shader", "Standard"}, {"color", colour(rgb)}}); }

// A visible cube of the primitive mesh: scaled, coloured, without collider.
Node cube(const std::string& name, V3 position, V3 size, const Json& material) {
    Node n(name);
    n.position(position).scale(size);
    n.component("MeshFilter", {{"mesh", "box"}});
    n.component("MeshRenderer", {{"materials", Json::array({material})}});
    return n;
}

Node meshObject(const std::string& name, const std::string& mesh, const std::string& tag,
                const std::string& colliderMesh) {
    Node n(name);
    n.tag(tag);
    n.component("MeshFilter", {{"mesh", mesh}});
    n.component("MeshRenderer", {{"materials", Json::array({"Materials/VertexColour"})}});
    if (!colliderMesh.empty()) n.component("MeshCollider", {{"mesh", colliderMesh}});
    return n;
}

// An axis-aligned block drawn as one-metre voxels: a checker on top, sides
// banded per voxel, the bottom in shadow.
void voxelBlock(Mesh& visual, Mesh* collider, V3 lo, V3 hi, Colour a, Colour b, bool topOnly = true) {
    const V3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const double sx = hi.x - lo.x, sy = hi.y - lo.y, sz = hi.z - lo.z;
    const int nx = std::max(1, static_cast<int>(std::lround(sx))), nz = std::max(1, static_cast<int>(std::lround(sz)));
    const int ny = std::max(1, static_cast<int>(std::lround(sy)));
    const double cx = sx / nx, cz = sz / nz, cy = sy / ny;
    auto pick = [&](int i) { return i % 2 ? b : a; };
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            V3 p{lo.x + i * cx, hi.y, lo.z + k * cz};
            visual.quad(p, p + z * cz, p + z * cz + x * cx, p + x * cx, pick(i + k));
        }
    for (int j = 0; j < ny; ++j) {
        const double y0 = lo.y + j * cy;
        for (int i = 0; i < nx; ++i) {
            Colour c = shade(pick(i + j + 1), 0.72);
            V3 p{lo.x + i * cx, y0, lo.z};
            visual.quad(p, p + y * cy, p + y * cy + x * cx, p + x * cx, c); // facing -Z
            V3 q{lo.x + (i + 1) * cx, y0, hi.z};
            visual.quad(q, q + y * cy, q + y * cy - x * cx, q - x * cx, c); // facing +Z
        }
        for (int k = 0; k < nz; ++k) {
            Colour c = shade(pick(k + j), 0.62);
            V3 p{lo.x, y0, lo.z + (k + 1) * cz};
            visual.quad(p, p + y * cy, p + y * cy - z * cz, p - z * cz, c); // facing -X
            V3 q{hi.x, y0, lo.z + k * cz};
            visual.quad(q, q + y * cy, q + y * cy + z * cz, q + z * cz, c); // facing +X
        }
    }
    visual.quad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, shade(a, 0.4));
    // Only a path's top collides: the side faces of blocks laid end to end
    // would catch a ball rolling over their seam. Rails collide whole.
    if (!collider) return;
    if (topOnly)
        collider->quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, a);
    else
        collider->box((lo + hi) * 0.5, {sx * 0.5, sy * 0.5, sz * 0.5}, x, y, z, a);
}

class PixelLevel {
public:
    PixelLevel(int level) : level_(level), d_((level - 1) / double(kLevels - 1)), rng_(level * 104729u + 17u) {
        palette_ = kPalettes[static_cast<size_t>(((level - 1) / 9) % 6)];
        width_ = level <= 3 ? 5 : std::max(4.0, std::round(5 - 2.4 * d_));
    }

    Node build();
    Mesh track, trackCollider, rails, railCollider;

private:
    V3 f() const { return heading_ == 0 ? V3{0, 0, 1} : heading_ == 1 ? V3{1, 0, 0} : V3{-1, 0, 0}; }
    V3 r() const { return cross(kUp, f()); }
    V3 euler() const { return eulerOf(f(), kUp); }
    Colour a() const { return rgb(palette_.topA); }
    Colour b() const { return rgb(palette_.topB); }

    // A block from the cursor along the heading, `length` long, `width`
    // wide, its top at the cursor's height.
    void slab(double length, double width, V3 from);
    // A collider on the face of the block about to be laid that looks back
    // along the path: the far side of a seesaw, which the ball waits against.
    void backFace(double width);
    void rail(V3 from, double length, double lateral);
    // Rails across the seam at the cursor where the path narrows from
    // `wide` to its own width (or widens from it): they close the corners
    // in which a ball would wedge against a rail's end or roll off.
    void shoulders(double wide);
    void run(double length, bool coins = true, bool guarded = true);
    void turn(int side); // +1 right, -1 left
    // A turn off the straight line, or back onto it; sideways stretches
    // lead back toward the level's centre line, so levels stay compact.
    void bend();
    void piece(Piece p);
    void checkpoint();
    void marker(V3 at, const std::string& action, double speed, const std::string& target = "");
    void slowMarkersBefore(V3 at, double within, double speed);

    int level_;
    double d_;
    Random rng_;
    Palette palette_;
    double width_;
    V3 p_{0, 0, 0};
    int heading_ = 0; // 0 +Z, 1 +X, 2 -X
    double lowest_ = 0;
    double walked_ = 0, lastCheckpoint_ = 0;
    int obstacles_ = 0, coins_ = 0, anchors_ = 0;
    bool keyPlaced_ = false;
    Node obstacleRoot_{"Obstacles"}, coinRoot_{"Coins"}, resetRoot_{"ResetRoot"};
    struct Marker {
        double along; // distance from the start, so they can be put in order
        V3 position, rotation;
        Json fields;
    };
    std::vector<Marker> markers_;
};

void PixelLevel::slab(double length, double width, V3 from) {
    const V3 end = from + f() * length, side = r() * (width * 0.5);
    V3 c0 = from - side, c1 = end + side;
    V3 lo{std::min(c0.x, c1.x), from.y - 1, std::min(c0.z, c1.z)};
    V3 hi{std::max(c0.x, c1.x), from.y, std::max(c0.z, c1.z)};
    voxelBlock(track, &trackCollider, lo, hi, a(), b());
    lowest_ = std::min(lowest_, from.y - 1);
}

void PixelLevel::backFace(double width) {
    const V3 side = r() * (width * 0.5);
    const V3 a0 = p_ - side - kUp, a1 = p_ - side, b1 = p_ + side, b0 = p_ + side - kUp;
    trackCollider.quad(a0, a1, b1, b0, a());
}

void PixelLevel::rail(V3 from, double length, double lateral) {
    const V3 start = from + r() * lateral, end = start + f() * length, side = r() * 0.25;
    V3 c0 = start - side, c1 = end + side;
    V3 lo{std::min(c0.x, c1.x), from.y, std::min(c0.z, c1.z)};
    V3 hi{std::max(c0.x, c1.x), from.y + 0.6, std::max(c0.z, c1.z)};
    Colour c = rgb(palette_.rail);
    voxelBlock(rails, &railCollider, lo, hi, c, shade(c, 0.85), false);
}

void PixelLevel::shoulders(double wide) {
    const Colour c = rgb(palette_.rail);
    for (double side : {-1.0, 1.0}) {
        const V3 c0 = p_ + r() * (side * (width_ * 0.5 - 0.5)) - f() * 0.25;
        const V3 c1 = p_ + r() * (side * (wide * 0.5)) + f() * 0.25;
        voxelBlock(rails, &railCollider, {std::min(c0.x, c1.x), p_.y, std::min(c0.z, c1.z)},
                   {std::max(c0.x, c1.x), p_.y + 0.6, std::max(c0.z, c1.z)}, c, shade(c, 0.85), false);
    }
}

void PixelLevel::marker(V3 at, const std::string& action, double speed, const std::string& target) {
    Json fields = {{"action", action}, {"speed", speed}};
    if (!target.empty()) fields["target"] = target;
    markers_.push_back({walked_ + dot(at - p_, f()), at + kUp * kBallLift, euler(), fields});
}

void PixelLevel::slowMarkersBefore(V3 at, double within, double speed) {
    for (auto& m : markers_) {
        V3 dd = m.position - at;
        dd.y = 0;
        if (length(dd) < within && m.fields["action"] == "roll" && m.fields["speed"].get<double>() > speed)
            m.fields["speed"] = speed;
    }
}

void PixelLevel::run(double length, bool coins, bool guarded) {
    slab(length, width_, p_);
    // Rails along every run but where crates are to be pushed off.
    if (guarded)
        for (double side : {-1.0, 1.0}) rail(p_, length, side * (width_ * 0.5 - 0.25));
    // Keys lie off the line, on every other level, past the first third.
    const bool key = level_ % 2 == 0 && !keyPlaced_ && walked_ > 30 && length >= 10;
    const double keyAt = length * 0.5, keySide = width_ * 0.5 - 0.9;
    const double speed = guarded ? 10 : 8.5;
    for (double s = 1.5; s < length; s += 3) {
        double lateral = key ? keySide * std::max(0.0, 1 - std::abs(s - keyAt) / 4.5) : 0;
        marker(p_ + f() * s + r() * lateral, "roll", speed);
    }
    if (key) {
        V3 at = p_ + f() * keyAt + r() * keySide;
        marker(at, "roll", speed);
        coinRoot_.piece("Pieces/Pixel/Key", "Key", at + kUp * 0.9, euler());
        keyPlaced_ = true;
    } else if (coins && length >= 8) {
        for (double s = 3; s <= length - 3; s += 3)
            coinRoot_.piece("Pieces/Pixel/Coin", "Coin" + std::to_string(++coins_), p_ + f() * s + kUp * 0.8,
                            euler());
    }
    p_ = p_ + f() * length;
    walked_ += length;
}

void PixelLevel::turn(int side) {
    const V3 corner = p_ + f() * (width_ * 0.5);
    slab(width_, width_, p_);
    const double speed = 5.5;
    slowMarkersBefore(corner, 7, 6.5);
    // Rails on the far side and the outer side catch a ball that runs wide.
    // The far rail's face lines up with the rail of the run leaving the
    // bend: set back any further, it leaves a pocket in which a ball pressed
    // against it wedges on the end of that run's rail.
    const V3 far = p_ + f() * (width_ - 0.25);
    {
        Colour c = rgb(palette_.rail);
        V3 half = r() * (width_ * 0.5 + 0.5) + f() * 0.25;
        V3 c0 = far - half, c1 = far + half;
        voxelBlock(rails, &railCollider, {std::min(c0.x, c1.x), p_.y, std::min(c0.z, c1.z)},
                   {std::max(c0.x, c1.x), p_.y + 0.8, std::max(c0.z, c1.z)}, c, shade(c, 0.85), false);
        V3 outer = corner - r() * (side * (width_ * 0.5 + 0.25));
        V3 h2 = f() * (width_ * 0.5 + 0.5) + r() * 0.25;
        V3 d0 = outer - h2, d1 = outer + h2;
        voxelBlock(rails, &railCollider, {std::min(d0.x, d1.x), p_.y, std::min(d0.z, d1.z)},
                   {std::max(d0.x, d1.x), p_.y + 0.8, std::max(d0.z, d1.z)}, c, shade(c, 0.85), false);
    }
    marker(corner, "roll", speed);
    if (heading_ == 0) heading_ = side > 0 ? 1 : 2;
    else heading_ = 0;
    p_ = corner + f() * (width_ * 0.5);
    walked_ += width_;
}

void PixelLevel::bend() {
    if (heading_ != 0) {
        turn(heading_ == 1 ? -1 : 1);
        return;
    }
    const bool right = std::abs(p_.x) < 12 ? rng_.chance(0.5) : p_.x < 0;
    turn(right ? 1 : -1);
}

void PixelLevel::checkpoint() {
    if (walked_ - lastCheckpoint_ < 14) return;
    const V3 at = p_ - f() * 3;
    resetRoot_.child(Node("Anchor" + std::to_string(++anchors_)).position(at).rotation(euler()));
    lastCheckpoint_ = walked_;
}

void PixelLevel::piece(Piece kind) {
    const std::string name = "Piece" + std::to_string(++obstacles_);
    const std::string ref = "#Obstacles/" + name;
    switch (kind) {
    case Piece::Run:
        run(std::round(rng_.range(8, 14)));
        break;
    case Piece::Drop: {
        // A long straight to the step, taken steadily: a ball still
        // swinging from a bend flies off it aslant and past the rails below.
        run(12);
        slowMarkersBefore(p_, 7, 7);
        p_.y -= level_ < 20 ? 1 : 2;
        run(10);
        break;
    }
    case Piece::Spring: {
        run(10, false);
        const double gap = std::round(4 + 3 * d_);
        const V3 pad = p_ - f() * 1.5;
        obstacleRoot_.child(Node(name)
                                .position(pad)
                                .rotation(euler())
                                .component("Obj_Spring_PixelBall", {{"addForce", vec(kUp * 10 + f() * 3)}})
                                .component("BoxCollider", box({width_, 1.0, 1.6}, {0, 0.5, 0}, true))
                                .child(cube("Pad", {0, 0.08, 0}, {width_ - 0.4, 0.16, 1.4}, solid(0xFF3B6B)))
                                .child(cube("Spring", {0, 0.2, 0}, {width_ - 1.2, 0.1, 0.9}, solid(0xFFFFFF))));
        marker(pad - f() * 5, "jump", 9);
        p_ = p_ + f() * gap;
        walked_ += gap;
        p_.y -= 1;
        run(18, false);
        break;
    }
    case Piece::Props: {
        const double length = 18;
        V3 from = p_;
        run(length, false, false);
        const int count = 3 + level_ / 12;
        for (int i = 0; i < count; ++i) {
            const double s = 4 + (length - 8) * (i + 0.5) / count;
            const double lateral = rng_.range(-width_ * 0.3, width_ * 0.3);
            obstacleRoot_.child(Node(name + "_prop" + std::to_string(i))
                                    .tag("Collision_obstacle")
                                    .position(from + f() * s + r() * lateral + kUp * 0.5)
                                    .rotation(euler())
                                    .component("Prop_BoxOrBall_PixelBall")
                                    .component("Rigidbody", {{"mass", 4.0}})
                                    .component("BoxCollider", box({1, 1, 1}))
                                    .child(cube("Crate", {0, 0, 0}, {1, 1, 1}, solid(i % 2 ? 0xC97B3A : 0xE39B4B))));
        }
        // Rails again before anything turns: a ball cutting a bend at the
        // end of the open stretch would roll off its side.
        run(6, false);
        break;
    }
    case Piece::Drum: {
        run(8, false);
        // A broad drum: its top stays nearly flat a metre off the line, and
        // at these degrees per step its surface creeps sideways at 0.5 m/s
        // on the level that teaches it and 1.1 m/s on the last.
        const double gap = std::round(8 + 4 * d_), radius = 3.5;
        obstacleRoot_.child(Node(name)
                                .tag("Collision_path")
                                .position(p_ + f() * (gap * 0.5) - kUp * radius)
                                .rotation(euler())
                                .component("Cylinder_PixelBall", {{"speed", 0.15 + 0.2 * d_}})
                                .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                                .component("CapsuleCollider",
                                           {{"radius", radius}, {"height", gap + 2 * radius}, {"direction", 2}})
                                .child(meshObject("Drum", "Meshes/Pixel/Pieces/drum", "Collision_path", "")
                                           .scale({radius, radius, gap + 0.4})));
        for (double s = 1; s < gap; s += 2.5) marker(p_ + f() * s, "rollDrum", 8, ref);
        p_ = p_ + f() * gap;
        walked_ += gap;
        // A broad apron past the drum catches a ball it has carried aside,
        // with room to come back to the line before the rails begin.
        const double narrow = width_;
        width_ = narrow + 4;
        run(6, false, false);
        width_ = narrow;
        // Slanted rails over the apron's last metres lead a ball that pushes
        // on along them back to the path: square shoulders alone let it
        // slide along their face and off the apron's corner.
        for (double side : {-1.0, 1.0}) {
            const V3 from = p_ - f() * 3 + r() * (side * ((narrow + 4) * 0.5 - 0.2));
            const V3 to = p_ + f() * 0.25 + r() * (side * (narrow * 0.5 - 0.2));
            const V3 along = to - from;
            obstacleRoot_.child(cube(name + "_funnel" + std::to_string(side > 0), (from + to) * 0.5 + kUp * 0.3,
                                     {0.5, 0.6, length(along)}, solid(palette_.rail))
                                    .rotation(eulerOf(normalize(along), kUp))
                                    .tag("Collision_wall")
                                    .component("BoxCollider", box({1, 1, 1})));
        }
        shoulders(narrow + 4);
        run(6, false);
        break;
    }
    case Piece::Platform: {
        run(8, false);
        // A long deck: a ball waiting a little behind its middle keeps a
        // margin behind it while the deck pulls away under it.
        const double gap = std::round(10 + 4 * d_), deck = 6;
        // The ball waits well back from the edge, where a slow drift does
        // not take it over, and comes up to it slowly; the deck rests long
        // enough at each end (6.5 s on the first level with it, 5 s on the
        // last) to be reached at a walking pace from there.
        const V3 edge = p_;
        slowMarkersBefore(edge, 14, 3);
        // Nothing to roll on to between the waiting place and the edge: a
        // marker there would count as reached from the waiting place.
        markers_.erase(std::remove_if(markers_.begin(), markers_.end(),
                                      [&](const Marker& m) {
                                          const double before = dot(edge - m.position, f());
                                          return before >= -0.5 && before < 4.5 && length(m.position - edge) < 2 * width_;
                                      }),
                       markers_.end());
        const V3 from = p_ + f() * (deck * 0.5 + 0.1) - kUp * 0.25;
        const V3 to = p_ + f() * (gap - deck * 0.5 - 0.1) - kUp * 0.25;
        obstacleRoot_.child(
            Node(name)
                .position(from)
                .rotation(euler())
                .component("MovingPlatform_PixelBall",
                           {{"speed", 1.2 + 1.2 * d_}, {"stopTime", 6.5 - 1.5 * d_}, {"EndPosition", vec(to)}})
                .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                .child(cube("Deck", {0, 0, 0}, {width_ - 0.2, 0.5, deck}, solid(palette_.rail))
                           .tag("Collision_path")
                           .component("BoxCollider", box({1, 1, 1}))));
        marker(edge - f() * 4, "waitPlatform", 3, ref);
        marker(to + kUp * 0.25, "ridePlatform", 4, ref);
        p_ = p_ + f() * gap;
        walked_ += gap;
        run(10, false);
        break;
    }
    case Piece::Hammer: {
        // The hammer swings about the world's Z axis, so it stands only on
        // stretches that run along Z (its reversal reads its rotation's z).
        if (heading_ != 0) bend();
        run(6, false);
        const double length = 8, pivotHeight = 5.6; // a long arm sweeps wide of the line at its ends
        const V3 from = p_;
        // Under the hammer the path widens between rails that stop a ball
        // the head knocks aside; at their distance the head swings over
        // them.
        const double wide = 6.5;
        shoulders(wide);
        const double narrow = width_;
        width_ = wide;
        run(length, false);
        width_ = narrow;
        shoulders(wide);
        const V3 plane = from + f() * (length * 0.5);
        const double reach = pivotHeight - 0.6;
        const double post = 4.8; // clear of the head at the ends of its swing
        for (double side : {-1.0, 1.0})
            obstacleRoot_.child(cube(name + "_post" + std::to_string(side > 0),
                                     plane + r() * (side * post) + kUp * ((pivotHeight + 0.5) * 0.5),
                                     {0.5, pivotHeight + 0.5, 0.5}, solid(0x5B5F7A))
                                    .tag("Collision_obstacle")
                                    .component("BoxCollider", box({1, 1, 1})));
        obstacleRoot_.child(
            cube(name + "_beam", plane + kUp * (pivotHeight + 0.5), {2 * post + 0.5, 0.5, 0.5}, solid(0x5B5F7A)));
        obstacleRoot_.child(Node(name)
                                .position(plane + kUp * pivotHeight)
                                .component("Hammer_PixelBall", {{"Speed", 45 + 25 * d_}})
                                .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                                .child(cube("Arm", {0, -reach * 0.5, 0}, {0.3, reach, 0.3}, solid(0xDDDDEE))
                                           .tag("Collision_obstacle")
                                           .component("BoxCollider", box({1, 1, 1})))
                                .child(cube("Head", {0, -reach, 0}, {1.4, 0.9, 1.0}, solid(0xFF3B3B))
                                           .tag("Collision_obstacle")
                                           .component("BoxCollider", box({1, 1, 1}))));
        markers_.erase(std::remove_if(markers_.begin(), markers_.end(),
                                      [&](const Marker& m) {
                                          V3 dd = m.position - plane;
                                          return std::abs(dd.z) < 3 && std::abs(dd.x) < width_;
                                      }),
                       markers_.end());
        marker(plane - f() * 2.5, "waitHammer", 8, ref);
        marker(plane + f() * 2.5, "roll", 9);
        run(6, false);
        break;
    }
    case Piece::Seesaw: {
        run(8, false);
        const double gap = 10;
        const V3 mid = p_ + f() * (gap * 0.5);
        // The board swings between 2 and 22 degrees in its own frame, so the
        // pivot frame leans back by 12 to make it level on average. Its
        // raised end comes up level with the path, never above it: the ball
        // drops onto the board and waits on it for the far end to come up.
        const double lean = 12.0 * kPi / 180.0, tilt = 10.0 * kPi / 180.0;
        const V3 fwd = f() * std::cos(lean) + kUp * std::sin(lean);
        const V3 up = kUp * std::cos(lean) - f() * std::sin(lean);
        const double plank = gap - 0.4;
        obstacleRoot_.child(
            Node(name)
                .position(mid - kUp * (0.25 + plank * 0.5 * std::sin(tilt)))
                .rotation(eulerOf(fwd, up))
                .component("Obj_QiaoQiaoBan_PixelBall", {{"Speed", 6.0 + 6.0 * d_}, {"MaxRota", 10.0}})
                .child(Node("Board")
                           .tag("Collision_path")
                           .rotation({12, 0, 0})
                           .component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
                           .child(cube("Plank", {0, 0, 0}, {width_, 0.5, plank}, solid(0xF6A93B))
                                      .tag("Collision_path")
                                      .component("BoxCollider", box({1, 1, 1})))
                           // Low rails along the board keep a ball that
                           // steers for the next bend from rolling off it.
                           .child(cube("RailLeft", {-(width_ * 0.5 - 0.15), 0.45, 0}, {0.3, 0.4, plank},
                                       solid(palette_.rail))
                                      .tag("Collision_wall")
                                      .component("BoxCollider", box({1, 1, 1})))
                           .child(cube("RailRight", {width_ * 0.5 - 0.15, 0.45, 0}, {0.3, 0.4, plank},
                                       solid(palette_.rail))
                                      .tag("Collision_wall")
                                      .component("BoxCollider", box({1, 1, 1})))));
        for (double s = 1.5; s < gap; s += 2.5) marker(p_ + f() * s, "roll", 6.5);
        p_ = p_ + f() * gap;
        walked_ += gap;
        backFace(width_);
        run(10, false);
        break;
    }
    }
}

std::vector<Piece> planPieces(int level, Random& rng) {
    if (level == 1) return {};
    for (const auto& i : kPieces)
        if (i.firstLevel == level) return {i.kind}; // the new piece, alone
    if (level == 3) return {Piece::Drop};
    std::vector<Piece> known;
    for (const auto& i : kPieces)
        if (i.firstLevel < level) known.push_back(i.kind);
    const double d = (level - 1) / double(kLevels - 1);
    const int count = 2 + static_cast<int>(d * 6.5);
    std::vector<Piece> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(known[static_cast<size_t>(rng.pick(static_cast<int>(known.size())))]);
    }
    return out;
}

Node PixelLevel::build() {
    Node root("Level" + std::to_string(level_));
    // The start pad and the start point.
    const V3 start = p_;
    Node pointStart("Point_Start");
    pointStart.position(start).rotation(euler());
    pointStart.child(Node("StartStop")
                         .component("StartStop_PixelBall")
                         .component("BoxCollider", box({width_, 2, 3}, {0, 1, 2}, true)));
    run(6, false);

    const std::vector<Piece> pieces = planPieces(level_, rng_);
    if (level_ == 1) {
        run(14);
        turn(1);
        run(12);
        turn(-1);
        run(16);
    } else {
        run(10);
        if (level_ == 3) {
            turn(-1);
            run(10);
            turn(1);
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (isHard(pieces[i])) checkpoint();
            piece(pieces[i]);
            // A breather between the hard parts, bending now and then.
            if (rng_.chance(0.45) && pieces[i] != Piece::Hammer) bend();
            run(std::round(rng_.range(6, 12)));
        }
    }
    if (heading_ != 0) bend();
    run(6, false);

    // The goal: a pad under the UFO, whose beam takes the ball up.
    const double pad = std::max(width_ + 2, 6.0);
    slab(pad, pad, p_);
    const V3 ufo = p_ + f() * (pad * 0.5);
    marker(ufo, "roll", 6);
    const Palette& pal = palette_;
    Node ufoNode("UFO");
    ufoNode.tag("Collision_Win")
        .position(ufo)
        .rotation(euler())
        .component("BoxCollider", box({2.6, 0.3, 2.6}, {0, 0.15, 0}))
        .child(cube("Disc", {0, 0.15, 0}, {2.6, 0.3, 2.6}, solid(0xB8FFF6)))
        .child(cube("Beam", {0, 3.9, 0}, {2.2, 7.2, 2.2},
                    Json::object({{"shader", "Unlit/Transparent"}, {"color", "#9CFFF466"}})))
        .child(cube("Hull", {0, 7.9, 0}, {5.0, 0.8, 5.0}, solid(0x9AA3B8)))
        .child(cube("Rim", {0, 7.6, 0}, {6.2, 0.4, 6.2}, solid(pal.ufo)))
        .child(cube("Dome", {0, 8.7, 0}, {2.6, 1.0, 2.6},
                    Json::object({{"shader", "Unlit/Transparent"}, {"color", "#7FE8FFB0"}})));
    for (int i = 0; i < 4; ++i) {
        const double ang = i * kPi * 0.5;
        ufoNode.child(cube("Light" + std::to_string(i), {2.7 * std::cos(ang), 7.35, 2.7 * std::sin(ang)},
                           {0.5, 0.3, 0.5}, Json::object({{"shader", "Unlit/Color"}, {"color", "#FFF27A"}})));
    }

    Node pointRoot("PointRoot");
    pointRoot.child(pointStart);
    pointRoot.child(ufoNode);
    pointRoot.child(Node("Point_Die").position({start.x, lowest_ - 12, start.z}));
    pointRoot.child(Node("CameraPoint").position(ufo - f() * 2 + kUp * 0.5).rotation(euler()));

    const std::string meshes = "Meshes/Pixel/Level" + std::to_string(level_) + "_";
    root.child(pointRoot);
    root.child(meshObject("Track", meshes + "track", "Collision_path", meshes + "track_collider"));
    if (!rails.empty()) root.child(meshObject("Rails", meshes + "rails", "Collision_wall", meshes + "rails_collider"));
    root.child(resetRoot_);
    root.child(coinRoot_);
    root.child(obstacleRoot_);
    std::stable_sort(markers_.begin(), markers_.end(),
                     [](const Marker& x, const Marker& y) { return x.along < y.along; });
    Node path("BotPath");
    for (size_t i = 0; i < markers_.size(); ++i)
        path.child(Node("P" + std::to_string(i))
                       .position(markers_[i].position)
                       .rotation(markers_[i].rotation)
                       .component("BotMarker", markers_[i].fields));
    root.child(path.active(false));
    return root;
}

bool writePieceMeshes(const std::filesystem::path& out) {
    // A unit drum along Z (radius 1, length 1): twelve blocky staves.
    Mesh drum;
    constexpr int kSides = 12;
    for (int k = 0; k < kSides; ++k) {
        double a0 = 2 * kPi * k / kSides, a1 = 2 * kPi * (k + 1) / kSides;
        V3 p0{std::sin(a0), std::cos(a0), -0.5}, p1{std::sin(a1), std::cos(a1), -0.5};
        V3 q0{p0.x, p0.y, 0.5}, q1{p1.x, p1.y, 0.5};
        drum.quad(p0, q0, q1, p1, (k % 2) ? rgb(0xFF4D8D) : rgb(0xFFFFFF));
        drum.triangle({0, 0, -0.5}, p0, p1, rgb(0xC0C0D0));
        drum.triangle({0, 0, 0.5}, q1, q0, rgb(0xC0C0D0));
    }
    return writeText(out / "Meshes/Pixel/Pieces/drum.mesh", drum.file());
}

} // namespace

bool writePixelLevels(const std::filesystem::path& out) {
    bool ok = writePieceMeshes(out);
    for (int k = 1; k <= kLevels; ++k) {
        PixelLevel level(k);
        Node root = level.build();
        auto meshFile = [&](const std::string& part) {
            return out / "Meshes/Pixel" / ("Level" + std::to_string(k) + "_" + part + ".mesh");
        };
        ok = writeText(meshFile("track"), level.track.file()) && ok;
        ok = writeText(meshFile("track_collider"), level.trackCollider.file()) && ok;
        if (!level.rails.empty()) {
            ok = writeText(meshFile("rails"), level.rails.file()) && ok;
            ok = writeText(meshFile("rails_collider"), level.railCollider.file()) && ok;
        }
        ok = writeJson(out / "my_levels/my_pixel_levels" / ("pixelLevel_" + std::to_string(k) + ".json"),
                       root.json()) &&
             ok;
    }
    return ok;
}

} // namespace levelgen
