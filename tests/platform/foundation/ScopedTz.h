#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::foundation::testing
{
// Sets TZ for one test and puts back what the environment had.
class ScopedTz
{
public:
    explicit ScopedTz(const char* value)
    {
        if (const char* old = std::getenv("TZ"))
            previous = old;
        EXPECT_EQ(setenv("TZ", value, 1), 0);
    }
    ~ScopedTz()
    {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> previous;
};
} // namespace platform::foundation::testing
