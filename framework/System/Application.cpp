/*
 * Connects the platform to the application object: identity and locale values are read once at
 * construction, and platform notifications reach the registered handlers through the helper's
 * blocks. Language choice asks the platform on each call.
 */
#include "framework/System/Application.h"

#include "framework/System/ApplicationHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/foundation/PreferredLocalizations.h"

#include <utility>

namespace QethGames::System
{
IApplication::IApplication(std::string bundleIdentifier_, std::string version_, std::string language_,
                           std::string country_)
    : bundleIdentifier(std::move(bundleIdentifier_)), version(std::move(version_)),
      language(std::move(language_)), country(std::move(country_))
{
}

namespace iOS
{
// The observer is a member of the derived class, so it is destroyed before the handler list in the
// base, and no block can dispatch into a dead list.
Application::Application()
    : IApplication(platform::foundation::mainBundle().identifier,
                   platform::foundation::mainBundleInfoValue("CFBundleShortVersionString"),
                   platform::foundation::currentLocale().languageCode,
                   platform::foundation::currentLocale().countryCode),
      observer(std::make_unique<QethGamesSystemApplicationHelper>())
{
    // The blocks refer to the application without owning it; the observer dies with it.
    observer->setOnResumeApplication([this] { DispatchResume(); });
    observer->setOnPauseApplication([this] { DispatchPause(); });
    observer->setOnMemoryWarning([this] { DispatchMemoryWarning(); });
    observer->setOnBackAction([this] { DispatchBackAction(); });
}

// Defined here because unique_ptr needs the complete helper type to delete it, and the header only
// declares it.
Application::~Application() = default;

std::string_view Application::GetPreferredLanguage(const std::vector<std::string_view>& supported)
{
    if (supported.empty())
        return {};
    std::vector<std::string> offered;
    offered.reserve(supported.size());
    for (std::string_view code : supported)
        offered.emplace_back(code);
    const std::vector<std::string> answer =
        platform::foundation::preferredLocalizations(offered, platform::foundation::preferredLanguages());
    // The answer's strings die with this call, so the caller's own view is returned instead. With
    // "en" and "de" supported and "de" answered, the second element comes back.
    if (!answer.empty())
        for (std::string_view code : supported)
            if (code == answer.front())
                return code;
    return supported.front();
}
} // namespace iOS
} // namespace QethGames::System
