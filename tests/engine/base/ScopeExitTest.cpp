/*
 * Checks that a scope guard runs its callable once, after the scope's remaining statements and
 * also when an exception unwinds through the scope.
 */
#include "engine/base/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(ScopeExit, RunsOnceWhenTheScopeEndsAfterTheRestOfIt) {
    std::vector<int> order;
    {
        // Declared first, so its 2 must still land after the 1.
        const engine::ScopeExit last([&] { order.push_back(2); });
        order.push_back(1);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ScopeExit, RunsWhenAnExceptionLeavesTheScope) {
    int runs = 0;
    EXPECT_THROW(
        {
            const engine::ScopeExit count([&] { ++runs; });
            throw std::runtime_error("leaving");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 1);
}

}  // namespace
