#pragma once

#include <memory>
#include <string>

#include "core/event_handler.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

// The in-game HUD: pause button, progress bar, the level numbers and five
// life slots showing the ball skin once per extra life. It switches play on
// when it opens and closes itself when the level is won.
class GameUIPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Slider_;
    float Slider_Width = 0;
    float Slider_Height = 0;
    // The fill: the first child of the first child of "Slider_progress".
    engine::Ref<engine::RectTransform> Slider_Rect;
    engine::Ref<engine::GameObject> Root_LevelTips;
    engine::Ref<engine::GameObject> Root_Reset;
    // The empty-slot picture, as life slot 0 shows it in the template.
    std::shared_ptr<engine::Sprite> sprite;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void StratInfo_Sky();
    void StratInfo_Water();
    void StratInfo_Pixel();

    void updateProgress(const std::string& event_name, const EventData& udata);
    void gameWin(const std::string& event_name, const EventData& udata);
    void updateResetBall_Sky(const std::string& event_name, const EventData& udata);
    void updateResetBall_Water(const std::string& event_name, const EventData& udata);
    void updateResetBall_Pixel(const std::string& event_name, const EventData& udata);

    void Btn_pause();

    struct Mode;

private:
    void stratInfo(const Mode& mode);
    void refreshLives(const Mode& mode);

    // The mode the HUD started in; its listeners are the ones to remove.
    const Mode* mode_ = nullptr;
};
