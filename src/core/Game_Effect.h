/*
 * A plain record of shared templates, which LoadMgr loads as "Obj/Game_Effect" and holds in
 * game_Effect. The templates are const, so whatever changes while an effect plays belongs to an
 * instance, not to the entry here.
 */
#pragma once

#include <memory>

#include "engine/assets/Template.h"

// Effect templates; each has its particle emitter on its first child.
struct Game_Effect {
    std::shared_ptr<const engine::Template> Effect_GameWin;
    std::shared_ptr<const engine::Template> Effect_HairDryer;
    std::shared_ptr<const engine::Template> Effect_ResetBall;
    std::shared_ptr<const engine::Template> Effect_Spray;
    std::shared_ptr<const engine::Template> Effect_Trail;
    std::shared_ptr<const engine::Template> FX_2;
    std::shared_ptr<const engine::Template> FX_3;
    std::shared_ptr<const engine::Template> GameCollision;
    std::shared_ptr<const engine::Template> GameGetCion;
    std::shared_ptr<const engine::Template> GameReset;
    std::shared_ptr<const engine::Template> GameWin;
};
