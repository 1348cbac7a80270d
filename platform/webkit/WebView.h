#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/View.h"

// The web view without a browser engine: it keeps what it was asked to load, a back and forward list,
// the scripts it was asked to run, and asks its delegates as a page would make it. Tests play the page:
// they start navigations (from a frame of some origin), finish or fail them and raise script alerts.
// Main thread only.
namespace platform::webkit
{

// The scheme, host and port of a URL ("https://example.org:8080"; "file://" for files); empty for a
// text without a scheme.
std::string originOf(const std::string& url);
// The scheme of a URL in lower case, empty without one.
std::string schemeOf(const std::string& url);

enum class NSURLRequestCachePolicy : int
{
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
};

struct NSURLRequest
{
    std::string url; // absolute string
    NSURLRequestCachePolicy cachePolicy = NSURLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval = 60.0;
};

struct WKFrameInfo
{
    std::string securityOrigin; // as `originOf` gives it; empty for a navigation the page did not start
    bool mainFrame = true;
};

struct WKNavigationAction
{
    NSURLRequest request;
    WKFrameInfo sourceFrame;
};

enum class WKNavigationActionPolicy : int
{
    Cancel = 0,
    Allow = 1,
};

struct NSError
{
    int code = 0;
    std::optional<std::string> failingURLString; // the failing-URL-string key of the user information
};

class WKWebView;

class WKNavigationDelegate
{
public:
    virtual ~WKNavigationDelegate() = default;
    virtual void
    decidePolicyForNavigationAction(WKWebView* webView, const WKNavigationAction& action,
                                    const std::function<void(WKNavigationActionPolicy)>& decide) = 0;
    virtual void didFinishNavigation(WKWebView* webView) = 0;
    virtual void didFailProvisionalNavigation(WKWebView* webView, const NSError& error) = 0;
};

class WKUIDelegate
{
public:
    virtual ~WKUIDelegate() = default;
    virtual void runJavaScriptAlertPanelWithMessage(WKWebView* webView, const std::string& message,
                                                    const WKFrameInfo& frame,
                                                    const std::function<void()>& completionHandler) = 0;
};

class WKWebView : public uikit::UIView
{
public:
    // Delegates are not owned.
    void setNavigationDelegate(WKNavigationDelegate* delegate) { _navigationDelegate = delegate; }
    WKNavigationDelegate* navigationDelegate() const { return _navigationDelegate; }
    void setUIDelegate(WKUIDelegate* delegate) { _uiDelegate = delegate; }
    WKUIDelegate* uiDelegate() const { return _uiDelegate; }

    // Loads start a navigation the page did not start (no source origin).
    void loadRequest(const NSURLRequest& request);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void loadData(const std::vector<unsigned char>& data, const std::string& mimeType,
                  const std::string& encodingName, const std::string& baseURL);
    void stopLoading() { ++_stopCount; }
    void reload() { ++_reloadCount; }
    void goBack();
    void goForward();
    bool canGoBack() const { return _current > 0; }
    bool canGoForward() const { return _current + 1 < static_cast<int>(_history.size()); }
    void evaluateJavaScript(const std::string& script) { _scripts.push_back(script); }
    void setScrollViewBounces(bool bounces) { _bounces = bounces; }
    bool scrollViewBounces() const { return _bounces; }

    // The URL of the page shown (empty before the first load).
    std::string URL() const { return _current >= 0 ? _history[_current] : std::string(); }

    // Tests: a navigation started by a frame of `sourceOrigin`; answers whether it was allowed (then it
    // becomes the current page).
    bool navigate(const std::string& url, const std::string& sourceOrigin);
    void finishNavigation();
    void failProvisionalNavigation(const NSError& error);
    // Tests: a page's alert; the count of completed alerts grows when the delegate calls the completion
    // handler (at once or later).
    void runAlert(const std::string& message);
    int completedAlerts() const { return *_completedAlerts; }

    const std::vector<NSURLRequest>& requests() const { return _requests; }
    const std::vector<std::string>& scripts() const { return _scripts; }
    const std::string& lastHTML() const { return _lastHTML; }
    const std::string& lastBaseURL() const { return _lastBaseURL; }
    const std::string& lastMIMEType() const { return _lastMIMEType; }
    int stopCount() const { return _stopCount; }
    int reloadCount() const { return _reloadCount; }

private:
    bool start(const NSURLRequest& request, const std::string& sourceOrigin);

    WKNavigationDelegate* _navigationDelegate = nullptr;
    WKUIDelegate* _uiDelegate = nullptr;
    std::vector<std::string> _history;
    int _current = -1;
    std::vector<NSURLRequest> _requests;
    std::vector<std::string> _scripts;
    std::string _lastHTML;
    std::string _lastBaseURL;
    std::string _lastMIMEType;
    int _stopCount = 0;
    int _reloadCount = 0;
    bool _bounces = true;
    std::shared_ptr<int> _completedAlerts = std::make_shared<int>(0);
};

} // namespace platform::webkit
