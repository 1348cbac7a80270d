/*
 * Prepares what the daily-bonus dialog prints and the flag shown outside it. The constructor turns
 * localized templates into formatters and the settings' coin rows into one reward text per rung;
 * each list from CreateDayList then starts from those texts and the shared bonus. ActiveSource
 * sits between the bonus and the values: it subscribes to the bonus once and passes its events on
 * to the value handlers.
 */
#include "game/DailyBonusScene/Context.h"

#include <string_view>
#include <utility>

#include "base/HandlerList.h"
#include "framework/Text/Format.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::DailyBonusScene
{

namespace
{

std::string Localized(const std::shared_ptr<TextContext>& text, std::string_view key)
{
    if (text)
        if (const std::shared_ptr<Text::Localization> localization = text->GetLocalization())
            if (const std::optional<std::string_view> found = localization->Find(key))
                return std::string(*found);
    // Reached when the text context, the localization or the key itself is missing, so a template
    // is there to parse in each case.
    return std::string(key);
}

struct CoinsTemplate
{
    QethGames::Text::Format::Parsed pattern;
    std::string Print(Coins coins) const { return pattern.Print(RawCoins(coins)); }
};

// Rung i prints as day i + 1.
struct DayTemplate
{
    QethGames::Text::Format::Parsed pattern;
    std::string Print(int index) const { return pattern.Print(index + 1); }
};

} // namespace

// Reads the bonus at every read; tells its handlers of day turns and activations.
class Context::ActiveSource : public QethGames::Utils::IValueDispatcher, public IBonusHandler
{
public:
    explicit ActiveSource(std::shared_ptr<IDailyBonus> bonus) : bonus_(std::move(bonus))
    {
        // The bonus is given this object's raw address, hence the matching removal in the
        // destructor and the deleted copies.
        if (bonus_)
            bonus_->AddHandler(this);
    }
    ~ActiveSource() override
    {
        if (bonus_)
            bonus_->RemoveHandler(this);
    }
    ActiveSource(const ActiveSource&) = delete;
    ActiveSource& operator=(const ActiveSource&) = delete;

    // Nothing is cached, so a handler told of a change reads the bonus as it is at that moment;
    // without a bonus the value is false.
    bool Get() const { return bonus_ && bonus_->IsNextDayRewarded(); }

    void AddHandler(QethGames::Utils::IValueHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override { handlers_.Remove(handler); }
    void OnDayChanged() override { Notify(); }
    void OnActivated() override { Notify(); }

private:
    void Notify()
    {
        handlers_.Notify([](QethGames::Utils::IValueHandler* handler) { handler->OnValueChanged(); });
    }

    HandlerList<QethGames::Utils::IValueHandler> handlers_;
    std::shared_ptr<IDailyBonus> bonus_;
};

// The source is built from the member, not the parameter, which has been moved from by then; this
// relies on bonus_ being declared before active_.
Context::Context(std::shared_ptr<IDailyBonus> bonus, const std::shared_ptr<TextContext>& text,
                 const std::shared_ptr<SettingsContext>& settings)
    : coins_(CoinsTemplate{QethGames::Text::Format::Parsed(Localized(text, kCoinsFormatKey))}),
      day_(DayTemplate{QethGames::Text::Format::Parsed(Localized(text, kDayFormatKey))}),
      bonus_(std::move(bonus)), active_(std::make_shared<ActiveSource>(bonus_))
{
    QethGames::Text::Formatter<Coins> amount;
    if (text)
    {
        amount = text->ResolveCoinsFormatter();
        time_ = text->ResolveTimeFormatter();
    }
    // Row order fixes the rung index: the first row becomes rung 0, shown as day 1. Without a
    // coins formatter a row of 500 reads "+500".
    if (settings && settings->store)
        for (const Settings::CoinsStoreItem& row : settings->store->DailyBonus)
        {
            const Coins coins(row.Coins);
            days_.push_back(
                DayInfo{"+" + (amount ? amount(coins) : std::to_string(static_cast<long long>(row.Coins)))});
        }
}

Context::~Context() = default;

std::shared_ptr<DayList> Context::CreateDayList() const
{
    return std::make_shared<DayList>(bonus_, days_);
}

QethGames::Utils::Value<bool> Context::ActiveValue() const
{
    return QethGames::Utils::Value<bool>(active_);
}

} // namespace Velmora::DailyBonusScene
