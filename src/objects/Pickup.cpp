#include "objects/Pickup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

void Pickup::update() {
    if (engine::Transform* spinner = spinning()) spinner->rotate({0, speed * engine::time().deltaTime, 0});
    if (isEat && target) transform().setPosition(target->transform().position() + engine::Vec3(0, 1, 0));
}

void Pickup::onTriggerEnter(engine::Collider& other) {
    if (isEat || !other.gameObject().compareTag("Player")) return;
    isEat = true;
    target = &other.gameObject();
    taken();
    engine::Ref<engine::GameObject> self(&gameObject());
    if (!body) {
        engine::destroy(&gameObject());
        return;
    }
    engine::tween::localMove(*body, {0, 1.5f, 0}, 0.5f).target(&gameObject()).onComplete([self] {
        if (self) engine::destroy(self.get());
    });
}
