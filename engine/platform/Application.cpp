// The application object: launching, the frame interval, and the device's answers (language, version,
// opening URLs).

#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/base/PlatformLogs.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/UIApplication.h"

namespace kiln
{

namespace
{

// The language part of a tag such as "pt-BR" or "zh_Hans_CN".
std::string languageCode(const std::string& tag)
{
    // A tag without a separator comes back whole, because find_first_of then gives npos and substr
    // takes everything: "pt-BR" gives "pt", "en" stays "en".
    return tag.substr(0, tag.find_first_of("-_"));
}

} // namespace

Application::Application()
{
    s_sharedApplication = this;
    connectPlatformLogs();
}

Application::~Application()
{
    // Only the registered object clears the pointer, so destroying an earlier one does not
    // unregister an instance constructed after it.
    if (s_sharedApplication == this)
        s_sharedApplication = nullptr;
}

int Application::run()
{
    // On false nothing is started here and the result is still 0, so the return value does not
    // tell the two cases apart.
    if (applicationDidFinishLaunching())
        KLDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void Application::setAnimationInterval(float interval)
{
    KLDirectorCaller::sharedDirectorCaller()->setAnimationInterval(static_cast<double>(interval));
}

void Application::setAnimationInterval(float interval, SetIntervalReason)
{
    // Goes through the virtual one-argument version, so a subclass that overrides that one
    // receives these calls too.
    setAnimationInterval(interval);
}

const char* Application::getCurrentLanguageCode()
{
    // Static so that the returned pointer outlives the call. The caller must not free it, and all
    // threads share these three bytes.
    static char code[3];
    const std::vector<std::string> languages = platform::foundation::preferredLanguages();
    const std::string language = languages.empty() ? std::string("en") : languageCode(languages.front());
    code[0] = language.size() > 0 ? language[0] : '\0';
    code[1] = language.size() > 1 ? language[1] : '\0';
    code[2] = '\0';
    return code;
}

LanguageType Application::getCurrentLanguage()
{
    const std::vector<std::string> languages = platform::foundation::preferredLanguages();
    // The code goes to the lookup uncut, while getCurrentLanguageCode keeps only its first two
    // letters.
    const std::string language = languages.empty() ? std::string("en") : languageCode(languages.front());
    return utils::languageTypeFromCode(language);
}

std::string Application::getVersion()
{
    return platform::foundation::mainBundleInfoValue("CFBundleShortVersionString");
}

bool Application::openURL(const std::string& url)
{
    return platform::uikit::openURL(url);
}

bool Application::openURL(const std::string& url, std::function<void(bool opened)> completion)
{
    if (!completion)
        return openURL(url);
    // The queue is fetched now and kept by the handler, which therefore need not reach the
    // scheduler when the answer arrives.
    Scheduler* scheduler = Scheduler::getMainThreadScheduler();
    std::shared_ptr<MainThreadQueue> queue = scheduler != nullptr ? scheduler->getMainThreadQueue() : nullptr;
    // Behind a shared pointer the function and its captures are never copied; only the pointer
    // travels from the handler to the queue.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(completion));
    return platform::uikit::openURL(
        url,
        [queue = std::move(queue), shared = std::move(shared)](bool opened) mutable
        {
            // Handed on whole, so that what the function holds is released on the main thread.
            if (queue != nullptr)
                queue->post([function = std::move(shared), opened] { (*function)(opened); });
            else if (platform::uikit::isMainThread())
                (*shared)(opened);
        });
}

void Application::applicationScreenSizeChanged(int, int) {}

} // namespace kiln
