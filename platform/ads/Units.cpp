/*
 * Simulates the advertising client's units by posting each answer through the main-thread poster.
 * A full-screen unit cycles from load() to adLoaded(), show() and endDisplay(), which loads again;
 * a failed load comes back to load() after the cooldown. A banner needs both a show request and a
 * loaded ad before it becomes visible. Posted tasks hold units weakly, so they never keep one
 * alive, and display numbers tell a late end from the current one. Both kinds wait for the
 * helper's notification when they are created before the client is ready.
 */
#include "platform/ads/Units.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>

#include "platform/foundation/NotificationCenter.h"

namespace platform::ads
{
namespace
{
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// String literals choose this overload too: a character pointer converts to std::string but not to
// double.
void Field(Writer& writer, const char* key, const std::string& value)
{
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void Field(Writer& writer, const char* key, double value)
{
    writer.Key(key);
    writer.Double(value);
}

// Runs the member on the unit after the delay, unless the unit is gone by then.
template <class Unit>
void Later(const MainThreadPoster& poster, float delay, const std::shared_ptr<Unit>& unit,
           void (Unit::*member)())
{
    // Without a poster the step is dropped, not run at once.
    if (!poster)
        return;
    poster(delay,
           [weak = std::weak_ptr<Unit>(unit), member]
           {
               // The locked pointer keeps the unit alive until the member returns, even if a
               // callback releases the last outside reference.
               if (const std::shared_ptr<Unit> locked = weak.lock())
                   ((*locked).*member)();
           });
}
// Returns a reference to the one stored presenter, so the setter replaces it in place for units
// that already exist.
DisplayPresenter& Presenter()
{
    static DisplayPresenter presenter;
    return presenter;
}

BannerPresenter& StripPresenter()
{
    static BannerPresenter presenter;
    return presenter;
}
} // namespace

void setDisplayPresenter(DisplayPresenter presenter)
{
    Presenter() = std::move(presenter);
}

void setBannerPresenter(BannerPresenter presenter)
{
    StripPresenter() = std::move(presenter);
}

const char* formatName(AdFormat format)
{
    return format == AdFormat::Rewarded ? "REWARDED" : "INTERSTITIAL";
}

// Success is written as the number 1 or 0, not as a JSON boolean. With the default script, a
// failed load gives the Reason "Code:204 Message:No Fill" and carries no unit or network fields.
std::string loadRecord(bool loaded, AdFormat format, const std::string& unitId, const AdScript& script)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("isSuccess");
    writer.Int(loaded ? 1 : 0);
    if (loaded)
    {
        Field(writer, "adType", formatName(format));
        Field(writer, "WaterfallName", script.waterfallName);
        Field(writer, "WaterfallLatency", script.waterfallLatency);
        Field(writer, "networkName", script.networkName);
        Field(writer, "adUnitId", unitId);
    }
    else
    {
        Field(writer, "Reason",
              "Code:" + std::to_string(script.errorCode) + " Message:" + script.errorMessage);
    }
    writer.EndObject();
    return buffer.GetString();
}

std::string revenueRecord(AdFormat format, const std::string& unitId, const AdScript& script)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    Field(writer, "WaterfallName", script.waterfallName);
    Field(writer, "revenue", script.revenue);
    Field(writer, "currency", "USD");
    Field(writer, "countryCode", script.countryCode);
    Field(writer, "networkName", script.networkName);
    Field(writer, "adUnitId", unitId);
    Field(writer, "adFormat", formatName(format));
    Field(writer, "placement", script.placement);
    writer.EndObject();
    return buffer.GetString();
}

// Registers the observer here and not in the constructor, because a weak pointer to the unit
// exists only once a shared_ptr owns it.
std::shared_ptr<FullscreenUnit> FullscreenUnit::create(AdFormat format, std::string unitId,
                                                       double reloadAttemptCooldown, MainThreadPoster poster)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<FullscreenUnit> unit(
        new FullscreenUnit(format, std::move(unitId), reloadAttemptCooldown, std::move(poster)));
    std::weak_ptr<FullscreenUnit> weak = unit;
    foundation::NotificationCenter::defaultCenter().addObserver(
        unit.get(), VelmoraAppLovinHelper::InitializedNotification,
        [weak]
        {
            if (const std::shared_ptr<FullscreenUnit> locked = weak.lock())
                locked->sdkInitialized();
        });
    return unit;
}

FullscreenUnit::FullscreenUnit(AdFormat format, std::string unitId, double reloadAttemptCooldown,
                               MainThreadPoster poster)
    : format_(format), unitId_(std::move(unitId)), reloadAttemptCooldown_(reloadAttemptCooldown),
      poster_(std::move(poster))
{
    // Copied once at construction: configuring the helper later does not change the length for
    // existing units, but script() still can.
    script_.showDuration = VelmoraAppLovinHelper::shared().settings().displaySeconds;
}

FullscreenUnit::~FullscreenUnit()
{
    // Needed for a unit destroyed before the client started; otherwise its address would stay
    // registered as an observer.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // A card still up goes with its unit.
    if (dismiss_)
        dismiss_();
}

// Runs once, as the unit stops observing first. If loading is not yet enabled, only adObject_ is
// set and setLoadEnable() starts the load later.
void FullscreenUnit::sdkInitialized()
{
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    adObject_ = true;
    if (loadEnabled_)
        load();
}

void FullscreenUnit::setLoadEnable(bool enabled)
{
    loadEnabled_ = enabled;
    // Covers the other order of events: a unit created after the client became ready has missed
    // the notification, so it gets its ad object here.
    if (enabled && VelmoraAppLovinHelper::shared().isReady())
    {
        adObject_ = true;
        load();
    }
}

void FullscreenUnit::load()
{
    // Retries, finished displays and the game all call load(), so this guard keeps it to one load
    // at a time and starts none while a loaded ad waits to be shown.
    if (!adObject_ || loading_ || ready_)
        return;
    loading_ = true;
    ++loads_;
    // The outcome is picked now, from the script as it stands at the call. Changing fill while the
    // load is pending affects the next load, not this one.
    Later(poster_, script_.loadLatency, shared_from_this(),
          script_.fill ? &FullscreenUnit::adLoaded : &FullscreenUnit::adLoadFailed);
    if (onStartLoading)
        onStartLoading();
}

void FullscreenUnit::show()
{
    if (!ready_ || showing_)
    {
        // Nothing to show: the client reports a failed display.
        Later(poster_, 0.0f, shared_from_this(), &FullscreenUnit::adDisplayFailed);
        return;
    }
    showing_ = true;
    // The loaded ad is used up as the display starts, so isAvailable() is false until another load
    // succeeds.
    ready_ = false;
    // Drops what the previous display left, so a reward cannot be paired with an older revenue
    // record.
    revenueJson_.clear();
    revenue_ = 0.0;
    if (!script_.displays)
    {
        Later(poster_, 0.0f, shared_from_this(), &FullscreenUnit::adDisplayFailed);
        return;
    }
    const std::shared_ptr<FullscreenUnit> self = shared_from_this();
    // Posted ahead of the display's end, because userRewarded() passes on the record that
    // revenuePaid() stores for a rewarded unit.
    if (script_.revenueReport)
        Later(poster_, 0.0f, self, &FullscreenUnit::revenuePaid);
    // Each posted end carries its display's number. If display 1 is skipped, display_ becomes 2
    // and the end posted for 1 no longer matches; the next show() uses 3.
    const unsigned display = ++display_;
    // Whether the reward is earned is fixed here, so changing the script during the display has no
    // effect on it. An interstitial passes false whatever the script says.
    if (poster_)
        poster_(script_.showDuration,
                [weak = std::weak_ptr<FullscreenUnit>(self), display,
                 rewarded = format_ == AdFormat::Rewarded && script_.rewards]
                {
                    if (const std::shared_ptr<FullscreenUnit> locked = weak.lock())
                        locked->displayEnded(display, rewarded);
                });
    // The presenter gets a callback bound to this display's number, so a card that outlives its
    // display cannot skip a later one.
    if (const DisplayPresenter& presenter = Presenter())
        dismiss_ = presenter(format_, script_.showDuration,
                             [weak = std::weak_ptr<FullscreenUnit>(self), display]
                             {
                                 const std::shared_ptr<FullscreenUnit> locked = weak.lock();
                                 if (locked && locked->display_ == display)
                                     locked->skip();
                             });
}

// The natural end of a display, reached after showDuration. An end whose display was skipped, or
// has finished some other way, is ignored.
void FullscreenUnit::displayEnded(unsigned display, bool rewarded)
{
    if (display != display_ || !showing_)
        return;
    // The reward must come first: userRewarded() does nothing once adHidden() has cleared
    // showing_.
    if (rewarded)
        userRewarded();
    adHidden();
}

// Ends the display as shown, so onFinish gets true, but without passing through userRewarded().
void FullscreenUnit::skip()
{
    if (!showing_)
        return;
    // The display's posted end finds a later display number and is dropped.
    ++display_;
    adHidden();
}

// The common end for shown and failed displays. The state is cleared and the card dismissed before
// onFinish runs, so the game's handler sees a finished display; the next load starts only after it
// returns.
void FullscreenUnit::endDisplay(bool shown)
{
    showing_ = false;
    // Moved into a local and cleared before the call, so a dismissal that leads back into the unit
    // does not run twice. The explicit nullptr is needed because a moved-from std::function has an
    // unspecified value.
    if (std::function<void()> dismiss = std::move(dismiss_))
    {
        dismiss_ = nullptr;
        dismiss();
    }
    if (onFinish)
        onFinish(shown);
    load();
}

void FullscreenUnit::adLoaded()
{
    // Both flags change before the callbacks, so a handler that calls show() from onLoaded finds
    // the ad available.
    loading_ = false;
    ready_ = true;
    if (onLoaded)
        onLoaded();
    if (onLoadStop)
        onLoadStop(loadRecord(true, format_, unitId_, script_));
}

void FullscreenUnit::adLoadFailed()
{
    loading_ = false;
    // The retry is only posted here, so onLoadStop reports this failure before the next attempt
    // begins if the poster defers its tasks.
    scheduleRetry();
    if (onLoadStop)
        onLoadStop(loadRecord(false, format_, unitId_, script_));
}

void FullscreenUnit::scheduleRetry()
{
    Later(poster_, static_cast<float>(reloadAttemptCooldown_), shared_from_this(), &FullscreenUnit::load);
}

void FullscreenUnit::adClicked()
{
    if (onClicked)
        onClicked();
}

void FullscreenUnit::adHidden()
{
    // Makes a repeated hide harmless: the first clears showing_, and later ones neither call
    // onFinish nor start a load.
    if (!showing_)
        return;
    endDisplay(true);
}

void FullscreenUnit::adDisplayFailed()
{
    endDisplay(false);
}

// An interstitial reports its revenue straight away. A rewarded unit keeps the record until
// userRewarded(), so onReward comes before onRevenueFormed.
void FullscreenUnit::revenuePaid()
{
    const std::string record = revenueRecord(format_, unitId_, script_);
    if (format_ == AdFormat::Interstitial)
    {
        if (onRevenueFormed)
            onRevenueFormed(record, script_.revenue);
        return;
    }
    revenueJson_ = record;
    revenue_ = script_.revenue;
}

void FullscreenUnit::userRewarded()
{
    if (!showing_)
        return;
    if (onReward)
        onReward();
    // Only this display's record: none when the client reported no revenue for it.
    if (!revenueJson_.empty() && onRevenueFormed)
        onRevenueFormed(revenueJson_, revenue_);
}

// A banner loads at once if the client is ready, and otherwise on the notification. load() calls
// shared_from_this(), so it has to wait until the shared_ptr exists.
std::shared_ptr<BannerUnit> BannerUnit::create(std::string unitId, double reloadAttemptCooldown,
                                               MainThreadPoster poster, float windowWidth, float windowHeight,
                                               bool tablet)
{
    std::shared_ptr<BannerUnit> unit(new BannerUnit(std::move(unitId), reloadAttemptCooldown,
                                                    std::move(poster), windowWidth, windowHeight, tablet));
    if (VelmoraAppLovinHelper::shared().isReady())
    {
        unit->load();
    }
    else
    {
        std::weak_ptr<BannerUnit> weak = unit;
        foundation::NotificationCenter::defaultCenter().addObserver(
            unit.get(), VelmoraAppLovinHelper::InitializedNotification,
            [weak]
            {
                if (const std::shared_ptr<BannerUnit> locked = weak.lock())
                {
                    // Unregisters first, so a second notification does not start another load.
                    foundation::NotificationCenter::defaultCenter().removeObserver(locked.get());
                    locked->load();
                }
            });
    }
    return unit;
}

BannerUnit::BannerUnit(std::string unitId, double reloadAttemptCooldown, MainThreadPoster poster,
                       float windowWidth, float windowHeight, bool tablet)
    : unitId_(std::move(unitId)), reloadAttemptCooldown_(reloadAttemptCooldown), poster_(std::move(poster)),
      windowHeight_(windowHeight), tablet_(tablet)
{
    // heightInPoints() reads tablet_, which the initialiser list has already set. The strip starts
    // at the top, matching location_ 0, and is 90 points high on a tablet or 50 otherwise.
    frame_ = Frame{0.0f, 0.0f, windowWidth, heightInPoints()};
}

BannerUnit::~BannerUnit()
{
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

// Before an ad has loaded this only records the request; adLoaded() then makes the strip visible.
void BannerUnit::show()
{
    if (requested_)
        return;
    requested_ = true;
    if (available_)
        updateVisibility(true);
}

void BannerUnit::hide()
{
    if (!requested_)
        return;
    // Withdrawn even when no ad is there yet, so a load finishing later leaves the banner hidden.
    requested_ = false;
    if (available_)
        updateVisibility(false);
}

// Only a load in progress blocks another; an ad already available does not, unlike in the
// full-screen unit.
void BannerUnit::load()
{
    if (loading_)
        return;
    loading_ = true;
    ++loads_;
    Later(poster_, script_.loadLatency, shared_from_this(),
          script_.fill ? &BannerUnit::adLoaded : &BannerUnit::adLoadFailed);
}

void BannerUnit::setLocation(int location)
{
    location_ = location;
    // The bottom position leaves room for the strip: in a window 800 points high, a 50-point strip
    // gets y 750.
    frame_.y = location == 0 ? 0.0f : windowHeight_ - frame_.height;
    // A visible strip is moved at once. A hidden one needs no call, since updateVisibility()
    // passes the stored frame when it appears.
    if (const BannerPresenter& presenter = StripPresenter(); presenter && visible_)
        presenter(true, frame_.x, frame_.y, frame_.width, frame_.height);
}

void BannerUnit::adLoaded()
{
    loading_ = false;
    available_ = true;
    if (requested_)
        updateVisibility(true);
}

void BannerUnit::adLoadFailed()
{
    loading_ = false;
    // The retry goes through load(), so it is skipped if another load is running by then.
    Later(poster_, static_cast<float>(reloadAttemptCooldown_), shared_from_this(), &BannerUnit::load);
}

void BannerUnit::adClicked()
{
    if (onClick)
        onClick();
}

void BannerUnit::updateVisibility(bool visible)
{
    // Presenter and callback hear of real changes only; a further adLoaded() while the strip is
    // visible stops here.
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (const BannerPresenter& presenter = StripPresenter())
        presenter(visible, frame_.x, frame_.y, frame_.width, frame_.height);
    if (onChangeVisibility)
        onChangeVisibility(visible);
}

} // namespace platform::ads
