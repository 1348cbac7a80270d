/*
 * Holds callers back until the advertising client has answered or a bounded wait has run out.
 * Check either answers at once, joins the open dialog's finish, opens the dialog, or starts the
 * client directly. Both the client's answer and the timer lead to the same shared Finish object,
 * whose flag lets only the first of them act. The callbacks it has collected then run, followed by
 * the request for a banner.
 */
#include "game/GDPR_IDFA/Context.h"

#include "engine/base/Log.h"
#include "framework/System/Application.h"
#include "framework/System/IScheduler.h"
#include "game/Ads/Context.h"

namespace Velmora::GDPR_IDFA
{

namespace
{
constexpr kiln::Logger logger{"ADS"};
} // namespace

// The finish step of one start of the client: it runs once, on the client's answer or at the end of the
// wait, whichever comes first.
struct Context::Finish
{
    std::vector<std::function<void()>> onReady;
    // Held weakly so that a finish still waiting in a timer or launcher callback does not prolong
    // the life of the advertising context.
    std::weak_ptr<Ads::Context> ads;
    bool done = false;

    void Run()
    {
        if (done)
            return;
        // Set before the callbacks run, so a callback that leads back into Run returns at once
        // instead of repeating the list.
        done = true;
        for (const std::function<void()>& callback : onReady)
            if (callback)
                callback();
        if (auto locked = ads.lock())
            locked->CreateBanner();
    }
};

const std::vector<std::string_view>& Context::LanguageCodes()
{
    static const std::vector<std::string_view> codes{"en", "de", "es", "ru", "pt", "ja", "fr",
                                                     "it", "tr", "nl", "in", "hl", "ko", "zh",
                                                     "ms", "no", "fi", "th", "sv", "vi", "da"};
    return codes;
}

// Renames three codes for the launcher and passes any other through unchanged: "pt" becomes
// "ptbr", while "de" stays "de".
std::string Context::LauncherLanguage(std::string_view code)
{
    if (code == "es")
        return "sp";
    if (code == "pt")
        return "ptbr";
    if (code == "ja")
        return "jp";
    return std::string(code);
}

Context::Context(InfoDialogFactory dialog, std::shared_ptr<ITrackingReporter> reporter,
                 std::shared_ptr<QethGames::System::IApplication> application,
                 std::shared_ptr<Ads::Context> ads, bool returning, std::unique_ptr<ILauncher> launcher,
                 std::shared_ptr<QethGames::System::IScheduler> scheduler, Options options)
    : dialog_(std::move(dialog)), reporter_(std::move(reporter)), application_(std::move(application)),
      ads_(std::move(ads)), launcher_(std::move(launcher)), scheduler_(std::move(scheduler)),
      options_(options), returning_(returning)
{
}

Context::~Context() = default;

// The direct path for a Check made once launched_ is set: the callback runs synchronously, then
// the banner is requested, in the same order as in Finish::Run.
void Context::Ready(const std::function<void()>& onReady) const
{
    if (onReady)
        onReady();
    if (ads_)
        ads_->CreateBanner();
}

void Context::Check(std::function<void()> onReady)
{
    if (launched_)
    {
        Ready(onReady);
        return;
    }
    // The dialog is open already: this caller waits for the same answer, no second dialog.
    if (dialogFinish_ != nullptr)
    {
        dialogFinish_->onReady.push_back(std::move(onReady));
        return;
    }
    auto finish = std::make_shared<Finish>();
    finish->onReady.push_back(std::move(onReady));
    finish->ads = ads_;
    // A returning player, a switched-off option or an empty dialog factory skips the dialog and
    // starts the client within this call.
    if (options_.informationDialog && !returning_ && dialog_)
    {
        // Stored before the dialog opens, so that a Check made while it is up finds this finish
        // and adds its callback.
        dialogFinish_ = finish;
        // The close callback holds the context, so the step goes on whoever else lets it go.
        dialog_(DialogLayout, std::string(), std::string(),
                [self = shared_from_this(), finish]
                {
                    // A repeated close call must not start the client a second time.
                    if (self->launched_)
                        return;
                    self->dialogFinish_ = nullptr;
                    self->StartClient(finish);
                    self->launched_ = true;
                });
        return;
    }
    StartClient(finish);
    launched_ = true;
}

void Context::StartClient(const std::shared_ptr<Finish>& finish)
{
    const std::string_view code =
        application_ ? application_->GetPreferredLanguage(LanguageCodes()) : std::string_view("en");
    // The wait is armed before the launch, so it also covers a launcher that never calls back. A
    // timeout of zero or less means no timer.
    if (scheduler_ && options_.answerTimeout > 0.0f)
    {
        timeout_ =
            scheduler_->Once(options_.answerTimeout,
                             [finish](float)
                             {
                                 // The timer can fire after the client has answered; the early
                                 // return then also keeps the warning out of the log.
                                 if (finish->done)
                                     return;
                                 logger.warning("the advertising client did not answer; the game goes on");
                                 finish->Run();
                             });
    }
    // With no launcher there is no answer to wait for, so the callbacks run before StartClient
    // returns.
    if (!launcher_)
    {
        finish->Run();
        return;
    }
    // An empty preferred language falls back to "en". The callback shares ownership of the finish,
    // which therefore lives until the last holder drops it.
    launcher_->Launch(LauncherLanguage(code.empty() ? std::string_view("en") : code), reporter_,
                      [finish] { finish->Run(); });
}

} // namespace Velmora::GDPR_IDFA
