/*
 * Keeps the player's letters between the server's JSON, the running game and the save. State turns
 * the saved record into plain fields and back. Context builds its working lists from a State,
 * takes in letters with AddLetters, removes the front one and pays its reward with ConsumeFirst,
 * and copies its lists back with UpdateState; changes made in a Context reach State::Save only
 * after that last step.
 */
#include "game/Mail/Context.h"

#include "game/Game/ActionFactory.h"
#include "game/Quantities/Coins.h"
#include "game/RemoteServer/Protocol.h"
#include "game/Storage/Storage.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Velmora::Mail
{
namespace
{

// These strings are the keys of the saved record: after renaming one, data saved under the old key
// is no longer found.
constexpr const char* kStateKey = "MailStateKey";
constexpr const char* kPlayerIdKey = "MailPlayerIdKey";
constexpr const char* kMessagesKey = "MailMessagesKey";
constexpr const char* kConsumedKey = "MailConsumedIdsKey";

// Rewards are unsigned here but are later cast to signed 64-bit numbers, so the readers cap them
// at 2^63 - 1 to keep that cast from turning negative.
constexpr std::uint64_t kMaxReward = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

bool IsKind(const kiln::Value& value, kiln::Value::Kind kind)
{
    return (value.getType() & kiln::Value::KindMask) == kind;
}

std::uint64_t RewardOfNumber(double number)
{
    // Written as a negated test so that NaN, which fails every ordering comparison, gives 0 as
    // well.
    if (!(number > 0.0))
        return 0;
    // As a double this literal is 2^63. Values from there up get the cap, and smaller ones lose
    // their fraction below: 12.9 gives 12.
    if (number >= 9223372036854775807.0)
        return kMaxReward;
    return static_cast<std::uint64_t>(std::trunc(number));
}

// Reads the leading digits and ignores what follows them: "25 coins" gives 25, "1.9" gives 1, "-5"
// and "abc" give 0.
std::uint64_t RewardOfText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // std::from_chars accepts no plus sign, so one is dropped here; the digit test that follows
    // still turns away "+-5".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return 0;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // On overflow std::from_chars leaves value at 0, so without this case a huge number would
    // count as no reward.
    if (error == std::errc::result_out_of_range)
        return kMaxReward;
    return std::min(value, kMaxReward);
}

// Text and numbers are both accepted, so an id sent as 42 or as "42" compares equal later. Other
// kinds and an absent key give an empty string.
std::string TextOf(const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return {};
    const rapidjson::Value& value = member->value;
    if (value.IsString())
        return std::string(value.GetString(), value.GetStringLength());
    if (value.IsInt64())
        return std::to_string(value.GetInt64());
    // Reached only by integers above the signed 64-bit range.
    if (value.IsUint64())
        return std::to_string(value.GetUint64());
    if (value.IsDouble())
    {
        const double number = value.GetDouble();
        // A whole number held as a double is printed without decimals, 12.0 as "12" rather than
        // "12.000000". The bound keeps the cast well within range.
        if (std::trunc(number) == number && std::fabs(number) < 1e15)
            return std::to_string(static_cast<long long>(number));
        return std::to_string(number);
    }
    return {};
}

// Follows m_RewardsCollection, m_Rewards[0] and m_count[0], testing the kind at each step because
// rapidjson asserts when a value of the wrong kind is searched or indexed. A gap on the way gives
// 0. With an m_count of [250, 3] the reward is 250. The letter itself must already be an object.
std::uint64_t RewardOf(const rapidjson::Value& letter)
{
    const auto collection = letter.FindMember("m_RewardsCollection");
    if (collection == letter.MemberEnd() || !collection->value.IsObject())
        return 0;
    const auto rewards = collection->value.FindMember("m_Rewards");
    if (rewards == collection->value.MemberEnd() || !rewards->value.IsArray() || rewards->value.Empty())
        return 0;
    const rapidjson::Value& first = rewards->value[0];
    if (!first.IsObject())
        return 0;
    const auto count = first.FindMember("m_count");
    if (count == first.MemberEnd() || !count->value.IsArray() || count->value.Empty())
        return 0;
    const rapidjson::Value& amount = count->value[0];
    // Whole numbers are taken before the double branch, which could round those above 2^53.
    // Negative ones fall through to it and give 0.
    if (amount.IsUint64())
        return std::min(amount.GetUint64(), kMaxReward);
    if (amount.IsNumber())
        return RewardOfNumber(amount.GetDouble());
    if (amount.IsBool())
        return amount.GetBool() ? 1 : 0;
    if (amount.IsString())
        return RewardOfText(std::string_view(amount.GetString(), amount.GetStringLength()));
    return 0;
}

std::string ReadText(const kiln::ValueMap& record, const char* key)
{
    const kiln::Value& value = Storage::Get(record, key);
    if (IsKind(value, kiln::Value::String) || IsKind(value, kiln::Value::Int) ||
        IsKind(value, kiln::Value::Double) || IsKind(value, kiln::Value::Float))
        return value.asString();
    return {};
}

} // namespace

std::uint64_t ToReward(const kiln::Value& value)
{
    switch (value.getType() & kiln::Value::KindMask)
    {
    case kiln::Value::Int:
        if (value.getType() == kiln::Value::UnsignedInt64Word ||
            value.getType() == kiln::Value::UnsignedInt32Word)
            return std::min<std::uint64_t>(static_cast<std::uint64_t>(value.asInt64()), kMaxReward);
        // The sign is tested before the cast, which would turn -1 into an enormous reward.
        return value.asInt64() > 0 ? static_cast<std::uint64_t>(value.asInt64()) : 0;
    case kiln::Value::Float:
    case kiln::Value::Double:
        return RewardOfNumber(value.asDouble());
    case kiln::Value::Bool:
        return value.asBool() ? 1 : 0;
    case kiln::Value::String:
        return RewardOfText(value.asStringView());
    default:
        return 0;
    }
}

// ---- State ----------------------------------------------------------------------------------------------

std::shared_ptr<State> State::Load(const kiln::ValueMap& record)
{
    auto state = std::make_shared<State>();
    const kiln::Value& player = Storage::Get(record, kPlayerIdKey);
    if (IsKind(player, kiln::Value::String))
        state->playerId = player.asString();
    const kiln::Value& letters = Storage::Get(record, kMessagesKey);
    if (IsKind(letters, kiln::Value::Vector))
        state->letters = letters.asValueVector();
    const kiln::Value& consumed = Storage::Get(record, kConsumedKey);
    if (IsKind(consumed, kiln::Value::Vector))
    {
        for (const kiln::Value& id : consumed.asValueVector())
        {
            // Elements that are not strings are skipped, and ids beyond the limit are not taken.
            if (IsKind(id, kiln::Value::String) && state->consumedIds.size() < kConsumedIdLimit)
                state->consumedIds.push_back(id.asString());
        }
    }
    return state;
}

// Anything but a map under the key gives a fresh state, so the result is never null.
std::shared_ptr<State> State::LoadFrom(const kiln::ValueMap& game)
{
    const kiln::Value& record = Storage::Get(game, kStateKey);
    return IsKind(record, kiln::Value::Map) ? Load(record.asValueMap()) : std::make_shared<State>();
}

void State::Save(kiln::ValueMap& game)
{
    kiln::ValueMap record;
    record[kPlayerIdKey] = kiln::Value(playerId);
    record[kMessagesKey] = kiln::Value(letters);
    kiln::ValueVector ids;
    ids.reserve(consumedIds.size());
    for (const std::string& id : consumedIds)
        ids.emplace_back(id);
    record[kConsumedKey] = kiln::Value(std::move(ids));
    game[kStateKey] = kiln::Value(std::move(record));
}

// ---- Context --------------------------------------------------------------------------------------------

Context::Context(std::shared_ptr<Game::IActionFactory> actions, std::shared_ptr<State> state)
    : actions_(std::move(actions)), state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      registration_(state_, this, 0)
{
    playerId = state_->playerId;
    // Copied before the letters are read, because IsKnown searches these ids too: a saved letter
    // that was already consumed is dropped below.
    for (const std::string& id : state_->consumedIds)
        consumedIds_.push_back(id);
    for (const kiln::Value& element : state_->letters)
    {
        if (!IsKind(element, kiln::Value::Map))
            continue;
        const kiln::ValueMap& record = element.asValueMap();
        Letter letter;
        letter.id = ReadText(record, "id");
        letter.title = ReadText(record, "title");
        letter.body = ReadText(record, "body");
        letter.reward = ToReward(Storage::Get(record, "reward"));
        letter.isNew = Storage::Get(record, "isNew").asBool();
        letter.isConsumed = Storage::Get(record, "isConsumed").asBool();
        // Letters without an id cannot be told apart, so they are kept without the duplicate
        // check.
        if (!letter.id.empty() && IsKnown(letter.id))
            continue;
        letters.push_back(std::move(letter));
    }
    // Whatever the save says, restored letters are no longer new; the mark is for those AddLetters
    // brings in.
    for (Letter& letter : letters)
        letter.isNew = false;
}

Context::~Context() = default;

bool Context::IsKnown(const std::string& id) const
{
    return std::any_of(letters.begin(), letters.end(),
                       [&id](const Letter& letter) { return letter.id == id; }) ||
           std::find(consumedIds_.begin(), consumedIds_.end(), id) != consumedIds_.end();
}

// Each accepted letter joins the list before the next one is checked, so an id repeated within one
// text is added once. Text that does not parse, or is not an array, adds nothing and returns 0.
std::size_t Context::AddLetters(std::string_view text)
{
    rapidjson::Document document;
    if (!RemoteServer::ParseBounded(text, document) || !document.IsArray())
        return 0;
    std::size_t added = 0;
    for (const rapidjson::Value& element : document.GetArray())
    {
        if (!element.IsObject())
            continue;
        Letter letter;
        letter.title = TextOf(element, "m_Title");
        letter.body = TextOf(element, "m_Body");
        letter.id = TextOf(element, "m_id");
        letter.reward = RewardOf(element);
        letter.isNew = true;
        if (!letter.id.empty() && IsKnown(letter.id))
            continue;
        letters.push_back(std::move(letter));
        ++added;
    }
    return added;
}

void Context::ConsumeFirst()
{
    if (letters.empty())
        return;
    // The letter leaves the list and its id is remembered before the reward is paid, so code run
    // by the payment already finds it consumed.
    const Letter letter = std::move(letters.front());
    letters.pop_front();
    if (!letter.id.empty())
    {
        consumedIds_.push_back(letter.id);
        // The oldest ids are forgotten first.
        while (consumedIds_.size() > State::kConsumedIdLimit)
            consumedIds_.pop_front();
    }
    if (actions_ != nullptr && letter.reward > 0)
    {
        // Add returns a callable that may be empty; the reward is granted by calling it.
        if (const auto add = actions_->Add(Coins(static_cast<long long>(letter.reward)), false))
            add();
    }
}

// Replaces the lists in the state instead of appending to them, so repeated calls without changes
// leave the same result.
void Context::UpdateState()
{
    state_->playerId = playerId;
    kiln::ValueVector saved;
    saved.reserve(letters.size());
    for (const Letter& letter : letters)
    {
        kiln::ValueMap record;
        record["id"] = kiln::Value(letter.id);
        record["title"] = kiln::Value(letter.title);
        record["body"] = kiln::Value(letter.body);
        // Stored as a signed number, which ToReward reads back when the next Context is built.
        record["reward"] = kiln::Value(static_cast<long long>(letter.reward));
        record["isNew"] = kiln::Value(letter.isNew);
        record["isConsumed"] = kiln::Value(letter.isConsumed);
        saved.emplace_back(std::move(record));
    }
    state_->letters = std::move(saved);
    state_->consumedIds.assign(consumedIds_.begin(), consumedIds_.end());
}

} // namespace Velmora::Mail
