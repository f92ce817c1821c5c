#pragma once

#include "engine/core/Component.h"

// Marks the unlock panel's template; the panel has no behaviour of its own.
class UnlockUIPanel : public engine::Component {};
