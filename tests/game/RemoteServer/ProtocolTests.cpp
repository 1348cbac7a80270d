/*
 * Pins the JSON that goes to the remote server and the reading of its replies, with plain strings
 * and no network. Request builders are compared with exact text. Reply readers take the HTTP
 * status and the body together and give a value only when both are good, otherwise nullopt or
 * false. ParseBounded is also called directly to find the edge of its depth limit.
 */
#include "game/RemoteServer/Protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace Velmora::RemoteServer
{
namespace
{

TEST(RemoteServerProtocolTest, RequestBodies)
{
    // A quote inside the id must leave as backslash and quote, or it would end the JSON string
    // early.
    EXPECT_EQ(MakeRegisterBody("u\"1"), R"({"user_id":"u\"1","user_name":""})");
    EXPECT_EQ(MakeCheckMailBody("p7"), R"({"player_id":"p7"})");
    EXPECT_EQ(MakeMailSeenBody({"a", "b"}), R"({"m_ids":["a","b"]})");
    // No ids still give an empty array, not a missing member.
    EXPECT_EQ(MakeMailSeenBody({}), R"({"m_ids":[]})");
}

TEST(RemoteServerProtocolTest, ARegisterReplyCountsOnlyWhenItIsWhole)
{
    struct Case
    {
        long status;
        std::string body;
        std::optional<std::string> id;
    };
    // Statuses 200 and 201 pass while 500 and 0 fail even before the body matters. The inner
    // status must be the integer 0, so "0" and 0.5 are refused, and a leading byte order mark is
    // skipped.
    const Case cases[] = {
        {200, R"({"status":0,"data":{"player_id":"P1"}})", "P1"},
        {200,
         "\xEF\xBB\xBF"
         R"({"status":0,"data":{"player_id":"P2"}})",
         "P2"},
        {201, R"({"status":0,"data":{"player_id":"P3","extra":[1,2]}})", "P3"},
        {200, R"({"status":3,"data":{"player_id":"P1"}})", std::nullopt},
        {200, R"({"data":{"player_id":"P1"}})", std::nullopt},
        {200, R"({"status":"0","data":{"player_id":"P1"}})", std::nullopt},
        {200, R"({"status":0.5,"data":{"player_id":"P1"}})", std::nullopt},
        {200, R"({"status":0,"data":{"player_id":12}})", std::nullopt},
        {200, R"({"status":0,"data":[]})", std::nullopt},
        {200, R"({"status":0})", std::nullopt},
        {200, R"([{"status":0}])", std::nullopt},
        {200, R"({"status":0,"data":{"player_id":"P1"})", std::nullopt},
        {500, R"({"status":0,"data":{"player_id":"P1"}})", std::nullopt},
        {0, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRegisterReply(c.status, c.body), c.id) << c.body;
}

TEST(RemoteServerProtocolTest, MailRepliesHandOverTheLettersAsCompactText)
{
    // An empty list is a success with the text [], distinct from the nullopt of a failure.
    EXPECT_EQ(ReadMailReply(200, R"({"status":0,"data":{"m_Letters":[]}})"), "[]");
    EXPECT_EQ(ReadMailReply(200, R"({ "status" : 0, "data" : { "m_Letters" : [ {"m_id" : 4} ] } })"),
              R"([{"m_id":4}])");
    EXPECT_EQ(ReadMailReply(200, R"({"status":0,"data":{}})"), std::nullopt);
    EXPECT_EQ(ReadMailReply(200, R"({"status":0,"data":{"m_Letters":{}}})"), std::nullopt);
    // The reader takes a number past a double's range with a short exponent as infinite, which has no
    // JSON text: such letters fail rather than hand over a cut text. The largest double still goes through.
    EXPECT_EQ(ReadMailReply(200, R"({"status":0,"data":{"m_Letters":[{"m_count":[666664e306]}]}})"),
              std::nullopt);
    EXPECT_EQ(ReadMailReply(200, R"({"status":0,"data":{"m_Letters":[{"m_count":[-666664e306]}]}})"),
              std::nullopt);
    EXPECT_EQ(
        ReadMailReply(200, R"({"status":0,"data":{"m_Letters":[{"m_count":[1.7976931348623157e308]}]}})"),
        R"([{"m_count":[1.7976931348623157e308]}])");
    EXPECT_TRUE(ReadSeenReply(200, R"({"status":0})"));
    EXPECT_FALSE(ReadSeenReply(200, R"({})"));
    EXPECT_FALSE(ReadSeenReply(404, R"({"status":0})"));
}

TEST(RemoteServerProtocolTest, OversizedAndDeepRepliesAreRefused)
{
    rapidjson::Document document;
    // One level past the limit fails and exactly kMaxDepth levels pass, so the limit is inclusive.
    const std::string deep = std::string(kMaxDepth + 1, '[') + std::string(kMaxDepth + 1, ']');
    EXPECT_FALSE(ParseBounded(deep, document));
    const std::string shallow = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
    EXPECT_TRUE(ParseBounded(shallow, document));
    // Brackets inside strings are no nesting.
    EXPECT_TRUE(ParseBounded("[\"" + std::string(100, '[') + "\\\"\"]", document));
    // The body is well-formed and its letters are valid. The padding alone fills kMaxReplyBytes,
    // so only the size can cause the refusal.
    std::string big = R"({"status":0,"data":{"m_Letters":[],"pad":")";
    big += std::string(kMaxReplyBytes, 'x') + "\"}}";
    EXPECT_EQ(ReadMailReply(200, big), std::nullopt);
}

} // namespace
} // namespace Velmora::RemoteServer
