/*
 * Fixture paths are built from the tests folder fixed at compile time.
 */
#include "bench/skeletal/SkeletalBenchSupport.h"

namespace velmora::bench
{

std::string skeletalFixture(const std::string& relative)
{
    return std::string(VELMORA_TESTS_DIR) + "/" + relative;
}

} // namespace velmora::bench
