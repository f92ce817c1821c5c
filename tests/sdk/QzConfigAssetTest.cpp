/*
 * Starts the SDK on the shipped configuration and checks the values that the desktop game depends
 * on. A change to those assets can therefore break these tests without any change in code.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "sdk/QzUtils.h"
#include "sdk/support/SdkTest.h"

namespace {

// The configuration the desktop game ships with.
class QzConfigAssetTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The shipped configuration, with the scratch root's server address.
        engine::Resources::setRoots({assets(), ROLLWAY_SOURCE_ASSETS});
        startFacadeLoggedIn();
    }
};

TEST_F(QzConfigAssetTest, StartsTheSdkWithAnApplicationId) {
    EXPECT_TRUE(QzUtils::commonIsInit);
    EXPECT_FALSE(QzUtils::config->otherConfig.vn_app_id.empty());
    // A start that succeeds but logs an error on the way also fails.
    for (const auto& line : log.lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(QzConfigAssetTest, SwitchesEveryPanelsInterstitialOff) {
    for (const char* key :
         {"isInterstitial_OpenBox", "isInterstitial_Pattern", "isInterstitial_Pause", "isInterstitial_Set",
          "isInterstitial_ShopSkin", "isInterstitial_ShopSky", "isInterstitial_Turn"}) {
        // Checked apart from the value, so that a missing key is told from a wrong one.
        EXPECT_TRUE(QzUtils::checkConfigHashKey(key)) << key;
        EXPECT_EQ(QzUtils::getConfigStrValue(key, ""), "false") << key;
    }
}

TEST_F(QzConfigAssetTest, EveryLocationSwitchReads) {
    // Entries without a location are dropped while reading, so the count falls short if one of
    // them is malformed.
    EXPECT_EQ(QzUtils::adManager->adAgent->adConfigs.size(), 3u);
}

} // namespace
