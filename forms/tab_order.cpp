/*
 * Sorts list positions by their tab index, so that a rank in the sorted order leads back to a
 * position in the caller's list.
 */
#include "forms/tab_order.h"

#include <algorithm>
#include <numeric>

static std::vector<int> PositionsByTabIndex(const std::vector<int>& tabIndices)
{
    std::vector<int> order(tabIndices.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so controls with equal tab indices keep their list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return tabIndices[a] < tabIndices[b]; });
    return order;
}

int NextInTabOrder(const std::vector<int>& tabIndices, int current, bool backwards)
{
    if (tabIndices.empty()) return -1;
    std::vector<int> order = PositionsByTabIndex(tabIndices);
    int count = (int)order.size();
    int rank = (int)(std::find(order.begin(), order.end(), current) - order.begin());
    if (rank == count) return backwards ? order[count - 1] : order[0];
    // Adding count - 1 steps back without a negative remainder: of 3 controls, rank 0 goes to (0 +
    // 2) % 3 = 2.
    int step = backwards ? count - 1 : 1;
    return order[(rank + step) % count];
}

int FirstInTabOrder(const std::vector<int>& tabIndices)
{
    if (tabIndices.empty()) return -1;
    return PositionsByTabIndex(tabIndices)[0];
}
