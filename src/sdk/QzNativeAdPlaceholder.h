#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

// What the development agent draws in place of a platform ad: a panel with
// the buttons "BtnClose", "BtnDownLoad" and "BtnHideDownLoad". Parts the
// template already has are kept; missing ones are made in the kind's layout.
class QzNativeAdPlaceholder : public engine::Component {
public:
    void awake() override;
    // "BtnClose" removes the placeholder; the two download buttons count as
    // a click on the ad.
    void OnBtnClickListener(const std::string& btnName);

protected:
    struct Part {
        const char* name;
        engine::Vec2 size;
        engine::Vec2 position;
        const char* label;
    };
    struct Look {
        engine::Vec2 size;
        std::array<Part, 3> parts;
    };
    virtual Look look() const = 0;
    virtual void logButton(const std::string& btnName) const = 0;
    virtual const char* clickLine() const = 0;

private:
    void bind(engine::GameObject& part, const std::string& name);
};
