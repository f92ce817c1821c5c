#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the small UI effects that panel templates and scenes place on
// their objects (light streaks, breathing hints, scratch card, stick...).
void registerUiEffects(engine::ComponentRegistry& registry);
