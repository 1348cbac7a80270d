/*
 * Drives an idle pointer context from outside events. Each next day of the loop ticks the context,
 * while an opened dialog, a finished scene transfer or an advertisement callback resets it. The
 * context builds the observer in its constructor and owns it through impl_; the observer registers
 * itself with each source and calls back through a reference.
 */
#include "base/HandlerRegistration.h"
#include "base/Required.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/Game/Loop.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::FullVersion
{

namespace
{

// Reports the days of the loop and the signs of activity to its idle pointer context.
class ActivityObserver final : public IdlePointerContext::Impl,
                               public Game::ILoopHandler,
                               public Scene::IDialogHandler,
                               public Scene::ITransferHandler,
                               public Ads::IInterstitialHandler,
                               public Ads::IVideoHandler
{
public:
    // Each cast picks the one handler interface a source expects, since the observer implements
    // five. The scene context is read only during construction, for its presenter and stack.
    ActivityObserver(IdlePointerContext& context, std::shared_ptr<Game::Loop> loop,
                     const std::weak_ptr<AdsContext>& ads, const SceneContext& scenes)
        : context_(context), loop_(std::move(loop), static_cast<Game::ILoopHandler*>(this), 1),
          dialogs_(scenes.presenter, static_cast<Scene::IDialogHandler*>(this), 0),
          transfers_(scenes.stack, static_cast<Scene::ITransferHandler*>(this), 0)
    {
        // The ads context may be gone already: then no advertisement is observed.
        if (const std::shared_ptr<AdsContext> locked = ads.lock())
            video_ = {locked->GetRewardedVideo(), static_cast<Ads::IVideoHandler*>(this)};
        // If the lock fails, the registration stays as it was default-constructed.
        if (const std::shared_ptr<AdsContext> locked = ads.lock())
            interstitial_ = {locked->GetInterstitial(), static_cast<Ads::IInterstitialHandler*>(this)};
    }

    void OnNextDay() override { context_.Tick(); }

    void OnDialogOpened(Scene::DialogComponent*, Scene::DialogComponent*) override { context_.Reset(); }
    void OnDialogClosed(Scene::DialogComponent*, Scene::DialogComponent*) override {}

    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
    }
    // The reset waits for the end of a transfer; days reported while it runs still tick the
    // context.
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>&) override
    {
        context_.Reset();
    }

    void OnFinish() override { context_.Reset(); }
    // The flag is ignored: either value resets the context.
    void OnPresented(bool) override { context_.Reset(); }

private:
    // The context owns this observer, so the reference holds as long as the context stays at its
    // address.
    IdlePointerContext& context_;
    HandlerRegistration<Game::Loop, Game::ILoopHandler> loop_;
    HandlerRegistration<Scene::Presenter, Scene::IDialogHandler> dialogs_;
    Utils::HandlerConnection<Scene::Stack, Scene::ITransferHandler> transfers_;
    HandlerRegistration<Ads::IRewardedVideo, Ads::IVideoHandler> video_;
    HandlerRegistration<Ads::IInterstitial, Ads::IInterstitialHandler> interstitial_;
};

} // namespace

// The observer receives *this while the context is still being built, so its constructor only
// binds the reference and registers handlers.
IdlePointerContext::IdlePointerContext(std::shared_ptr<Game::Loop> loop, const std::weak_ptr<AdsContext>& ads,
                                       std::shared_ptr<SceneContext> scenes, int idleLimit)
    : impl_(std::make_unique<ActivityObserver>(*this, std::move(loop), ads,
                                               Require(scenes, "idle pointer", "scene context"))),
      limit_(idleLimit)
{
}

} // namespace Velmora::FullVersion
