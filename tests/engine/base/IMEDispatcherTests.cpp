/*
 * Exercises which IME delegate holds the keyboard and which delegates hear what. The fields write
 * their callbacks into one log under their own names, so a test compares both the calls and their
 * order. The dispatcher is a single shared object that outlives each test, so every test relies on
 * its delegates leaving it when they are destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/IMEDispatcher.h"

namespace kiln
{
namespace
{

using ::testing::ElementsAre;

// Answers the two consent questions with fixed flags and logs callbacks as name.event. The log is
// borrowed, so it has to outlive the field.
class Field : public IMEDelegate
{
public:
    Field(std::string name, std::vector<std::string>* log, bool canAttach = true, bool canDetach = true)
        : _name(std::move(name)), _log(log), _canAttach(canAttach), _canDetach(canDetach)
    {
    }

protected:
    bool canAttachWithIME() override
    {
        record("canAttach");
        return _canAttach;
    }
    bool canDetachWithIME() override
    {
        record("canDetach");
        return _canDetach;
    }
    void didAttachWithIME() override { record("didAttach"); }
    void didDetachWithIME() override { record("didDetach"); }
    void insertText(const char* text, size_t len) override { record("insert:" + std::string(text, len)); }
    void deleteBackward() override { record("delete"); }
    void controlKey(EventKeyboard::KeyCode code) override
    {
        record("key:" + std::to_string(static_cast<int>(code)));
    }
    void keyboardWillShow(IMEKeyboardNotificationInfo&) override { record("willShow"); }
    void keyboardDidHide(IMEKeyboardNotificationInfo&) override { record("didHide"); }

private:
    void record(const std::string& what) { _log->push_back(_name + "." + what); }
    std::string _name;
    std::vector<std::string>* _log;
    bool _canAttach;
    bool _canDetach;
};

// Overrides nothing, so it answers with the defaults of IMEDelegate.
class Plain : public IMEDelegate
{
};

IMEDispatcher* dispatcher()
{
    return IMEDispatcher::sharedDispatcher();
}

TEST(IMEDispatcherTest, KeyboardMovesOnlyWithBothConsents)
{
    std::vector<std::string> log;
    Field a("a", &log);
    Field stubborn("s", &log, true, false);
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_TRUE(a.attachWithIME()) << "already the holder";
    EXPECT_THAT(log, ElementsAre("a.canAttach", "a.didAttach"));

    // Both consents are gathered before either delegate is told anything, so a refusal can leave
    // the old holder undisturbed.
    log.clear();
    EXPECT_TRUE(stubborn.attachWithIME());
    EXPECT_THAT(log, ElementsAre("a.canDetach", "s.canAttach", "a.didDetach", "s.didAttach"))
        << "the old holder is asked and told first";

    // The first two calls each log one s.canDetach: the holder refuses to give way to a, before
    // a.canAttach is asked, and then refuses its own detach. The third call asks nobody, because a
    // holds nothing.
    log.clear();
    EXPECT_FALSE(a.attachWithIME());
    EXPECT_FALSE(stubborn.detachWithIME());
    EXPECT_FALSE(a.detachWithIME()) << "not the holder";
    EXPECT_EQ(dispatcher()->getAttachedDelegate(), &stubborn);
    EXPECT_THAT(log, ElementsAre("s.canDetach", "s.canDetach"));

    Plain plain;
    EXPECT_FALSE(plain.attachWithIME()) << "the base refuses the keyboard";
}

TEST(IMEDispatcherTest, TextGoesToTheHolderOnlyAndNotificationsToAll)
{
    std::vector<std::string> log;
    Field a("a", &log);
    Field b("b", &log);
    dispatcher()->dispatchInsertText("lost", 4);
    ASSERT_TRUE(b.attachWithIME());
    log.clear();

    // The length counts bytes, not characters: é takes two in UTF-8, so the text is 3 long.
    dispatcher()->dispatchInsertText("hé", 3);
    // Empty and null text stop at the dispatcher, which is why the log shows a single insert.
    dispatcher()->dispatchInsertText("", 0);
    dispatcher()->dispatchInsertText(nullptr, 4);
    dispatcher()->dispatchDeleteBackward();
    dispatcher()->dispatchControlKey(EventKeyboard::KeyCode::KEY_BACK);
    // Only b is attached, yet a hears the notifications too, and first, as it was constructed
    // first.
    IMEKeyboardNotificationInfo info;
    dispatcher()->dispatchKeyboardWillShow(info);
    dispatcher()->dispatchKeyboardDidHide(info);
    EXPECT_THAT(log, ElementsAre("b.insert:hé", "b.delete", "b.key:6", "a.willShow", "b.willShow",
                                 "a.didHide", "b.didHide"));
}

TEST(IMEDispatcherTest, DestroyingTheHolderLeavesTheKeyboardFree)
{
    std::vector<std::string> log;
    // The count is compared with its starting value because the shared dispatcher may already know
    // other delegates.
    const size_t before = dispatcher()->getDelegateCount();
    {
        Field a("a", &log);
        ASSERT_TRUE(a.attachWithIME());
        EXPECT_EQ(dispatcher()->getDelegateCount(), before + 1);
    }
    // The holder was destroyed without a detach call, so its destruction alone has to clear both
    // the attachment and the registration.
    EXPECT_EQ(dispatcher()->getAttachedDelegate(), nullptr);
    EXPECT_EQ(dispatcher()->getDelegateCount(), before);
    log.clear();
    dispatcher()->dispatchInsertText("x", 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace kiln
