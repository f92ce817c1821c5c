#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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
    static void prefetchAndWait(const std::string& path) {
        Resources::prefetchTemplate(path);
        for (int waits = 0; waits < 500 && !Resources::templateReady(path); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(Resources::templateReady(path));
    }

    Engine engine;
    AssetFolder assets;
};

// The mesh file is gone before the load: what the level and its copy use
// can only come from the worker's read.
TEST_F(TemplatePrefetchTest, TheMeshesReadAheadAreTheOnesTheTemplateAndItsInstancesUse) {
    assets.write("Meshes/Track.mesh", quadFile());
    prefetchAndWait("Levels/One");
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
    prefetchAndWait("Levels/One");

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
    prefetchAndWait("Levels/One");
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

TEST_F(TemplatePrefetchTest, ADamagedTemplateReadAheadIsReportedByNameAndLoadsAsNothing) {
    assets.write("Levels/Two.json", R"({"name": "Level", "children": [)");
    prefetchAndWait("Levels/Two");
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();

    EXPECT_EQ(Resources::load<Template>("Levels/Two"), nullptr);
    ASSERT_EQ(assets.errors.size(), 1u);
    EXPECT_NE(assets.errors[0].find("Two.json: at /children"), std::string::npos) << assets.errors[0];
}

} // namespace
