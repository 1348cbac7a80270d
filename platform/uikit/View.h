#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/Geometry.h"

// Native views: a rectangle with visibility, alpha and opacity in a tree of subviews; the engine's view
// (EAGLView.h) is one, and native views are added to it. Nothing is drawn; tests read the tree. Alerts are
// listed until answered. Views are shared (the tree holds its subviews, a subview knows its superview
// weakly). Main thread only.
namespace platform::uikit
{

struct UIColor
{
    float red = 0.f;
    float green = 0.f;
    float blue = 0.f;
    float alpha = 1.f;

    static UIColor clearColor() { return {0.f, 0.f, 0.f, 0.f}; }
    static UIColor whiteColor() { return {1.f, 1.f, 1.f, 1.f}; }
    static UIColor lightGrayColor() { return {2.f / 3.f, 2.f / 3.f, 2.f / 3.f, 1.f}; }
    bool operator==(const UIColor&) const = default;
};

class UIView : public std::enable_shared_from_this<UIView>
{
public:
    virtual ~UIView() = default;

    void setFrame(const CGRect& frame) { _frame = frame; }
    const CGRect& frame() const { return _frame; }
    CGRect bounds() const { return makeRect(0, 0, _frame.size.width, _frame.size.height); }
    void setHidden(bool hidden) { _hidden = hidden; }
    bool isHidden() const { return _hidden; }
    void setAlpha(float alpha) { _alpha = alpha; }
    float alpha() const { return _alpha; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    bool isOpaque() const { return _opaque; }
    void setBackgroundColor(const UIColor& color) { _backgroundColor = color; }
    const UIColor& backgroundColor() const { return _backgroundColor; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }

    // Moves the view from its old superview, if any, to the end of this one's subviews.
    void addSubview(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    void sendSubviewToBack(const UIView* view);
    std::shared_ptr<UIView> superview() const { return _superview.lock(); }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return _subviews; }

private:
    CGRect _frame;
    bool _hidden = false;
    float _alpha = 1.f;
    bool _opaque = true;
    UIColor _backgroundColor = UIColor::clearColor();
    bool _userInteractionEnabled = true;
    std::weak_ptr<UIView> _superview;
    std::vector<std::shared_ptr<UIView>> _subviews;
};

// A decoded view archive: the values a view was encoded with, by key. Views read "frame".
class NSCoder
{
public:
    void encodeRect(const std::string& key, CGRect rect) { _rects[key] = rect; }
    // The zero rectangle for a key never encoded.
    CGRect decodeRect(const std::string& key) const
    {
        const auto found = _rects.find(key);
        return found != _rects.end() ? found->second : CGRect{};
    }

private:
    std::map<std::string, CGRect> _rects;
};

} // namespace platform::uikit

namespace platform::uikit
{

enum class UIAlertActionStyle : int
{
    Default = 0,
    Cancel = 1,
    Destructive = 2,
};

struct UIAlertAction
{
    std::string title;
    UIAlertActionStyle style = UIAlertActionStyle::Default;
    std::function<void()> handler;
};

enum class UIAlertControllerStyle : int
{
    ActionSheet = 0,
    Alert = 1,
};

struct UIAlertController
{
    std::string title;
    std::optional<std::string> message;
    UIAlertControllerStyle preferredStyle = UIAlertControllerStyle::Alert;
    std::vector<UIAlertAction> actions;
};

// The root view controller of the application's first window presents alerts; they stay listed until
// an action is chosen (`chooseAlertAction`, as the player's tap), which runs its handler.
void presentAlert(UIAlertController alert, bool animated);
const std::vector<UIAlertController>& presentedAlerts();
// False when there is no such alert or action.
bool chooseAlertAction(std::size_t alert, std::size_t action);
void dismissAllAlerts();

} // namespace platform::uikit
