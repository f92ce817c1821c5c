#include "ui/PanelRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/CoinTweenUIPanel.h"
#include "ui/GameLoseUIPanel.h"
#include "ui/GameWinUIPanel.h"
#include "ui/TipsUIPanel.h"

void registerPanelComponents(engine::ComponentRegistry& registry) {
    registry.add<GameWinUIPanel>("GameWinUIPanel");
    registry.add<GameLoseUIPanel>("GameLoseUIPanel");
    registry.add<CoinTweenUIPanel>("CoinTweenUIPanel");
    registry.add<AddCoinUIPanel>("AddCoinUIPanel");
    registry.add<TipsUIPanel>("TipsUIPanel").field("type", &TipsUIPanel::type);
}
