#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace
{

int refuseNegative(int value)
{
    KILN_CHECK_RETURN(value >= 0, -1, "TEST: negative value {} refused", value);
    return value * 2;
}

TEST(Log, CheckReturnLogsOneLineAndReturnsTheValue)
{
    kiln::ScopedLogCapture capture;
    EXPECT_EQ(refuseNegative(3), 6);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(refuseNegative(-4), -1);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "TEST: negative value -4 refused");
}

TEST(Log, CapturesNestAndRestoreTheOuterSink)
{
    kiln::ScopedLogCapture outer;
    {
        kiln::ScopedLogCapture inner;
        kiln::log("inner line");
        EXPECT_TRUE(inner.contains("inner"));
    }
    kiln::log("outer line");
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0], "outer line");
}

} // namespace
