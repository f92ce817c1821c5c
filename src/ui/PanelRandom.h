#pragma once

// A uniform integer from..to (both included) from the engine's random
// generator, so that a run seeded the same way draws the same prizes.
int randomInt(int from, int to);
