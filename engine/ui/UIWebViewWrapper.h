#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/webkit/WebView.h"

namespace kiln::ui
{

// Shows web content in the platform's web view over the engine view and reports navigation through
// four callbacks. Navigations to the script scheme are never loaded: they reach the script callback
// only when the page that starts them has the origin of the content the owner loaded (a page from
// elsewhere, such as one a link led to, cannot call into the engine), and are refused with a log line
// otherwise. The web view is made on first use and owned here. Main thread only.
class UIWebViewWrapper : public platform::webkit::WKNavigationDelegate, public platform::webkit::WKUIDelegate
{
public:
    using ShouldStartLoading = std::function<bool(const std::string& url)>;
    using UrlCallback = std::function<void(const std::string& url)>;

    [[nodiscard]] static std::unique_ptr<UIWebViewWrapper> newWebViewWrapper();
    UIWebViewWrapper();
    ~UIWebViewWrapper() override;
    UIWebViewWrapper(const UIWebViewWrapper&) = delete;
    UIWebViewWrapper& operator=(const UIWebViewWrapper&) = delete;

    ShouldStartLoading shouldStartLoading;
    UrlCallback didFinishLoading;
    UrlCallback didFailLoading;
    UrlCallback onJsCallback;

    void setVisible(bool visible);
    void setOpacityWebView(float opacity);
    float getOpacityWebView() const;
    void setBackgroundTransparent();
    void setFrameWithX(float x, float y, float width, float height);
    void setJavascriptInterfaceScheme(const std::string& scheme) { _jsScheme = scheme; }
    void loadData(const std::string& data, const std::string& mimeType, const std::string& encoding,
                  const std::string& baseURL);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void loadUrl(const std::string& url, bool cleanCachedData);
    void loadFile(const std::string& path);
    void stopLoading();
    void reload();
    void evaluateJS(const std::string& script);
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    void setScalesPageToFit(bool) {}
    void setBounces(bool bounces);

    // Null until an operation needed it.
    platform::webkit::WKWebView* getWebView() const { return _wkWebView.get(); }
    // The origin script callbacks are accepted from: that of the content last loaded ("file://" for
    // files and bundle content).
    const std::string& getTrustedOrigin() const { return _trustedOrigin; }

    // The web view's delegate answers.
    void decidePolicyForNavigationAction(
        platform::webkit::WKWebView* webView, const platform::webkit::WKNavigationAction& action,
        const std::function<void(platform::webkit::WKNavigationActionPolicy)>& decide) override;
    void didFinishNavigation(platform::webkit::WKWebView* webView) override;
    void didFailProvisionalNavigation(platform::webkit::WKWebView* webView,
                                      const platform::webkit::NSError& error) override;
    void runJavaScriptAlertPanelWithMessage(platform::webkit::WKWebView* webView, const std::string& message,
                                            const platform::webkit::WKFrameInfo& frame,
                                            const std::function<void()>& completionHandler) override;

private:
    void setupWebView();
    std::string bundleURL(const std::string& basePath) const;

    std::shared_ptr<platform::webkit::WKWebView> _wkWebView;
    std::string _jsScheme;
    std::string _trustedOrigin;
};

} // namespace kiln::ui
