#pragma once

#include <list>
#include <string>

#include "engine/base/Event.h"
#include "engine/math/Rect.h"

namespace kiln
{

// What the platform view reports about the keyboard: its rectangle before and after the animation (in
// engine coordinates) and the animation time.
struct IMEKeyboardNotificationInfo
{
    Rect begin;
    Rect end;
    float duration = 0.0f;
};

// A receiver of typed text; registers itself with the dispatcher for its whole lifetime.
class IMEDelegate
{
public:
    virtual ~IMEDelegate();

    // Asks for the keyboard; true when this delegate holds it afterwards.
    virtual bool attachWithIME();
    // Gives the keyboard back; true when it was held and released.
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* /*text*/, size_t /*len*/) {}
    virtual void deleteBackward() {}
    virtual void controlKey(EventKeyboard::KeyCode /*keyCode*/) {}
    virtual const std::string& getContentText();
    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& /*info*/) {}
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& /*info*/) {}
};

// Forwards typed text to the one delegate that holds the keyboard, and keyboard notifications to all.
class IMEDispatcher
{
public:
    static IMEDispatcher* sharedDispatcher();

    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();
    void dispatchControlKey(EventKeyboard::KeyCode keyCode);
    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);

    IMEDelegate* getAttachedDelegate() const { return _attachedDelegate; }
    bool isListed(const IMEDelegate* delegate) const;
    size_t getDelegateCount() const { return _delegateList.size(); }

private:
    friend class IMEDelegate;

    IMEDispatcher() = default;

    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);

    std::list<IMEDelegate*> _delegateList;
    IMEDelegate* _attachedDelegate = nullptr;
};

} // namespace kiln
