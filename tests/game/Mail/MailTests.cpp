/*
 * Tests the mailbox from the server's JSON to the player's coins: what can be read of a letter,
 * when it is paid and what is kept between sessions. A Context is opened on a State record, takes
 * letters in through AddLetters and pays the front one into the game's balance through
 * ConsumeFirst. Reload writes the record to a dictionary and replaces it with the copy read back,
 * so a test opens a new Context afterwards. The remembered ids of paid letters keep a repeated
 * delivery from paying twice.
 */
#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Mail/Context.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velmora::Mail
{
namespace
{

// Both arguments are pasted in as raw JSON, so the caller picks the type: an id passed with its
// quotes is text, one without them, such as 17, is a number. The count becomes the single entry of
// m_count.
std::string LetterText(std::string_view id, std::string_view count)
{
    return std::string(R"({"m_id":)") + std::string(id) + R"(,"m_Title":"Hi","m_Body":"Gift",)" +
           R"("m_RewardsCollection":{"m_Rewards":[{"m_count":[)" + std::string(count) + "]}]}}";
}

struct MailFixture : ::testing::Test
{
    // Members are initialised in the order they are declared, and game uses application, so
    // application has to stay first.
    std::shared_ptr<Game::ApplicationContext> application = std::make_shared<Game::ApplicationContext>(
        std::make_shared<SettingsContext>(), std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(
        application, nullptr, application->GetSettings()->CreateState({0, 0, 2024}));
    std::shared_ptr<State> record = std::make_shared<State>();

    long long Coins() const { return RawCoins(game->balance->GetCoins()); }
    std::unique_ptr<Context> Open() { return std::make_unique<Context>(game->actionFactory, record); }
    // Saves the record into a play-through dictionary and reads it back.
    void Reload()
    {
        kiln::ValueMap document;
        Storage::WriteState(*record, document);
        record = State::LoadFrom(document);
    }
};

TEST(MailRewardTest, RewardsAreHeldWithinZeroAndTheSignedMaximum)
{
    // Text is read as a whole number, with a leading space and plus sign accepted, and text that
    // is no number counts as 0. The reward type is unsigned, yet the top is 9223372036854775807,
    // the largest signed 64-bit value, so a reward still fits a long long. 12.9 loses its
    // fraction.
    const std::pair<kiln::Value, std::uint64_t> cases[] = {
        {kiln::Value("250"), 250},
        {kiln::Value(" +7"), 7},
        {kiln::Value("-5"), 0},
        {kiln::Value("ten"), 0},
        {kiln::Value("99999999999999999999999"), 9223372036854775807ull},
        {kiln::Value(12.9), 12},
        {kiln::Value(-3.0), 0},
        {kiln::Value(1e300), 9223372036854775807ull},
        {kiln::Value(true), 1},
        {kiln::Value(-4), 0},
        {kiln::Value(kiln::ValueMap{}), 0},
    };
    for (const auto& [value, reward] : cases)
        EXPECT_EQ(ToReward(value), reward) << value.getDescription();
}

TEST_F(MailFixture, LettersAreReadFromTheServersTextWithWhatCanBeRead)
{
    auto mail = Open();
    EXPECT_EQ(mail->AddLetters("[]"), 0u);
    EXPECT_EQ(mail->AddLetters(R"({"m_id":"1"})"), 0u);
    EXPECT_EQ(mail->AddLetters("not json"), 0u);
    // Six entries give five letters: the bare 7 is skipped, while C with no rewards and D with a
    // null one are still listed, worth 0.
    const std::string text = "[" + LetterText(R"("A")", R"("250")") + "," + LetterText("17", "-3") + "," +
                             LetterText(R"("B")", "1e40") +
                             R"(,7,{"m_id":"C","m_RewardsCollection":{"m_Rewards":[]}},)" +
                             R"({"m_id":"D","m_RewardsCollection":{"m_Rewards":[null]}}])";
    EXPECT_EQ(mail->AddLetters(text), 5u);
    ASSERT_EQ(mail->letters.size(), 5u);
    EXPECT_EQ(mail->letters[0].id, "A");
    EXPECT_EQ(mail->letters[0].title, "Hi");
    EXPECT_EQ(mail->letters[0].body, "Gift");
    EXPECT_EQ(mail->letters[0].reward, 250u);
    EXPECT_TRUE(mail->letters[0].isNew);
    EXPECT_EQ(mail->letters[1].id, "17");
    EXPECT_EQ(mail->letters[1].reward, 0u);
    EXPECT_EQ(mail->letters[2].reward, 9223372036854775807ull);
    EXPECT_EQ(mail->letters[3].reward, 0u);
    EXPECT_EQ(mail->letters[4].reward, 0u);
}

TEST_F(MailFixture, EachLetterIsPaidOnceAcrossReopeningAndRedelivery)
{
    const std::string text = "[" + LetterText(R"("L1")", "100") + "," + LetterText(R"("L2")", "40") + "]";
    const long long start = Coins();
    auto mail = Open();
    mail->playerId = "P-1";
    EXPECT_EQ(mail->AddLetters(text), 2u);
    // Delivered again before anything was taken: nothing is listed twice.
    EXPECT_EQ(mail->AddLetters(text), 0u);
    mail->ConsumeFirst();
    EXPECT_EQ(Coins(), start + 100);
    ASSERT_EQ(mail->letters.size(), 1u);
    EXPECT_EQ(mail->letters.front().id, "L2");

    Reload();
    mail = Open();
    EXPECT_EQ(mail->playerId, "P-1");
    ASSERT_EQ(mail->letters.size(), 1u);
    EXPECT_FALSE(mail->letters.front().isNew);
    EXPECT_EQ(mail->letters.front().reward, 40u);
    // The server has not seen the acknowledgement yet and sends both again.
    EXPECT_EQ(mail->AddLetters(text), 0u);
    mail->ConsumeFirst();
    // The list is empty by now, so this call must pay nothing: 100 + 40 makes the 140 below.
    mail->ConsumeFirst();
    EXPECT_EQ(Coins(), start + 140);

    Reload();
    mail = Open();
    EXPECT_EQ(mail->AddLetters(text), 0u);
    EXPECT_TRUE(mail->letters.empty());
}

TEST_F(MailFixture, ADamagedRecordKeepsWhatItCan)
{
    kiln::ValueMap inner;
    inner["MailPlayerIdKey"] = kiln::Value(5);
    kiln::ValueMap letter;
    letter["id"] = kiln::Value("X");
    letter["reward"] = kiln::Value("30");
    letter["isNew"] = kiln::Value("true");
    // The 3 is no letter and is skipped. In the letter beside it a reward written as text is still
    // read, but isNew written as text counts as false. The numeric player id above is read as
    // empty.
    inner["MailMessagesKey"] = kiln::Value(kiln::ValueVector{kiln::Value(letter), kiln::Value(3)});
    kiln::ValueMap saved;
    saved["MailStateKey"] = kiln::Value(inner);
    record = State::LoadFrom(saved);
    auto mail = Open();
    EXPECT_EQ(mail->playerId, "");
    ASSERT_EQ(mail->letters.size(), 1u);
    EXPECT_EQ(mail->letters.front().reward, 30u);
    EXPECT_FALSE(mail->letters.front().isNew);

    kiln::ValueMap wrong;
    wrong["MailStateKey"] = kiln::Value("text");
    EXPECT_TRUE(State::LoadFrom(wrong)->letters.empty());
}

TEST_F(MailFixture, TheConsumedIdsAreBounded)
{
    auto mail = Open();
    for (std::size_t i = 0; i < State::kConsumedIdLimit + 10; ++i)
    {
        mail->AddLetters("[" + LetterText("\"" + std::to_string(i) + "\"", "1") + "]");
        mail->ConsumeFirst();
    }
    // Brings the record up to date with the open Context before it is read. Ten ids more than the
    // limit were consumed, so the oldest, 0 to 9, are dropped and 10 comes first.
    mail->UpdateState();
    EXPECT_EQ(record->consumedIds.size(), State::kConsumedIdLimit);
    EXPECT_EQ(record->consumedIds.front(), "10");
}

} // namespace
} // namespace Velmora::Mail
