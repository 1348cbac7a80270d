/*
 * Checks the cross-promotion press from the recorded click to the opened store link, and the
 * filter on configured app ids. The queue and the URL opener are passed in as functions, so the
 * fixture can hold tasks back and note addresses instead of opening them. A link goes through the
 * queue first and reaches the opener only when the test drains it.
 */
#include "game/Ads/iOS/CrossPromotion.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/attribution/Attribution.h"

namespace Velmora::Ads::iOS
{
namespace
{

struct CrossPromotionTest : ::testing::Test
{
    void TearDown() override
    {
        // The attribution client is shared by the whole process, so a link left set here would
        // leak into later tests.
        platform::attribution::Attribution::sharedInstance().setCrossPromotionLink({});
    }
    MainQueue Queue()
    {
        return [this](std::function<void()> task) { queued.push_back(std::move(task)); };
    }
    URLOpener Opener()
    {
        return [this](const std::string& url)
        {
            opened.push_back(url);
            return true;
        };
    }
    void Drain()
    {
        // The list is moved out before it is walked, so a task that queues another does not change
        // the vector under the loop; the new task waits for the next drain.
        for (auto& task : std::vector(std::move(queued)))
            task();
    }
    std::vector<std::function<void()>> queued;
    std::vector<std::string> opened;
};

TEST_F(CrossPromotionTest, EachPressRecordsOnceAndOpensTheLinkOnTheMainQueue)
{
    auto& client = platform::attribution::Attribution::sharedInstance();
    client.setCrossPromotionLink(std::string("https://store.example/app?id=1"));
    // TearDown does not reset the count, so the test compares with the value before the press.
    const int before = client.crossPromotionCount();
    OpenCrossPromotion(Queue(), Opener());
    EXPECT_EQ(client.crossPromotionCount(), before + 1);
    EXPECT_TRUE(opened.empty()); // only after the callback has returned
    Drain();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app?id=1"});
}

TEST_F(CrossPromotionTest, OnlyWebLinksAreOpened)
{
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::string("http://store.example"), true},
        {std::string("HTTPS://store.example"), true},
        {std::string("file:///etc/passwd"), false},
        {std::string("--help"), false},
        {std::string("javascript:alert(1)"), false},
        {std::string("https://"), false},
        {std::nullopt, false},
    };
    for (const auto& [link, opens] : cases)
    {
        opened.clear();
        OpenStoreLink(link, Queue(), Opener());
        Drain();
        EXPECT_EQ(opened.size(), opens ? 1u : 0u) << link.value_or("<none>");
    }
}

TEST(CrossPromotionAppIdentifier, OnlyDigitsAreTakenAsTheAppId)
{
    // The whole string must be digits. One other character rejects it rather than being cut off,
    // so "123 " does not become 123.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"1234567890", std::string("1234567890")},
        {"", std::nullopt},
        {"12a4", std::nullopt},
        {"123 ", std::nullopt},
        {"-1", std::nullopt},
        {"123&campaign=x", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is not an ASCII one
    };
    for (const auto& [configured, taken] : cases)
        EXPECT_EQ(AppIdentifier(configured), taken) << configured;
}

} // namespace
} // namespace Velmora::Ads::iOS
