#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/SceneSingleton.h"
#include "engine/assets/Resources.h"

// Reads the catalogs from the built-in resources under "Obj/". Loads complete
// before they return, so the loader is ready as soon as it exists.
class LoadABMgr : public SceneSingleton<LoadABMgr> {
public:
    bool IsLoadOver = false;

    // The resource "Obj/<AssetName>" as a T, or null if it is missing or
    // holds something else.
    template <class T> std::shared_ptr<T> Load(std::string_view AssetName) {
        return engine::Resources::load<T>("Obj/" + std::string(AssetName));
    }

protected:
    void singletonAwake() override { IsLoadOver = true; }
};
