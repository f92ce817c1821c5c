/*
 * Checks how Resources turns a path without extension into a shared asset: which root wins, which
 * paths are refused and how long a loaded object lives. The root list and the cache belong to
 * Resources itself, not to a test, so both fixtures set the roots before a test body runs, and the
 * one that uses a temporary folder puts the fixture roots back afterwards. The lifetime tests
 * rewrite a file between loads, so the text that comes back tells whether the file was read again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "support/TempDir.h"

#include <fstream>

using namespace engine;
using assets_test::LogCapture;

namespace {

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override { assets_test::useFixtureRoots(); }
};

TEST_F(ResourcesTest, LoadsTextFromTxtAndJsonFilesByPathWithoutExtension) {
    auto notes = Resources::load<TextAsset>("Shared/notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text, "plain words\nsecond line\n");
    EXPECT_EQ(notes->name, "notes");

    auto config = Resources::load<TextAsset>("QzConfig/configs");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->name, "configs");
    EXPECT_EQ(nlohmann::json::parse(config->text)["other"]["vn_app_id"], "demo-app");
}

TEST_F(ResourcesTest, GeneratedRootIsSearchedBeforeSourceRoot) {
    auto text = Resources::load<TextAsset>("Shared/override");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "from generated\n");

    // Replaces the whole root list, so only the source copy can be found. The generated object is
    // still held by text, so a held object must not be served once the roots have changed.
    Resources::setRoots({assets_test::kFixtures + "/source"});
    EXPECT_EQ(Resources::load<TextAsset>("Shared/override")->text, "from source\n");
}

TEST_F(ResourcesTest, SamePathGivesTheSameCachedObject) {
    auto first = Resources::load<TextAsset>("Shared/notes");
    auto second = Resources::load<TextAsset>("Shared/notes");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());

    // first is still held, so without this call the next load would give the same object. Holding
    // it also keeps its address occupied, so the new object cannot land there and spoil the
    // pointer comparison.
    Resources::clearCache();
    EXPECT_NE(Resources::load<TextAsset>("Shared/notes").get(), first.get());
}

// Content in a folder of its own, written by the test.
class ReleasedResourcesTest : public testing::Test {
protected:
    // dir is a member, so it is built before SetUp runs and destroyed only after TearDown has
    // moved the roots away from it.
    void SetUp() override { Resources::setRoots({dir.path()}); }
    void TearDown() override { assets_test::useFixtureRoots(); }
    void write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir.path() / file).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so a
        // load on the next line sees the full text.
        std::ofstream(dir.path() / file, std::ios::binary | std::ios::trunc) << text;
    }
    TempDir dir;
};

TEST_F(ReleasedResourcesTest, AnAssetIsFreedWithItsLastHolderAndReadAgainOnItsNextUse) {
    write("Notes/a.txt", "first");
    auto holder = Resources::load<TextAsset>("Notes/a");
    auto second = Resources::load<TextAsset>("Notes/a");
    std::weak_ptr<TextAsset> watch = holder;
    write("Notes/a.txt", "rewritten");
    EXPECT_EQ(Resources::load<TextAsset>("Notes/a")->text, "first") << "held: shared, not read again";

    holder.reset();
    EXPECT_FALSE(watch.expired()) << "a second holder keeps it";
    second.reset();
    EXPECT_TRUE(watch.expired()) << "the cache kept it alive";
    auto again = Resources::load<TextAsset>("Notes/a");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text, "rewritten");
}

TEST_F(ReleasedResourcesTest, ATemplateHoldsItsPiecesAndFreesThemWithIt) {
    write("Levels/level.json", R"({"children": [{"template": "Pieces/step"}, {"template": "Pieces/step"}]})");
    write("Pieces/step.json", R"({"name": "Step"})");
    auto level = Resources::load<Template>("Levels/level");
    ASSERT_NE(level, nullptr);
    // Kept weak, and the pointer returned by the load dies with this statement, so after
    // level.reset() nothing in the test holds the piece.
    std::weak_ptr<const Template> piece = Resources::load<Template>("Pieces/step");
    ASSERT_EQ(level->root().children.size(), 2u);
    EXPECT_EQ(level->root().children[0].piece, piece.lock()) << "both children share the one piece";
    EXPECT_EQ(level->root().children[1].piece, piece.lock());

    level.reset();
    EXPECT_TRUE(piece.expired()) << "the piece outlived the only template using it";
    EXPECT_EQ(Resources::load<Template>("Pieces/step")->name(), "Step");
}

TEST_F(ResourcesTest, MissingPathGivesNullWithoutAnError) {
    LogCapture log;
    EXPECT_EQ(Resources::load<TextAsset>("Shared/absent"), nullptr);
    EXPECT_EQ(Resources::load<TextAsset>("NoSuchFolder/configs"), nullptr);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootsAreRefused) {
    // generated/Shared/../../source/Shared/notes would name a real file.
    const char* unsafe[] = {"../source/Shared/notes",
                            "Shared/../Shared/notes",
                            "/etc/hostname",
                            "Shared/./notes",
                            "Shared//notes",
                            "Shared\\notes",
                            ""};
    for (const char* path : unsafe) {
        // Made anew for each path, so the count of one line per refusal does not add up over the
        // loop.
        LogCapture log;
        EXPECT_FALSE(Resources::isSafePath(path)) << path;
        EXPECT_EQ(Resources::load<TextAsset>(path), nullptr) << path;
        EXPECT_EQ(log.others.size(), 1u) << path;
    }
    EXPECT_TRUE(Resources::isSafePath("my_levels/my_sky_levels/skyLevel_1"));
}

} // namespace
