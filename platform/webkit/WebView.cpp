/*
 * Plays a web view's navigation without loading anything. Each load and each page navigation goes
 * through start, which asks the navigation delegate and, when allowed, records the request and
 * moves the history on. goBack and goForward only move the index within that history, and URL
 * reads the entry it points at. Finishing, failing and alerts are passed to the delegates when the
 * caller asks for them.
 */
#include "platform/webkit/WebView.h"

#include <cctype>

namespace platform::webkit
{

std::string schemeOf(const std::string& url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
    {
        // The cast matters: isalnum and tolower are undefined for negative char values. A slash or
        // space before the colon ends the search, so "/a:b" has no scheme.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::string();
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::string originOf(const std::string& url)
{
    const std::string scheme = schemeOf(url);
    if (scheme.empty())
        return std::string();
    if (scheme == "file")
        return "file://";
    // Lowering keeps the length, so this is the place just after the colon in url, at most its
    // size, which compare accepts.
    std::size_t start = scheme.size() + 1;
    if (url.compare(start, 2, "//") != 0)
        return scheme + ":";
    start += 2;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1); // user information is not part of the origin
    for (char& c : authority)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme + "://" + authority;
}

bool WKWebView::start(const NSURLRequest& request, const std::string& sourceOrigin)
{
    bool allowed = true;
    if (_navigationDelegate != nullptr)
    {
        bool decided = false;
        WKNavigationAction action{request, WKFrameInfo{sourceOrigin, true}};
        _navigationDelegate->decidePolicyForNavigationAction(this, action,
                                                             [&](WKNavigationActionPolicy policy)
                                                             {
                                                                 decided = true;
                                                                 allowed = policy ==
                                                                           WKNavigationActionPolicy::Allow;
                                                             });
        // Silence counts as a refusal: the delegate must decide before it returns. If it decides
        // more than once, the last answer holds.
        allowed = allowed && decided;
    }
    if (!allowed)
        return false;
    _requests.push_back(request);
    // Drops the forward entries: with A, B, C and A current, going to D leaves A, D with index 1.
    // Before the first load _current is -1 and the size becomes 0.
    _history.resize(static_cast<std::size_t>(_current + 1));
    _history.push_back(request.url);
    _current = static_cast<int>(_history.size()) - 1;
    return true;
}

void WKWebView::loadRequest(const NSURLRequest& request)
{
    (void)start(request, std::string()); // the delegate's answer is what the tests read
}

void WKWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    // Kept before the delegate is asked, so the text and base URL are recorded even when the
    // navigation is refused.
    _lastHTML = html;
    _lastBaseURL = baseURL;
    _lastMIMEType = "text/html";
    (void)start(NSURLRequest{baseURL}, std::string());
}

void WKWebView::loadData(const std::vector<unsigned char>& data, const std::string& mimeType,
                         const std::string& encodingName, const std::string& baseURL)
{
    (void)encodingName;
    // The bytes are kept as they are, with no conversion from the named encoding.
    _lastHTML.assign(data.begin(), data.end());
    _lastBaseURL = baseURL;
    _lastMIMEType = mimeType;
    (void)start(NSURLRequest{baseURL}, std::string());
}

void WKWebView::goBack()
{
    if (canGoBack())
        --_current;
}

void WKWebView::goForward()
{
    if (canGoForward())
        ++_current;
}

bool WKWebView::navigate(const std::string& url, const std::string& sourceOrigin)
{
    return start(NSURLRequest{url}, sourceOrigin);
}

void WKWebView::finishNavigation()
{
    if (_navigationDelegate != nullptr)
        _navigationDelegate->didFinishNavigation(this);
}

void WKWebView::failProvisionalNavigation(const NSError& error)
{
    if (_navigationDelegate != nullptr)
        _navigationDelegate->didFailProvisionalNavigation(this, error);
}

void WKWebView::runAlert(const std::string& message)
{
    if (_uiDelegate == nullptr)
        return;
    // The handler shares ownership of the counter rather than holding the view, so a delegate may
    // call it late, even after the view is gone.
    _uiDelegate->runJavaScriptAlertPanelWithMessage(this, message, WKFrameInfo{originOf(URL()), true},
                                                    [count = _completedAlerts] { ++*count; });
}

} // namespace platform::webkit
