/*
 * Maintains the view tree and the list of presented alerts. A parent owns its subviews through
 * shared pointers and each child points back weakly, so adding and removing update both sides
 * together. The order of the subviews is the order of the list, with the back at the front of the
 * vector. Alerts are addressed by position, and answering one shifts those after it.
 */
#include "platform/uikit/View.h"

#include <algorithm>

namespace platform::uikit
{

void UIView::addSubview(const std::shared_ptr<UIView>& view)
{
    if (!view || view.get() == this)
        return;
    // The argument may refer to the old parent's own list entry, which the removal erases; this
    // copy keeps the view alive. Adding A again to [A, B, C] gives [B, C, A].
    const std::shared_ptr<UIView> keep = view;
    keep->removeFromSuperview();
    // Empty unless this view is itself owned by a shared_ptr, and the child could then not find
    // its parent to be removed from it.
    keep->_superview = weak_from_this();
    _subviews.push_back(keep);
}

void UIView::removeFromSuperview()
{
    const std::shared_ptr<UIView> self = weak_from_this().lock(); // alive until the erase is done
    std::shared_ptr<UIView> parent = _superview.lock();
    _superview.reset();
    if (!parent)
        return;
    auto& list = parent->_subviews;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& v) { return v.get() == this; }),
               list.end());
}

void UIView::sendSubviewToBack(const UIView* view)
{
    auto it =
        std::find_if(_subviews.begin(), _subviews.end(), [view](const auto& v) { return v.get() == view; });
    if (it == _subviews.end())
        return;
    std::shared_ptr<UIView> keep = *it;
    _subviews.erase(it);
    _subviews.insert(_subviews.begin(), keep);
}

} // namespace platform::uikit

namespace platform::uikit
{

namespace
{
std::vector<UIAlertController>& alerts()
{
    static std::vector<UIAlertController> list;
    return list;
}
} // namespace

void presentAlert(UIAlertController alert, bool animated)
{
    (void)animated; // nothing is drawn
    alerts().push_back(std::move(alert));
}

const std::vector<UIAlertController>& presentedAlerts()
{
    return alerts();
}

bool chooseAlertAction(std::size_t alert, std::size_t action)
{
    if (alert >= alerts().size() || action >= alerts()[alert].actions.size())
        return false;
    // Copied out and the alert erased before the call, so the handler can present or dismiss
    // alerts without destroying itself.
    std::function<void()> handler = alerts()[alert].actions[action].handler;
    alerts().erase(alerts().begin() + static_cast<std::ptrdiff_t>(alert));
    if (handler)
        handler();
    return true;
}

// Runs no handlers, unlike choosing an action.
void dismissAllAlerts()
{
    alerts().clear();
}

} // namespace platform::uikit
