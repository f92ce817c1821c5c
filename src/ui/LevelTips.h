#pragma once

namespace engine {
class Transform;
}

// The row of level numbers on the menu and the HUD: child i + 1 of
// "Root_LevelTips" shows, in the text that is its first child, the level
// gamepass + i, for i = 0 to 3. Child 0 is the row's own decoration.
void showLevelTips(const engine::Transform* rootLevelTips, int gamepass);
