#include "core/EventName.h"
#include "engine/assets/Instantiate.h"
#include "game/level/SkyFixtures.h"
#include "objects/Coin.h"
#include "objects/Key.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class PickupTest : public SkyTest {
protected:
    // A body that falls into whatever sits below it.
    GameObject* body(const char* tag, Vec3 at) {
        GameObject* go = engine.scene().createGameObject("Body");
        go->setTag(tag);
        go->transform().setPosition(at);
        go->addComponent<engine::SphereCollider>()->setRadius(0.45f);
        go->addComponent<engine::Rigidbody>()->setUseGravity(false);
        return go;
    }
    GameObject* piece(const char* path, Vec3 at) {
        GameObject* go = engine::instantiate(engine::Resources::load<const engine::Template>(path));
        go->transform().setPosition(at);
        return go;
    }
};

TEST_F(PickupTest, OnlyThePlayerTakesACoin) {
    GameObject* coin = piece("Pieces/Coin", {0, 0, 0});
    body("Untagged", {0, 0, 0});
    frames(5);
    EXPECT_FALSE(coin->getComponent<Coin>()->isEat);
    EXPECT_EQ(record().Money, 0);
    EXPECT_EQ(noticeCount(), 0);

    body("Player", {0, 0, 0});
    frames(2);
    EXPECT_TRUE(coin->getComponent<Coin>()->isEat);
    EXPECT_EQ(record().Money, 10);
    EXPECT_EQ(noticeCount(), 1);
    EXPECT_EQ(countOf("eatCoin"), 1);
    engine::Ref<GameObject> gone(coin);
    seconds(0.6f);
    EXPECT_FALSE(gone);
}

TEST_F(PickupTest, CoinRaisesItsEffectEventOneUnitAboveItself) {
    struct Heard {
        Vec3 at{0};
        void on(const std::string&, const EventData& d) { at = std::get<Vec3>(d); }
    } heard;
    EventMgr::Instance().AddListener(EventName::playGetCoinParticle, event_handler(&heard, &Heard::on));
    piece("Pieces/Coin", {2, 3, 4});
    body("Player", {2, 3, 4});
    frames(2);
    EXPECT_EQ(heard.at, Vec3(2, 4, 4));
    EventMgr::Instance().RemoveListener(EventName::playGetCoinParticle, event_handler(&heard, &Heard::on));
}

struct KeyCase {
    int before, after;
};
class KeyCountTest : public PickupTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCountTest, KeyAddsOneUpToThreeAndSaves) {
    record().GameKey_Sky = GetParam().before;
    piece("Pieces/Key", {0, 0, 0});
    body("Player", {0, 0, 0});
    frames(2);
    EXPECT_EQ(record().GameKey_Sky, GetParam().after);
    EXPECT_EQ(countOf("eatKey"), 1);
    EXPECT_EQ(noticeCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, KeyCountTest, testing::Values(KeyCase{0, 1}, KeyCase{2, 3}, KeyCase{3, 3}));

} // namespace
