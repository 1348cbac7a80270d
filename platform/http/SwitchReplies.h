#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/http/Http.h"

// The two launch switches of the analytics: one GET each, its JSON reply read for one truth value. The
// HTTP status is not examined: any body that parses counts, and a failed transfer, a refused URL, a body
// that is not a JSON object or a member of another kind gives false. Each handler is called once, on the
// transfer's worker thread; its caller hands the answer to the main thread.

// The country check: true when the reply's "data" object has the "countryCode" text "US" or "USA"
// (exactly).
class RemoteSettingsLoaderImplementation
{
public:
    using Handler = std::function<void(bool enabled)>;

    static void loadWithCompletionHandler(const std::string& countryCheckURL, Handler handler,
                                          platform::http::RequestOptions options = {});
    static bool answerFromReply(std::string_view body);
};

// The ad-revenue flag: the reply's "adRevenueToFacebook", true or a non-zero number; false when absent.
class FBInfoLoaderImplementation
{
public:
    using Handler = std::function<void(bool enabled)>;

    static void loadWithURL(const std::string& url, Handler handler,
                            platform::http::RequestOptions options = {});
    static bool answerFromReply(std::string_view body);

    // The flag's address: the base with "?version=ios&bundle_id=" and the bundle identifier, which is
    // percent-encoded outside letters, digits and "-._~"; empty when the base is empty.
    static std::string flagURL(std::string_view base, std::string_view bundleIdentifier);
};
