/*
 * Ties panel names to component types in the engine's registry. openPanel attaches a panel's
 * behaviour by such a name, so these strings have to match the ones its callers pass, for instance
 * "MainUIPanel" from the mode choice and the pause panel. Until a type is registered here,
 * openPanelAs gives null for it.
 */
#include "ui/PanelRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/CoinTweenUIPanel.h"
#include "ui/GameLoseUIPanel.h"
#include "ui/GameUIPanel.h"
#include "ui/GameWinUIPanel.h"
#include "ui/MainUIPanel.h"
#include "ui/PatternUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/TipsUIPanel.h"
#include "ui/OpenBoxUIPanel.h"
#include "ui/SetUIPanel.h"
#include "ui/ShopUIPanel.h"
#include "ui/TurntableUIPanel.h"
#include "ui/UnlockUIPanel.h"

void registerPanelComponents(engine::ComponentRegistry& registry) {
    registry.add<MainUIPanel>("MainUIPanel");
    registry.add<PatternUIPanel>("PatternUIPanel");
    registry.add<GameUIPanel>("GameUIPanel");
    registry.add<PauseUIPanel>("PauseUIPanel");
    registry.add<GameWinUIPanel>("GameWinUIPanel");
    registry.add<GameLoseUIPanel>("GameLoseUIPanel");
    registry.add<CoinTweenUIPanel>("CoinTweenUIPanel");
    registry.add<AddCoinUIPanel>("AddCoinUIPanel");
    // Besides the type, this entry binds the member type under the name "type".
    registry.add<TipsUIPanel>("TipsUIPanel").field("type", &TipsUIPanel::type);
    registry.add<ShopSkinUIPanel>("ShopSkinUIPanel");
    registry.add<ShopSkyBoxUIPanel>("ShopSkyBoxUIPanel");
    registry.add<OpenBoxUIPanel>("OpenBoxUIPanel");
    registry.add<TurntableUIPanel>("TurntableUIPanel");
    registry.add<SetUIPanel>("SetUIPanel");
    registry.add<UnlockUIPanel>("UnlockUIPanel");
}
