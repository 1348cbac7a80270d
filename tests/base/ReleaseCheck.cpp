#include "tests/base/ReleaseCheck.h"

#include <gtest/gtest.h>

#include "base/ReleaseWatch.h"

namespace Velmora::Testing
{

void ExpectReleasedServicesGone()
{
    for (const ReleaseWatch::Alive& alive : ReleaseWatch::TakeAlive())
        ADD_FAILURE() << "the " << alive.composition << " provided " << alive.type
                      << ", which is still alive after the " << alive.composition
                      << " was released and the test let go of it: a reference cycle holds it";
}

namespace
{

// Looks once the fixture is gone; appended after the result printer, it is told of a test's end before
// the printer, so that a failure it adds is printed with the test.
class ReleaseCheck final : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override { ExpectReleasedServicesGone(); }
};

[[maybe_unused]] const bool kInstalled = []
{
    ReleaseWatch::Start();
    testing::UnitTest::GetInstance()->listeners().Append(new ReleaseCheck);
    return true;
}();

} // namespace

} // namespace Velmora::Testing
