/*
 * Routes text input to at most one attached delegate and keyboard notifications to all listed
 * ones. Delegates list themselves on construction and leave on destruction; the dispatcher holds
 * plain pointers and owns none of them. Attaching and detaching first ask the delegates concerned
 * for permission, then change the attached pointer, then report the change. Input that arrives
 * while nothing is attached is dropped.
 */
#include "engine/base/IMEDispatcher.h"

#include <algorithm>

namespace kiln
{

// ---- Delegate -------------------------------------------------------------------------------------------

IMEDelegate::IMEDelegate()
{
    IMEDispatcher::sharedDispatcher()->addDelegate(this);
}

IMEDelegate::~IMEDelegate()
{
    IMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool IMEDelegate::attachWithIME()
{
    return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME()
{
    return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

const std::string& IMEDelegate::getContentText()
{
    // Static because the caller receives a reference that must outlive the call.
    static const std::string empty;
    return empty;
}

// ---- Dispatcher -----------------------------------------------------------------------------------------

IMEDispatcher* IMEDispatcher::sharedDispatcher()
{
    // Lives to the end of the program, so that delegates destroyed late still find it.
    static IMEDispatcher* instance = new IMEDispatcher();
    return instance;
}

bool IMEDispatcher::isListed(const IMEDelegate* delegate) const
{
    // Compares addresses without dereferencing, so notifyAll can ask about a delegate that has
    // been destroyed meanwhile.
    return std::find(_delegateList.begin(), _delegateList.end(), delegate) != _delegateList.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate)
{
    // Keeps one entry per delegate, so the single erase in removeDelegate removes it entirely.
    if (delegate == nullptr || isListed(delegate))
    {
        return;
    }
    _delegateList.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate)
{
    auto found = std::find(_delegateList.begin(), _delegateList.end(), delegate);
    if (found == _delegateList.end())
    {
        return;
    }
    if (_attachedDelegate == delegate)
    {
        // No didDetachWithIME here: when the call comes from ~IMEDelegate, the derived part is
        // already gone and its override could not be reached.
        _attachedDelegate = nullptr;
    }
    _delegateList.erase(found);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate)
{
    if (delegate == nullptr || !isListed(delegate))
    {
        return false;
    }
    if (_attachedDelegate != nullptr)
    {
        if (_attachedDelegate == delegate)
        {
            // Attaching again succeeds without asking or notifying the delegate.
            return true;
        }
        // Both are asked before anything changes, so a refusal by either leaves the old delegate
        // attached. If the old one refuses, the new one is not asked.
        if (!_attachedDelegate->canDetachWithIME() || !delegate->canAttachWithIME())
        {
            return false;
        }
        IMEDelegate* oldDelegate = _attachedDelegate;
        // Cleared before the handler runs: a detachWithIME call from inside it returns false
        // instead of notifying a second time.
        _attachedDelegate = nullptr;
        oldDelegate->didDetachWithIME();
    }
    else if (!delegate->canAttachWithIME())
    {
        return false;
    }
    // Set before the handler, which thus already finds its delegate attached.
    _attachedDelegate = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate)
{
    // Only the delegate that is attached can detach; for another one the call changes nothing and
    // returns false.
    if (delegate == nullptr || _attachedDelegate != delegate)
    {
        return false;
    }
    if (!delegate->canDetachWithIME())
    {
        return false;
    }
    _attachedDelegate = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len)
{
    if (text == nullptr || len == 0 || _attachedDelegate == nullptr)
    {
        return;
    }
    _attachedDelegate->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward()
{
    if (_attachedDelegate != nullptr)
    {
        _attachedDelegate->deleteBackward();
    }
}

void IMEDispatcher::dispatchControlKey(EventKeyboard::KeyCode keyCode)
{
    if (_attachedDelegate != nullptr)
    {
        _attachedDelegate->controlKey(keyCode);
    }
}

namespace
{
// Notifies every listed delegate; a delegate removed by an earlier one's handler is not called.
template <typename Call>
void notifyAll(const std::list<IMEDelegate*>& delegates, const IMEDispatcher& dispatcher, Call call)
{
    // Handlers may add or remove delegates, and erasing the current element would break a walk
    // over the live list. With A, B and C listed, if A's handler destroys B, the check below skips
    // B and C is next. A delegate added meanwhile waits for the next notification.
    const std::list<IMEDelegate*> snapshot = delegates;
    for (IMEDelegate* delegate : snapshot)
    {
        if (dispatcher.isListed(delegate))
        {
            call(delegate);
        }
    }
}
} // namespace

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info)
{
    // Reaches delegates in the order they were listed, attached or not, and hands each the same
    // info object.
    notifyAll(_delegateList, *this, [&info](IMEDelegate* d) { d->keyboardWillShow(info); });
}

void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info)
{
    notifyAll(_delegateList, *this, [&info](IMEDelegate* d) { d->keyboardDidShow(info); });
}

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info)
{
    notifyAll(_delegateList, *this, [&info](IMEDelegate* d) { d->keyboardWillHide(info); });
}

void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info)
{
    notifyAll(_delegateList, *this, [&info](IMEDelegate* d) { d->keyboardDidHide(info); });
}

} // namespace kiln
