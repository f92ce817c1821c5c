#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"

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

    Resources::setRoots({assets_test::kFixtures + "/source"});
    EXPECT_EQ(Resources::load<TextAsset>("Shared/override")->text, "from source\n");
}

TEST_F(ResourcesTest, SamePathGivesTheSameCachedObject) {
    auto first = Resources::load<TextAsset>("Shared/notes");
    auto second = Resources::load<TextAsset>("Shared/notes");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());

    Resources::clearCache();
    EXPECT_NE(Resources::load<TextAsset>("Shared/notes").get(), first.get());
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
        LogCapture log;
        EXPECT_FALSE(Resources::isSafePath(path)) << path;
        EXPECT_EQ(Resources::load<TextAsset>(path), nullptr) << path;
        EXPECT_EQ(log.others.size(), 1u) << path;
    }
    EXPECT_TRUE(Resources::isSafePath("my_levels/my_sky_levels/skyLevel_1"));
}

} // namespace
