#pragma once

// Checks of the model's refusals of missing objects.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Testing
{

// A construction that is to be refused, and the message that names what is missing.
using Refusal = std::pair<std::string, std::function<void()>>;

// Each construction throws std::invalid_argument with exactly its message.
inline void ExpectRefusals(const std::vector<Refusal>& cases)
{
    for (const auto& [message, build] : cases)
    {
        try
        {
            build();
            ADD_FAILURE() << "not refused: " << message;
        }
        catch (const std::invalid_argument& refusal)
        {
            EXPECT_EQ(std::string(refusal.what()), message);
        }
    }
}

} // namespace Velmora::Testing
