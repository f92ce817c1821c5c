#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/physics/CollisionTree.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderComponents.h"
#include "support/AssetFolder.h"

using namespace engine;

namespace {

// Two triangles of a quad.
std::string quadFile() {
    MeshFileData quad;
    quad.vertices = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1};
    quad.subMeshes = {{0, 1, 2, 2, 1, 3}};
    return encodeMeshFile(quad);
}

// A level-like template: a drawn and colliding mesh, and a coin piece.
constexpr const char* kLevel = R"({"name": "Level", "children": [
    {"name": "Track", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Meshes/Track"}},
        {"type": "MeshCollider", "fields": {"mesh": "Meshes/Track"}}]},
    {"template": "Pieces/Coin", "position": [0, 1, 0]}]})";

class TemplatePrefetchTest : public testing::Test {
protected:
    void SetUp() override {
        registerPhysicsComponents(ComponentRegistry::instance());
        registerRenderComponents(ComponentRegistry::instance());
        assets.write("Levels/One.json", kLevel);
        assets.write("Pieces/Coin.json", R"({"name": "Coin"})");
    }
    std::filesystem::path file(const std::string& relative) const {
        return Resources::roots().front() / relative;
    }
    // Held by the test, as the read ahead is kept only while it is held.
    static std::shared_ptr<Resources::TemplateAhead> prefetchAndWait(const std::string& path) {
        auto ahead = Resources::prefetchTemplate(path);
        EXPECT_NE(ahead, nullptr);
        for (int waits = 0; ahead && waits < 500 && !Resources::templateReady(*ahead); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(ahead && Resources::templateReady(*ahead));
        return ahead;
    }

    Engine engine;
    AssetFolder assets;
};

// The mesh file is gone before the load: what the level and its copy use
// can only come from the worker's read.
TEST_F(TemplatePrefetchTest, TheMeshesReadAheadAreTheOnesTheTemplateAndItsInstancesUse) {
    assets.write("Meshes/Track.mesh", quadFile());
    auto ahead = prefetchAndWait("Levels/One");
    std::filesystem::remove(file("Meshes/Track.mesh"));

    auto level = Resources::load<Template>("Levels/One");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();
    auto mesh = Resources::load<Mesh>("Meshes/Track");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "Track");
    EXPECT_EQ(mesh->triangleCount(), 2);

    GameObject* copy = instantiate(level);
    ASSERT_NE(copy, nullptr);
    Transform* track = copy->transform().find("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->gameObject().getComponent<MeshFilter>()->sharedMesh(), mesh);
    const auto& tree = track->gameObject().getComponent<MeshCollider>()->tree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->triangleCount(), 2u);
    EXPECT_EQ(tree, Resources::load<CollisionTree>("Meshes/Track"));
    EXPECT_NE(copy->transform().find("Coin"), nullptr);
}

// An asset someone holds stays the one object of its path.
TEST_F(TemplatePrefetchTest, AMeshAlreadyLoadedIsKeptOverTheOneReadAhead) {
    assets.write("Meshes/Track.mesh", quadFile());
    auto held = Resources::load<Mesh>("Meshes/Track");
    ASSERT_NE(held, nullptr);
    auto ahead = prefetchAndWait("Levels/One");

    GameObject* copy = instantiate(Resources::load<Template>("Levels/One"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().find("Track")->gameObject().getComponent<MeshFilter>()->sharedMesh(), held);
}

// A fault found on the worker is reported when the asset is loaded, once,
// naming the file; the rest of the level loads.
TEST_F(TemplatePrefetchTest, ADamagedMeshReadAheadIsReportedByNameWhenLoaded) {
    std::string cut = quadFile();
    cut.resize(cut.size() - 5);
    assets.write("Meshes/Track.mesh", cut);
    auto ahead = prefetchAndWait("Levels/One");
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();

    auto level = Resources::load<Template>("Levels/One");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(assets.errors.size(), 2u);
    EXPECT_NE(assets.errors[0].find("Track.mesh: the file ends inside the indices"), std::string::npos)
        << assets.errors[0];
    EXPECT_NE(assets.errors[1].find("One.json: /children/0/components/1/fields/mesh: no CollisionTree"),
              std::string::npos)
        << assets.errors[1];
    GameObject* copy = instantiate(level);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().find("Track")->gameObject().getComponent<MeshFilter>()->sharedMesh(),
              nullptr);
}

// Made one object a call: each call reads the next object in the file's
// order (its faults reported then), and the load takes what was made.
TEST_F(TemplatePrefetchTest, ATemplateMadeAheadAnObjectAtATimeIsTheOneLoaded) {
    assets.write("Meshes/Track.mesh", quadFile());
    assets.write("Levels/Odd.json", R"({"name": "Level", "children": [
        {"name": "Track", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/Track"}}]},
        {"template": "Pieces/Coin"},
        {"name": "Odd", "colour": 1, "children": [{"name": "Inner", "shade": 2}]}]})");
    auto ahead = prefetchAndWait("Levels/Odd");
    std::vector<size_t> errorsAfterEachCall;
    bool made = false;
    for (int calls = 0; calls < 10 && !made; ++calls) {
        made = Resources::makeTemplateAhead(*ahead, 1);
        errorsAfterEachCall.push_back(assets.errors.size());
    }
    // Level, Track, the coin, Odd (a fault) and Inner (another).
    EXPECT_EQ(errorsAfterEachCall, (std::vector<size_t>{0, 0, 0, 1, 2}));
    ASSERT_EQ(assets.errors.size(), 2u);
    EXPECT_NE(assets.errors[0].find("/children/2/colour: unknown key"), std::string::npos) << assets.errors[0];
    EXPECT_NE(assets.errors[1].find("/children/2/children/0/shade: unknown key"), std::string::npos)
        << assets.errors[1];

    // What the load gives is what was made, not the file as it is now.
    assets.write("Levels/Odd.json", R"({"name": "Changed"})");
    auto level = Resources::load<Template>("Levels/Odd");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(assets.errors.size(), 2u);
    const auto& children = level->root().children;
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].name, "Track");
    EXPECT_EQ(children[1].name, "Coin");
    EXPECT_NE(children[1].piece, nullptr);
    ASSERT_EQ(children[2].children.size(), 1u);
    EXPECT_EQ(children[2].children[0].name, "Inner");
    EXPECT_NE(Resources::load<Mesh>("Meshes/Track"), nullptr);
}

// Needed before it is made (a quick win), the rest is made in the load.
TEST_F(TemplatePrefetchTest, ALoadOfATemplateHalfMadeAheadMakesTheRestAtOnce) {
    assets.write("Meshes/Track.mesh", quadFile());
    auto ahead = prefetchAndWait("Levels/One");
    EXPECT_FALSE(Resources::makeTemplateAhead(*ahead, 1));
    assets.write("Levels/One.json", R"({"name": "Changed"})");

    GameObject* copy = instantiate(Resources::load<Template>("Levels/One"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();
    ASSERT_NE(copy->transform().find("Track"), nullptr);
    EXPECT_NE(copy->transform().find("Track")->gameObject().getComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_NE(copy->transform().find("Coin"), nullptr);
}

// The piece templates a template names, and theirs, are read with it: the
// load makes them of what was read, not of their files as they are now.
TEST_F(TemplatePrefetchTest, ThePiecesATemplateNamesAreReadAheadWithIt) {
    assets.write("Levels/Boxed.json", R"({"name": "Level", "children": [{"template": "Pieces/Box"}]})");
    assets.write("Pieces/Box.json", R"({"name": "Box", "children": [{"template": "Pieces/Lid"}]})");
    assets.write("Pieces/Lid.json", R"({"name": "Lid"})");
    auto ahead = prefetchAndWait("Levels/Boxed");
    assets.write("Pieces/Box.json", R"({"name": "Changed"})");
    assets.write("Pieces/Lid.json", R"({"name": "Changed"})");

    GameObject* copy = instantiate(Resources::load<Template>("Levels/Boxed"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();
    EXPECT_NE(copy->transform().find("Box"), nullptr);
    EXPECT_NE(copy->transform().find("Box/Lid"), nullptr);
}

// While its read ahead is held, a template is kept once loaded (whether it
// was loaded before the read ahead or from it), so no load reads its file
// again; once both are let go of, the file is read.
TEST_F(TemplatePrefetchTest, ATemplateIsKeptWhileItsReadAheadIsHeld) {
    for (bool loadedFirst : {true, false}) {
        SCOPED_TRACE(loadedFirst ? "loaded before the read ahead" : "loaded from the read ahead");
        const std::string path = loadedFirst ? "Levels/Before" : "Levels/After";
        assets.write(path + ".json", R"({"name": "Level"})");
        std::shared_ptr<Resources::TemplateAhead> ahead;
        std::weak_ptr<Template> first;
        if (loadedFirst) {
            auto held = Resources::load<Template>(path);
            first = held;
            ahead = Resources::prefetchTemplate(path);
        } else {
            ahead = prefetchAndWait(path);
            first = Resources::load<Template>(path);
        }
        ASSERT_NE(ahead, nullptr);
        assets.write(path + ".json", R"({"name": "Changed"})");
        auto again = Resources::load<Template>(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->name(), "Level");
        EXPECT_EQ(again, first.lock());

        again.reset();
        ahead.reset();
        ASSERT_NE(Resources::load<Template>(path), nullptr);
        EXPECT_EQ(Resources::load<Template>(path)->name(), "Changed");
    }
}

// Templates read ahead together are all kept, and each is made apart: making
// one does not drop another's making.
TEST_F(TemplatePrefetchTest, TemplatesReadAheadTogetherAreAllKeptAndMadeApart) {
    const std::vector<std::string> names = {"A", "B", "C"};
    std::vector<std::shared_ptr<Resources::TemplateAhead>> ahead;
    for (const std::string& name : names) {
        assets.write("Levels/" + name + ".json",
                     R"({"name": ")" + name + R"(", "children": [{"name": "First"}, {"name": "Second"}]})");
        ahead.push_back(prefetchAndWait("Levels/" + name));
    }
    for (auto& each : ahead) EXPECT_FALSE(Resources::makeTemplateAhead(*each, 1));
    for (const std::string& name : names) assets.write("Levels/" + name + ".json", R"({"name": "Changed"})");

    for (const std::string& name : names) {
        auto level = Resources::load<Template>("Levels/" + name);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name(), name);
        EXPECT_EQ(level->root().children.size(), 2u);
    }
}

TEST_F(TemplatePrefetchTest, ADamagedTemplateReadAheadIsReportedByNameAndLoadsAsNothing) {
    assets.write("Levels/Two.json", R"({"name": "Level", "children": [)");
    auto ahead = prefetchAndWait("Levels/Two");
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();
    // Nothing to make ahead: the load reads it again and says what is wrong.
    EXPECT_TRUE(Resources::makeTemplateAhead(*ahead, 1));

    EXPECT_EQ(Resources::load<Template>("Levels/Two"), nullptr);
    ASSERT_EQ(assets.errors.size(), 1u);
    EXPECT_NE(assets.errors[0].find("Two.json: at /children"), std::string::npos) << assets.errors[0];
}

} // namespace
