/*
 * Turns a notice key into a picture, a motion and a timed close. awake() finds the two image
 * holders, and StartInfo() then looks the key up, fills one holder, sets type and starts the
 * matching exit.
 */
#include "ui/TipsUIPanel.h"

#include <array>
#include <memory>

#include "core/Game_Image.h"
#include "core/LoadMgr.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

struct Notice {
    std::string_view key;
    // A pointer to member, applied only in StartInfo(), so the table needs no loaded images when
    // it is built.
    std::shared_ptr<engine::Sprite> Game_Image::*picture;
    bool onNogold; // the image under "Nogold" rather than "TipsImg"
};

const std::array<Notice, 8> kNotices{{
    {"GetCion", &Game_Image::GetCion, false},
    {"GetKey", &Game_Image::GetKey, false},
    {"GetHp", &Game_Image::GetHp, false},
    {"YesGet", &Game_Image::YesGet, true},
    {"NoCion", &Game_Image::NoCion, true},
    {"AcquiResuccess", &Game_Image::YesAdvertising, true},
    {"FailToget", &Game_Image::NowAdvertising, true},
    {"PlayerFail", &Game_Image::No_Advertising, true},
}};

// Returns an entry of the constant table, or null for an unknown key.
const Notice* findNotice(std::string_view key) {
    for (const Notice& notice : kNotices)
        if (notice.key == key) return &notice;
    return nullptr;
}

void showPicture(engine::Image* image, const std::shared_ptr<engine::Sprite>& picture) {
    if (!image) return;
    // The sprite goes in first because the native size is taken from it.
    image->setSprite(picture);
    image->setNativeSize();
}

} // namespace

void TipsUIPanel::awake() {
    if (engine::Transform* tips = transform().find("TipsImg")) {
        _TipsImg = &tips->gameObject();
        TipsImg = tips->gameObject().getComponent<engine::Image>();
    }
    if (engine::Transform* nogold = transform().find("Nogold")) {
        Nogold = &nogold->gameObject();
        if (engine::Transform* picture = nogold->child(0))
            _Nogold = picture->gameObject().getComponent<engine::Image>();
    }
}

void TipsUIPanel::StartInfo(std::string_view key) {
    const auto& images = LoadMgr::Instance().game_Image;
    if (const Notice* notice = findNotice(key)) {
        // Without loaded images the picture is null, but type is still set and the notice still
        // closes.
        const std::shared_ptr<engine::Sprite> picture = images ? (*images).*notice->picture : nullptr;
        if (notice->onNogold) {
            if (_TipsImg) _TipsImg->setActive(false);
            if (Nogold) Nogold->setActive(true);
            showPicture(_Nogold.get(), picture);
            type = 3;
        } else {
            showPicture(TipsImg.get(), picture);
            type = 2;
        }
    }
    // Type 2 and any value other than 1 or 3 take the last branch.
    if (type == 3)
        startCoroutine(closeAfter(0.5f));
    else if (type == 1)
        riseAndClose(150, 0.8f);
    else
        riseAndClose(500, 0.5f);
}

// The close is a task, not a tween's end: reward flows stop every tween in
// the game, and a notice must still go.
engine::Task TipsUIPanel::closeAfter(float seconds) {
    co_await engine::seconds(seconds);
    engine::destroy(&gameObject());
}

void TipsUIPanel::riseAndClose(float y, float seconds) {
    if (TipsImg) {
        TipsImg->setNativeSize();
        engine::tween::localMoveY(TipsImg->transform(), y, seconds);
    }
    // Waits as long as the rise lasts, and runs even when there is no image to move.
    startCoroutine(closeAfter(seconds));
}
