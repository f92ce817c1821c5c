/*
 * Enters the core's data asset types and two components in the registry, so that they can be found
 * by a text name. Each asset's chain ties text keys to pointers to the members they stand for.
 * Every key repeats its member's spelling, but the compiler checks only the pointer, so a mistyped
 * key still builds. A member added to one of these types stays unknown to the registry until it
 * gets a line in its type's chain.
 */
#include "core/CoreRegistration.h"

#include "core/Game_AudioClip.h"
#include "core/Game_Ball.h"
#include "core/Game_Effect.h"
#include "core/Game_Image.h"
#include "core/Game_SkyBox.h"
#include "core/Game_Template.h"
#include "core/Game_UIPanel.h"
#include "core/CombineMesh.h"
#include "core/TotalGameLanch.h"
#include "engine/assets/ComponentRegistry.h"

void registerCoreTypes(engine::ComponentRegistry& registry) {
    // The endings vary between _Water and _water, as in BgMusic_Water and eatCoin_water, and
    // updateBall has neither. Copy the member's exact spelling when adding a line, since nothing
    // else here would show that key and member differ.
    registry.addAsset<Game_AudioClip>("Game_AudioClip")
        .field("BgMusic", &Game_AudioClip::BgMusic)
        .field("uiClick", &Game_AudioClip::uiClick)
        .field("gameWin", &Game_AudioClip::gameWin)
        .field("respawnBall", &Game_AudioClip::respawnBall)
        .field("eatCoin", &Game_AudioClip::eatCoin)
        .field("eatKey", &Game_AudioClip::eatKey)
        .field("spawnPoint", &Game_AudioClip::spawnPoint)
        .field("ballcollision", &Game_AudioClip::ballcollision)
        .field("obstacle", &Game_AudioClip::obstacle)
        .field("slidePath", &Game_AudioClip::slidePath)
        .field("slidePipe", &Game_AudioClip::slidePipe)
        .field("getSmallAward", &Game_AudioClip::getSmallAward)
        .field("addCoin", &Game_AudioClip::addCoin)
        .field("trampoline", &Game_AudioClip::trampoline)
        .field("turntable", &Game_AudioClip::turntable)
        .field("BgMusic_Water", &Game_AudioClip::BgMusic_Water)
        .field("uiClick_Water", &Game_AudioClip::uiClick_Water)
        .field("gameLose", &Game_AudioClip::gameLose)
        .field("gameWin_Water", &Game_AudioClip::gameWin_Water)
        .field("inwater", &Game_AudioClip::inwater)
        .field("dieCollision", &Game_AudioClip::dieCollision)
        .field("eatCoin_water", &Game_AudioClip::eatCoin_water)
        .field("updateBall", &Game_AudioClip::updateBall)
        .field("ballcollision_water", &Game_AudioClip::ballcollision_water)
        .field("obstacle_water", &Game_AudioClip::obstacle_water);
    // Big_water and Small_water lack the Game_ prefix of the other members, in the key as well as
    // in the member, so take neither spelling from the pattern of its neighbours.
    registry.addAsset<Game_Ball>("Game_Ball")
        .field("Game_SkyBall", &Game_Ball::Game_SkyBall)
        .field("Game_WaterBall", &Game_Ball::Game_WaterBall)
        .field("Big_water", &Game_Ball::Big_water)
        .field("Small_water", &Game_Ball::Small_water)
        .field("Game_PixelBall", &Game_Ball::Game_PixelBall);
    // GetCion and NoCion are spelled this way in both key and member. Changing only the key would
    // still compile, but the type would then no longer be known by the old key.
    registry.addAsset<Game_Image>("Game_Image")
        .field("OpenBox", &Game_Image::OpenBox)
        .field("GetCion", &Game_Image::GetCion)
        .field("GetKey", &Game_Image::GetKey)
        .field("GetHp", &Game_Image::GetHp)
        .field("No_Advertising", &Game_Image::No_Advertising)
        .field("YesAdvertising", &Game_Image::YesAdvertising)
        .field("NowAdvertising", &Game_Image::NowAdvertising)
        .field("NoCion", &Game_Image::NoCion)
        .field("YesGet", &Game_Image::YesGet)
        .field("Game_ImageBalllist_Sky", &Game_Image::Game_ImageBalllist_Sky)
        .field("Game_ImageBalllist_Water", &Game_Image::Game_ImageBalllist_Water)
        .field("Game_ImageBalllist_Pixel", &Game_Image::Game_ImageBalllist_Pixel);
    // GameMode's table holds pointers to the three scene members, and both RebuildGameRoot and
    // RootPath read the templates through it. Renaming one of these members therefore means
    // changing that table along with this chain, while the key text can stay as it is.
    registry.addAsset<Game_Template>("Game_Template")
        .field("SkyGameScene", &Game_Template::SkyGameScene)
        .field("WaterGameScene", &Game_Template::WaterGameScene)
        .field("PixelGameScene", &Game_Template::PixelGameScene)
        .field("Obj_ResetObj", &Game_Template::Obj_ResetObj)
        .field("Obj_ResetObj_PixelBall", &Game_Template::Obj_ResetObj_PixelBall);
    // There is one member for each of the three modes in GameMode's table; a further mode would
    // need its own member and its own line here.
    registry.addAsset<Game_SkyBox>("Game_SkyBox")
        .field("Game_SkyBoxlist_Sky", &Game_SkyBox::Game_SkyBoxlist_Sky)
        .field("Game_SkyBoxlist_Water", &Game_SkyBox::Game_SkyBoxlist_Water)
        .field("Game_SkyBoxlist_Pixel", &Game_SkyBox::Game_SkyBoxlist_Pixel);
    registry.addAsset<Game_UIPanel>("Game_UIPanel")
        .field("MainUIPanel", &Game_UIPanel::MainUIPanel)
        .field("LoadingUIPanel", &Game_UIPanel::LoadingUIPanel)
        .field("SetUIPanel", &Game_UIPanel::SetUIPanel)
        .field("PauseUIPanel", &Game_UIPanel::PauseUIPanel)
        .field("OpenBoxUIPanel", &Game_UIPanel::OpenBoxUIPanel)
        .field("UnlockUIPanel", &Game_UIPanel::UnlockUIPanel)
        .field("GameUIPanel", &Game_UIPanel::GameUIPanel)
        .field("GameWinUIPanel", &Game_UIPanel::GameWinUIPanel)
        .field("GameLoseUIPanel", &Game_UIPanel::GameLoseUIPanel)
        .field("AddCoinUIPanel", &Game_UIPanel::AddCoinUIPanel)
        .field("CoinTweenUIPanel", &Game_UIPanel::CoinTweenUIPanel)
        .field("TurntableUIPanel", &Game_UIPanel::TurntableUIPanel)
        .field("PatternUIPanel", &Game_UIPanel::PatternUIPanel)
        .field("ShopSkinUIPanel", &Game_UIPanel::ShopSkinUIPanel)
        .field("TipsUIPanel", &Game_UIPanel::TipsUIPanel);
    // Effect_GameWin and GameWin are separate members, as are Effect_ResetBall and GameReset, so
    // only the exact key tells them apart.
    registry.addAsset<Game_Effect>("Game_Effect")
        .field("Effect_GameWin", &Game_Effect::Effect_GameWin)
        .field("Effect_HairDryer", &Game_Effect::Effect_HairDryer)
        .field("Effect_ResetBall", &Game_Effect::Effect_ResetBall)
        .field("Effect_Spray", &Game_Effect::Effect_Spray)
        .field("Effect_Trail", &Game_Effect::Effect_Trail)
        .field("FX_2", &Game_Effect::FX_2)
        .field("FX_3", &Game_Effect::FX_3)
        .field("GameCollision", &Game_Effect::GameCollision)
        .field("GameGetCion", &Game_Effect::GameGetCion)
        .field("GameReset", &Game_Effect::GameReset)
        .field("GameWin", &Game_Effect::GameWin);

    // These two are registered by name alone, without fields. The name is what lets attachByName
    // make one, as it returns null for a name the registry lacks. The level controllers named in
    // GameMode's table are not registered in this function, and need an entry of their own before
    // a mode's root is built.
    registry.add<TotalGameLanch>("TotalGameLanch");
    registry.add<CombineMesh>("CombineMesh");
}
