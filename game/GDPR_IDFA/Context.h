#pragma once

// The consent and tracking step before the first play-through of a run: on a first launch the
// information dialog, then the advertising client started through the launcher, its tracking answer
// reported, and the caller let go with the banner created. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GDPR_IDFA/ILauncher.h"
#include "game/GDPR_IDFA/ITrackingReporter.h"

namespace QethGames::System
{
class IApplication;
class IScheduler;
class ITimer;
} // namespace QethGames::System
namespace Velmora::Ads
{
class Context;
}

namespace Velmora::GDPR_IDFA
{

class Context : public std::enable_shared_from_this<Context>
{
public:
    // Shows the information dialog of the layout with a title and a message; onClosed runs when the
    // player closes it. The scene context's info-dialog factory (Velmora::Scene::InfoDialogFactory).
    using InfoDialogFactory = std::function<void(std::string_view layout, const std::string& title,
                                                 const std::string& message, std::function<void()> onClosed)>;

    static constexpr std::string_view DialogLayout = "Scenes/Dialog/GdprInfoDialog.ksb";

    struct Options
    {
        // The system shows the tracking prompt (iOS 14.5 and later): a first launch sees the dialog.
        bool informationDialog = true;
        // A client that never answers lets the caller go after this many seconds.
        float answerTimeout = 10.0f;
    };

    // The codes the launcher is offered, in order of preference, and the three renamed on hand-over.
    static const std::vector<std::string_view>& LanguageCodes();
    static std::string LauncherLanguage(std::string_view code);

    // The scheduler runs the bounded wait; without one the wait is unbounded.
    Context(InfoDialogFactory dialog, std::shared_ptr<ITrackingReporter> reporter,
            std::shared_ptr<QethGames::System::IApplication> application, std::shared_ptr<Ads::Context> ads,
            bool returning, std::unique_ptr<ILauncher> launcher,
            std::shared_ptr<QethGames::System::IScheduler> scheduler, Options options);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Returns at once. onReady (may be empty) runs once the step has finished: before Check returns when
    // it already ran, else when the client answered or the wait ran out, whichever comes first.
    void Check(std::function<void()> onReady);

    bool IsLaunched() const { return launched_; }

private:
    struct Finish;

    void StartClient(const std::shared_ptr<Finish>& finish);
    void Ready(const std::function<void()>& onReady) const;

    InfoDialogFactory dialog_;
    std::shared_ptr<ITrackingReporter> reporter_;
    std::shared_ptr<QethGames::System::IApplication> application_;
    std::shared_ptr<Ads::Context> ads_;
    std::unique_ptr<ILauncher> launcher_;
    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::unique_ptr<QethGames::System::ITimer> timeout_;
    std::shared_ptr<Finish> dialogFinish_; // while the dialog is open
    Options options_;
    bool launched_ = false;
    bool returning_;
};

} // namespace Velmora::GDPR_IDFA
