/*
 * Loads catalogs from the fixture folders and checks what arrives in their fields. The fixture
 * first registers the test types and resets the roots, after which each test loads by path through
 * Resources. Loads of the same path are compared by handle, which shows whether references and
 * repeated loads share one asset. Where errors matter, a LogCapture is created before the load,
 * and its list tells a quiet null from a reported fault.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/Engine.h"

using namespace engine;
using namespace assets_test;

namespace {

class DataAssetTest : public testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
    }
    Engine engine;
};

TEST_F(DataAssetTest, CatalogHoldsItsListsOfReferencesInOrder) {
    LogCapture log;
    auto catalog = Resources::load<TestCatalog>("Data/Catalog");
    ASSERT_NE(catalog, nullptr);
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(catalog->balls.size(), 3u);
    EXPECT_EQ(catalog->balls[0], Resources::load<Template>("Pieces/Coin"));
    EXPECT_EQ(catalog->balls[1], Resources::load<Template>("Obj/Spinner"));
    // An entry that yields null keeps its slot, so the list has 3 entries and not 2.
    EXPECT_EQ(catalog->balls[2], nullptr);
    EXPECT_EQ(catalog->big, catalog->balls[1]);
    ASSERT_EQ(catalog->icons.size(), 2u);
    EXPECT_EQ(catalog->icons[0], catalog->icons[1]);
    EXPECT_EQ(catalog->icons[0]->texture, Resources::load<Texture>("Images/dot"));
    ASSERT_NE(catalog->config, nullptr);
    EXPECT_NE(catalog->config->text.find("vn_app_id"), std::string::npos);

    GameObject* ball = instantiate(catalog->balls[0]);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->name(), "Coin(Clone)");
}

TEST_F(DataAssetTest, LoadingTwiceGivesTheSameAsset) {
    auto first = Resources::load<TestCatalog>("Data/Catalog");
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(Resources::load<TestCatalog>("Data/Catalog"), first);
}

TEST_F(DataAssetTest, AssetOfAnotherTypeGivesNullQuietly) {
    LogCapture log;
    EXPECT_EQ(Resources::load<TestOtherCatalog>("Data/Catalog"), nullptr);
    EXPECT_TRUE(log.errors.empty());
}

// A value of the wrong kind leaves the list empty and a missing template leaves the reference
// null, while icons still gets its entry. The errors are read by index, so their order, balls
// before big, counts too.
TEST_F(DataAssetTest, FaultyFieldsAreReportedAndTheRestLoads) {
    LogCapture log;
    auto catalog = Resources::load<TestCatalog>("Broken/bad_catalog");
    ASSERT_NE(catalog, nullptr);
    EXPECT_TRUE(catalog->balls.empty());
    EXPECT_EQ(catalog->big, nullptr);
    EXPECT_EQ(catalog->icons.size(), 1u);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("bad_catalog.json: /fields/balls: expected a list"), std::string::npos)
        << log.errors[0];
    EXPECT_NE(log.errors[1].find("bad_catalog.json: /fields/big: no Template at \"Pieces/NotThere\""),
              std::string::npos)
        << log.errors[1];
}

// The refused field stays null and costs one error; the asset itself and its icons still load.
TEST_F(DataAssetTest, ObjectReferencesAreRefusedOutsideTemplates) {
    LogCapture log;
    auto catalog = Resources::load<TestCatalog>("Broken/ref_catalog");
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->owner, nullptr);
    EXPECT_EQ(catalog->icons.size(), 1u);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("ref_catalog.json: /fields/owner: references to objects"), std::string::npos)
        << log.errors[0];
}

} // namespace
