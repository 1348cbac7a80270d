/*
 * Forwards the owner's calls to a web view that is made on demand, and turns that view's delegate
 * calls into the owner's callbacks. Loads, script evaluation and the look setters other than
 * setBounces create the view when it is missing; stopping, reloading and history moves do nothing
 * without one. Each load stores its content's origin in _trustedOrigin before the request goes
 * out, and decidePolicyForNavigationAction later compares that value with the frame that starts a
 * script-scheme navigation. Other navigations are put to shouldStartLoading.
 */
#include "engine/ui/UIWebViewWrapper.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "platform/uikit/EAGLView.h"

namespace
{
constexpr kiln::Logger logger{"WEBVIEW"};
} // namespace

namespace kiln::ui
{

using platform::webkit::NSURLRequest;
using platform::webkit::NSURLRequestCachePolicy;
using platform::webkit::WKNavigationActionPolicy;

std::unique_ptr<UIWebViewWrapper> UIWebViewWrapper::newWebViewWrapper()
{
    return std::make_unique<UIWebViewWrapper>();
}

// The defaults allow navigation and ignore its outcome, so an owner sets only the callbacks it
// wants. onJsCallback starts empty, hence the test before it is called.
UIWebViewWrapper::UIWebViewWrapper()
    : shouldStartLoading([](const std::string&) { return true; }),
      didFinishLoading([](const std::string&) {}), didFailLoading([](const std::string&) {})
{
}

UIWebViewWrapper::~UIWebViewWrapper()
{
    if (_wkWebView)
    {
        // The web view holds plain pointers to this object and is itself shared, so it can outlive
        // the wrapper. Both delegates are cleared first so that no late call reaches a destroyed
        // object.
        _wkWebView->setUIDelegate(nullptr);
        _wkWebView->setNavigationDelegate(nullptr);
        _wkWebView->removeFromSuperview();
        _wkWebView.reset();
    }
    _jsScheme.clear();
}

void UIWebViewWrapper::setupWebView()
{
    if (!_wkWebView)
    {
        _wkWebView = std::make_shared<platform::webkit::WKWebView>();
        _wkWebView->setUIDelegate(this);
        _wkWebView->setNavigationDelegate(this);
    }
    // Creation and attachment are separate: without a GL view or engine view the web view still
    // exists with its delegates set, but has no superview.
    if (!_wkWebView->superview())
    {
        GLView* view = Director::getInstance()->getOpenGLView();
        auto* engineView =
            view != nullptr ? static_cast<platform::uikit::KLEAGLView*>(view->getEAGLView()) : nullptr;
        if (engineView != nullptr)
            engineView->addSubview(_wkWebView);
    }
}

std::string UIWebViewWrapper::bundleURL(const std::string& basePath) const
{
    std::string root = FileUtils::getInstance()->getDefaultResourceRootPath();
    if (!root.empty() && root.back() != '/')
        root += '/';
    return "file://" + root + basePath;
}

// ---- Looks --------------------------------------------------------------------------------------------

void UIWebViewWrapper::setVisible(bool visible)
{
    if (!_wkWebView)
        setupWebView();
    _wkWebView->setHidden(!visible);
}

void UIWebViewWrapper::setOpacityWebView(float opacity)
{
    if (!_wkWebView)
        setupWebView();
    _wkWebView->setAlpha(opacity);
    // Reverses the setOpaque(false) of setBackgroundTransparent, so the later of the two calls
    // decides.
    _wkWebView->setOpaque(true);
}

float UIWebViewWrapper::getOpacityWebView() const
{
    // Being const, this creates no view; it reports 1, fully opaque, until there is one.
    return _wkWebView ? _wkWebView->alpha() : 1.f;
}

void UIWebViewWrapper::setBackgroundTransparent()
{
    if (!_wkWebView)
        setupWebView();
    _wkWebView->setOpaque(false);
    _wkWebView->setBackgroundColor(platform::uikit::UIColor::clearColor());
}

void UIWebViewWrapper::setFrameWithX(float x, float y, float width, float height)
{
    if (!_wkWebView)
        setupWebView();
    const platform::uikit::CGRect frame = platform::uikit::makeRect(x, y, width, height);
    if (!(_wkWebView->frame() == frame))
        _wkWebView->setFrame(frame);
}

void UIWebViewWrapper::setBounces(bool bounces)
{
    // The setting is not remembered: called before the view exists, it has no effect on the view
    // made later.
    if (_wkWebView)
        _wkWebView->setScrollViewBounces(bounces);
}

// ---- Loading and navigation ---------------------------------------------------------------------------

void UIWebViewWrapper::loadData(const std::string& data, const std::string& mimeType,
                                const std::string& encoding, const std::string& baseURL)
{
    if (!_wkWebView)
        setupWebView();
    const std::string base = bundleURL(baseURL);
    // Recorded before the load starts, because the navigation it triggers is judged against this
    // value.
    _trustedOrigin = platform::webkit::originOf(base);
    _wkWebView->loadData(std::vector<unsigned char>(data.begin(), data.end()), mimeType, encoding, base);
}

void UIWebViewWrapper::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    if (!_wkWebView)
        setupWebView();
    const std::string base = bundleURL(baseURL);
    _trustedOrigin = platform::webkit::originOf(base);
    _wkWebView->loadHTMLString(html, base);
}

void UIWebViewWrapper::loadUrl(const std::string& url, bool cleanCachedData)
{
    if (!_wkWebView)
        setupWebView();
    NSURLRequest request{url};
    if (cleanCachedData)
    {
        // Only this request bypasses the cache; nothing already stored is deleted. The timeout is
        // in seconds.
        request.cachePolicy = NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData;
        request.timeoutInterval = 60.0;
    }
    _trustedOrigin = platform::webkit::originOf(url);
    _wkWebView->loadRequest(request);
}

void UIWebViewWrapper::loadFile(const std::string& path)
{
    if (!_wkWebView)
        setupWebView();
    const std::string url = "file://" + path;
    _trustedOrigin = platform::webkit::originOf(url);
    _wkWebView->loadRequest(NSURLRequest{url});
}

void UIWebViewWrapper::stopLoading()
{
    if (_wkWebView)
        _wkWebView->stopLoading();
}

void UIWebViewWrapper::reload()
{
    if (_wkWebView)
        _wkWebView->reload();
}

void UIWebViewWrapper::evaluateJS(const std::string& script)
{
    if (!_wkWebView)
        setupWebView();
    _wkWebView->evaluateJavaScript(script);
}

void UIWebViewWrapper::goBack()
{
    if (_wkWebView)
        _wkWebView->goBack();
}

void UIWebViewWrapper::goForward()
{
    if (_wkWebView)
        _wkWebView->goForward();
}

bool UIWebViewWrapper::canGoBack() const
{
    return _wkWebView && _wkWebView->canGoBack();
}

bool UIWebViewWrapper::canGoForward() const
{
    return _wkWebView && _wkWebView->canGoForward();
}

// ---- Delegate answers ---------------------------------------------------------------------------------

void UIWebViewWrapper::decidePolicyForNavigationAction(
    platform::webkit::WKWebView*, const platform::webkit::WKNavigationAction& action,
    const std::function<void(WKNavigationActionPolicy)>& decide)
{
    const std::string& url = action.request.url;
    // The colon turns the bare scheme name into something schemeOf can parse, so both sides go
    // through the same function. An empty _jsScheme switches script callbacks off.
    if (!_jsScheme.empty() && platform::webkit::schemeOf(url) == platform::webkit::schemeOf(_jsScheme + ":"))
    {
        const std::string& origin = action.sourceFrame.securityOrigin;
        // The empty test matters before the first load: _trustedOrigin is empty then too, and two
        // empty strings would otherwise match.
        if (origin.empty() || origin != _trustedOrigin)
            logger.warning("script callback from \"{}\" refused: the content was loaded from \"{}\"", origin,
                           _trustedOrigin);
        else if (onJsCallback)
            onJsCallback(url);
        // Cancelled whether the callback was accepted or refused. WebKit expects one decision per
        // action, so each path calls decide once and returns.
        decide(WKNavigationActionPolicy::Cancel);
        return;
    }
    if (shouldStartLoading && !url.empty())
    {
        decide(shouldStartLoading(url) ? WKNavigationActionPolicy::Allow : WKNavigationActionPolicy::Cancel);
        return;
    }
    decide(WKNavigationActionPolicy::Allow);
}

void UIWebViewWrapper::didFinishNavigation(platform::webkit::WKWebView* webView)
{
    if (didFinishLoading)
        didFinishLoading(webView->URL());
}

void UIWebViewWrapper::didFailProvisionalNavigation(platform::webkit::WKWebView*,
                                                    const platform::webkit::NSError& error)
{
    // An error without a failing URL is not reported, as the callback has nothing else to pass.
    if (didFailLoading && error.failingURLString)
        didFailLoading(*error.failingURLString);
}

void UIWebViewWrapper::runJavaScriptAlertPanelWithMessage(platform::webkit::WKWebView*,
                                                          const std::string& message,
                                                          const platform::webkit::WKFrameInfo&,
                                                          const std::function<void()>& completionHandler)
{
    platform::uikit::UIAlertController alert;
    alert.title = message;
    alert.preferredStyle = platform::uikit::UIAlertControllerStyle::Alert;
    // The page's script stays blocked in alert() until the completion handler runs, so the handler
    // is tied to the only button.
    alert.actions.push_back({"Ok", platform::uikit::UIAlertActionStyle::Cancel, completionHandler});
    platform::uikit::presentAlert(std::move(alert), true);
}

} // namespace kiln::ui
