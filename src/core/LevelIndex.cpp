/*
 * Turns pass counts into level indices that wrap round the level count.
 */
#include "core/LevelIndex.h"

int wrapLevelIndex(int passCount, int offset, int count) {
    if (count <= 0) return 0;
    // With 10 levels, pass count 0 and offset -1 give -1, then 9.
    const long long i = (static_cast<long long>(passCount) + offset) % count;
    return static_cast<int>(i < 0 ? i + count : i);
}

std::vector<int> skyLevelsShown(int passCount, int count) {
    std::vector<int> shown;
    if (passCount > 1) shown.push_back(wrapLevelIndex(passCount, -2, count));
    shown.push_back(wrapLevelIndex(passCount, -1, count));
    shown.push_back(wrapLevelIndex(passCount, 0, count));
    return shown;
}
