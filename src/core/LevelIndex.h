#pragma once

#include <vector>

// The 0-based level index of pass count + offset among `count` levels.
// It wraps both ways, so pass counts below 1 still name a level.
int wrapLevelIndex(int passCount, int offset, int count);

// The Sky levels on the track at a pass count, as 0-based indices among
// `count`: the one won last (from the second pass on), the one to play and
// the one after it, in that order.
std::vector<int> skyLevelsShown(int passCount, int count);
