#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <thread>

#include "perf/Process.hpp"

namespace {

// A run pinned to fewer cores (taskset, CI) reports what it had, beside what the machine has.
TEST(MachineDescriptionTest, CountsTheThreadsThisRunMayUse) {
    const unsigned machine = std::thread::hardware_concurrency();
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    if (machine < 2 || CPU_COUNT(&saved) < 1) GTEST_SKIP() << "needs two hardware threads";
    int first = 0;
    while (!CPU_ISSET(first, &saved)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::string pinned = perf::machineDescription();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_NE(pinned.find(", 1 thread of " + std::to_string(machine) + ","), std::string::npos) << pinned;
}

}  // namespace
