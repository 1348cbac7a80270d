#pragma once

// The advertising client's glue: initialisation with a completion of (consent applies, tracking allowed)
// and its finish step. The stand-in answers after a short delay through the main-thread poster it is
// given; settings script the answer, a slow one or none. Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace platform::ads
{

// Runs the task on the main thread after the delay (seconds).
using MainThreadPoster = std::function<void(float delay, std::function<void()> task)>;

struct ClientSettings
{
    // Read from the bundle configuration; the key is never logged.
    std::string sdkKey;
    std::string privacyPolicyUrl;
    std::string termsOfUseUrl;
    std::string userIdentifier;

    bool consentApplies = true;
    bool trackingAllowed = true;
    float answerDelay = 0.5f;
    // How long the stand-in's displays run unless skipped; units take it when they are made.
    float displaySeconds = 0.5f;
    // A client that never answers.
    bool answers = true;
};

// The configured client's keys from the main bundle's information dictionary ("AppLovinSdkKey",
// "PrivacyPolicyUrl", "TermsOfUseUrl"), with displays of a few seconds a player can see.
ClientSettings settingsFromMainBundle();

class VelmoraAppLovinHelper
{
public:
    using Completion = std::function<void(bool consentApplies, bool trackingAllowed)>;

    static constexpr const char* InitializedNotification = "VelmoraAppLovinHelperSDKInitialized";

    // The process's helper; its settings and poster are set by the shell or a test.
    static VelmoraAppLovinHelper& shared();

    void configure(ClientSettings settings, MainThreadPoster poster);
    const ClientSettings& settings() const { return settings_; }
    // The poster the client answers through; empty until configured.
    const MainThreadPoster& poster() const { return poster_; }

    // Starts the client; the completion comes on the main thread once it answers. A later call replaces
    // the pending completion. Without a poster the client cannot answer and nothing is called.
    void initWithCompletionHandler(Completion completion);
    // Records that the client is ready and posts the initialised notification.
    void finishInitialization();

    bool isInitializing() const { return initializing_; }
    bool isReady() const { return ready_; }
    int initializationCount() const { return initializations_; }
    // Back to an unconfigured client (tests).
    void reset();

private:
    ClientSettings settings_;
    MainThreadPoster poster_;
    // Shared with the posted answer, so that a reset or a later initialisation drops an earlier answer.
    std::shared_ptr<Completion> pending_;
    bool initializing_ = false;
    bool ready_ = false;
    int initializations_ = 0;
};

} // namespace platform::ads
