// The pacing of the shipped Sky levels, read from the files the level
// generator wrote into the build tree: where a player comes back after a
// fall, how dense the hazards are, and how many track colours there are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/JsonFile.h"
#include "engine/render/MeshFile.h"
#include "engine/math/Math.h"

namespace {

using engine::Json;
using engine::Vec3;

constexpr int kSkyLevels = 50;
// Metres of track between two places a player comes back to (the gate, the
// checkpoints, the goal), measured along the level's line.
constexpr float kMostTrackBetweenCheckpoints = 155;

std::string levelFile(int level, const std::string& part = "") {
    if (!part.empty())
        return std::string(ROLLWAY_GENERATED_ASSETS) + "/Meshes/Sky/Level" + std::to_string(level) + "_" + part +
               ".mesh";
    return std::string(ROLLWAY_GENERATED_ASSETS) + "/my_levels/my_sky_levels/skyLevel_" + std::to_string(level) +
           ".json";
}

const Json* childNamed(const Json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const Json& child : node["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

Vec3 positionOf(const Json& node) {
    if (!node.contains("position")) return Vec3(0.0f);
    const Json& p = node["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

bool carries(const Json& node, const std::string& type) {
    if (!node.contains("components")) return false;
    for (const Json& c : node["components"])
        if ((c.is_string() && c == type) || (c.is_object() && c.value("type", "") == type)) return true;
    return false;
}

// One level as a player meets it along the generator's own line (the bot's
// path markers, gate to goal): the distances of its checkpoints and hazards.
struct LevelPace {
    float length = 0;
    std::vector<float> checkpoints;
    std::vector<float> hazards; // where each hazard's first piece stands
};

class Line {
public:
    explicit Line(std::vector<Vec3> points) : points_(std::move(points)) {
        along_.push_back(0);
        for (size_t i = 1; i < points_.size(); ++i)
            along_.push_back(along_.back() + engine::math::distance(points_[i - 1], points_[i]));
    }
    float length() const { return along_.back(); }
    // Distance along the line of the point nearest to p.
    float distanceOf(Vec3 p) const {
        float best = 1e30f, at = 0;
        for (size_t i = 1; i < points_.size(); ++i) {
            const Vec3 a = points_[i - 1], ab = points_[i] - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const float d = engine::math::distance(p, a + ab * t);
            if (d < best) {
                best = d;
                at = along_[i - 1] + t * (along_[i] - along_[i - 1]);
            }
        }
        return at;
    }

private:
    std::vector<Vec3> points_;
    std::vector<float> along_;
};

// The piece names the generator gives: the hazard's kind and number
// ("spinner3"), then its part ("spinner3_in").
std::string hazardOf(const std::string& pieceName) {
    size_t end = 0;
    while (end < pieceName.size() && std::isalpha(static_cast<unsigned char>(pieceName[end]))) ++end;
    while (end < pieceName.size() && std::isdigit(static_cast<unsigned char>(pieceName[end]))) ++end;
    return pieceName.substr(0, end);
}

LevelPace paceOf(int level) {
    LevelPace pace;
    const auto json = engine::readJsonFile(levelFile(level));
    if (!json) {
        ADD_FAILURE() << "no generated level " << level << " at " << levelFile(level);
        return pace;
    }
    const Json* path = childNamed(*json, "BotPath");
    const Json* resets = childNamed(*json, "ResetRoot");
    const Json* obstacles = childNamed(*json, "Obstacles");
    if (!path || !resets || !obstacles) {
        ADD_FAILURE() << "level " << level << " lacks its line, checkpoints or obstacles";
        return pace;
    }
    std::vector<Vec3> points;
    for (const Json& marker : (*path)["children"]) points.push_back(positionOf(marker));
    const Line line(points);
    pace.length = line.length();
    if (resets->contains("children"))
        for (const Json& anchor : (*resets)["children"]) pace.checkpoints.push_back(line.distanceOf(positionOf(anchor)));
    std::map<std::string, float> firstPiece;
    if (obstacles->contains("children"))
        for (const Json& piece : (*obstacles)["children"]) {
            // Mass zones change the ball, they do not threaten it.
            if (carries(piece, "addPlayerMass") || carries(piece, "cutPlayerMass")) continue;
            const float at = line.distanceOf(positionOf(piece));
            auto [it, fresh] = firstPiece.emplace(hazardOf(piece.value("name", "")), at);
            if (!fresh) it->second = std::min(it->second, at);
        }
    for (const auto& [name, at] : firstPiece) pace.hazards.push_back(at);
    std::sort(pace.checkpoints.begin(), pace.checkpoints.end());
    std::sort(pace.hazards.begin(), pace.hazards.end());
    return pace;
}

float hazardsPer100m(const LevelPace& pace) { return pace.length > 0 ? 100 * pace.hazards.size() / pace.length : 0; }

class SkyLevelAuditTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int level = 1; level <= kSkyLevels; ++level) paces().push_back(paceOf(level));
    }
    static std::vector<LevelPace>& paces() {
        static std::vector<LevelPace> all;
        return all;
    }
    static const LevelPace& level(int n) { return paces().at(static_cast<size_t>(n - 1)); }
};

TEST_F(SkyLevelAuditTest, EveryHazardHasACheckpointBeforeItAndNoStretchBetweenThemIsLong) {
    for (int n = 1; n <= kSkyLevels; ++n) {
        const LevelPace& pace = level(n);
        float previous = 0;
        for (float hazard : pace.hazards) {
            const bool guarded = std::any_of(pace.checkpoints.begin(), pace.checkpoints.end(),
                                             [&](float c) { return c >= previous && c < hazard; });
            EXPECT_TRUE(guarded) << "level " << n << ": no checkpoint before the hazard at " << hazard << " m";
            previous = hazard;
        }
        std::vector<float> comeBack{0};
        comeBack.insert(comeBack.end(), pace.checkpoints.begin(), pace.checkpoints.end());
        comeBack.push_back(pace.length);
        for (size_t i = 1; i < comeBack.size(); ++i)
            EXPECT_LE(comeBack[i] - comeBack[i - 1], kMostTrackBetweenCheckpoints)
                << "level " << n << ": " << comeBack[i] - comeBack[i - 1] << " m of track from " << comeBack[i - 1]
                << " m on without a checkpoint";
    }
}

TEST_F(SkyLevelAuditTest, LateLevelsAreDenserThanTheFirstMixedOnes) {
    auto meanDensity = [](int from, int to) {
        float sum = 0;
        for (int n = from; n <= to; ++n) sum += hazardsPer100m(level(n));
        return sum / static_cast<float>(to - from + 1);
    };
    const float early = meanDensity(11, 20), late = meanDensity(41, 50);
    EXPECT_GT(late, early) << "hazards per 100 m: levels 11-20 " << early << ", levels 41-50 " << late;
    EXPECT_GT(late, 0.6f) << "hazards per 100 m in levels 41-50";
}

TEST_F(SkyLevelAuditTest, TrackColoursChangeWithTheLevelGroup) {
    // The first vertex colour of a level's track mesh is its top colour.
    std::set<std::vector<float>> tops;
    for (int n = 1; n <= kSkyLevels; n += 5) {
        const auto bytes = engine::readWholeFile(levelFile(n, "path"));
        std::string error;
        const auto mesh = bytes ? engine::decodeMeshFile(*bytes, error) : std::nullopt;
        ASSERT_TRUE(mesh && mesh->colors.size() >= 4) << levelFile(n, "path") << ": " << error;
        tops.insert(std::vector<float>(mesh->colors.begin(), mesh->colors.begin() + 4));
    }
    EXPECT_GT(tops.size(), 6u);
}

} // namespace
