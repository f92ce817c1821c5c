/*
 * Drives the icon's wobble and routes its button clicks. Each update moves the angle kept in dir.z
 * by ra_speed and copies it to backGround, while dirZ holds the direction and count the swings of
 * the current burst. After the last swing a timer takes over, and its callback restarts the
 * motion.
 */
#include "sdk/RecommentIcon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/QzGameAnalytics.h"
#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

namespace {
constexpr int kSwingsPerBurst = 6;
constexpr float kRestSeconds = 5;
} // namespace

void RecommentIcon::awake() {
    if (txtTitle) txtTitle->setText(gameTitle);
    // Every button under the icon reports its own name.
    engine::Ref<RecommentIcon> self(this);
    for (engine::Button* button : gameObject().getComponentsInChildren<engine::Button>(true)) {
        const std::string name = button->gameObject().name();
        // The listener holds its own copy of the name and a checked reference, so a click after
        // the icon is gone does nothing.
        button->onClick.addListener([self, name] {
            if (self) self->OnBtnClickListener(name);
        });
    }
}

void RecommentIcon::onEnable() {
    // Undoes an earlier BtnClose, so the icon's body is back whenever the component is enabled
    // again.
    if (backGround && !backGround->activeSelf()) backGround->setActive(true);
}

void RecommentIcon::update() {
    float& a = dir.z;
    if (!isRotate) {
        // At rest the angle climbs back to upright and stops there: from -4 with speed 2 it goes
        // -2, 0 and stays at 0.
        if (a <= 0) a = std::min(a + ra_speed, 0.0f);
    } else if (dirZ == 1) {
        a += ra_speed;
        if (a > maxRotate) dirZ = 0;
    } else {
        a -= ra_speed;
        // A swing is counted at its low turning point. With speed 2 and limit 3, the angle runs 0,
        // -2, -4, turns, and climbs to 4 before turning again.
        if (a < -maxRotate) {
            dirZ = 1;
            if (++count == kSwingsPerBurst) {
                isRotate = false;
                engine::Ref<RecommentIcon> self(this);
                restTimer_ = QzTimer::SetTimeout(kRestSeconds, [self] {
                    if (!self) return;
                    self->count = 0;
                    self->isRotate = true;
                    // Zero means no timer is pending, which onDestroy relies on to decide whether
                    // there is one to clear.
                    self->restTimer_ = 0;
                });
            }
        }
    }
    if (backGround) backGround->transform().setLocalEulerAngles({0, 0, a});
}

void RecommentIcon::onDestroy() {
    if (restTimer_) QzTimer::ClearTimer(restTimer_);
}

void RecommentIcon::OnBtnClickListener(const std::string& buttonName) {
    if (buttonName == "BtnClose") {
        if (backGround) backGround->setActive(false);
    } else if (buttonName == "BtnDownLoad" || buttonName == "BtnHideDownLoad") {
        engine::Log::info("点击了互推");
        // Without a target game the click ends here, before the analytics event, so that event is
        // sent only when a jump is requested.
        if (gameId.empty()) {
            engine::Log::error("未设置跳转小游戏的appID");
            return;
        }
        QzGameAnalytics::EventWithName("点击了互推");
        QzUtils::goMiniGame(gameId);
    }
}
