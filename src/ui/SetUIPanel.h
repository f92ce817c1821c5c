#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Settings over the main menu: music, sound effects and haptics switches,
// each showing an "on" marker (its first child) while on. Music and sound
// apply at once; the preferences are saved when the panel goes.
class SetUIPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Btnmusic;
    engine::Ref<engine::GameObject> Btnsound;
    engine::Ref<engine::GameObject> Btnhaptic;
    engine::Ref<engine::GameObject> Btnclose;

    void start() override;
    void onDestroy() override;

    void Btn_music();
    void Btn_sound();
    void Btn_haptic();
    void Btn_close();

private:
    void showMarkers();
};
