#include <gtest/gtest.h>

#include "copy_rule_support.hpp"
#include "pow_copies.hpp"

// Every other architecture has one copy, the baseline.
namespace {

TEST(CopyRule, EveryCpuRunsTheBaseline) { EXPECT_EQ(copy_for_cpu({}), "baseline"); }

}  // namespace
