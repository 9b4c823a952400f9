// The trace: the latest lines are kept for a look back, older ones go, so that a run of many
// hours holds no more of them than a short one.
#include <gtest/gtest.h>

#include "test_support.h"

TEST(Trace, OnlyTheLatestLinesAreKept) {
    wb::Trace t;
    t.setEcho(false);
    const size_t kept = wb::Trace::kKeptLines;
    for (size_t i = 0; i < 3 * kept + 7; ++i) t.write("line " + std::to_string(i));
    ASSERT_EQ(t.lines().size(), kept);
    EXPECT_EQ(t.lines().front(), "line " + std::to_string(2 * kept + 7));
    EXPECT_EQ(t.lines().back(), "line " + std::to_string(3 * kept + 6));
    for (auto& l : t.lines()) EXPECT_NE(l, "line " + std::to_string(2 * kept + 6));
    EXPECT_TRUE(t.contains("line " + std::to_string(2 * kept + 7)));
}
