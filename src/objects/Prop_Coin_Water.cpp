/*
 * Binds the child named Coin as the body that Pickup spins and floats up.
 */
#include "objects/Prop_Coin_Water.h"

void Prop_Coin_Water::awake() { body = transform().find("Coin"); }
