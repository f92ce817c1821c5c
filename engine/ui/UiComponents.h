#pragma once

namespace engine {

class ComponentRegistry;

// Lets templates build UI: Canvas, RectTransform, Image, RawImage, Text,
// Button, CanvasGroup and RectMask with their fields and enums, and fonts
// loaded by path from .ttf, .otf and .ttc files (with the default CJK face
// behind them).
void registerUiComponents(ComponentRegistry& registry);

} // namespace engine
