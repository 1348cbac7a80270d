#pragma once

// What building a feature without one of its required services says: MissingService naming the feature
// and the service.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/FullVersion/Install.h"

namespace Velmora::Testing
{

// Fails unless the build throws MissingService naming the feature and the service.
inline void ExpectRefused(const std::function<void()>& build, const std::string& feature,
                          const std::string& service)
{
    try
    {
        build();
        ADD_FAILURE() << feature << " was built without the " << service;
    }
    catch (const FullVersion::MissingService& refused)
    {
        EXPECT_EQ(std::string(refused.what()), "feature " + feature + " requires the service " + service +
                                                   ", which the composition does not have");
    }
}

} // namespace Velmora::Testing
