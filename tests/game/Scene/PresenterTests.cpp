/*
 * Checks how the presenter stacks dialogs: what is shown, covered and closed, who is told, and
 * when a node leaves the layer. The nodes and the dialog handler write into one log, so the tests
 * can compare the order of animations and notifications with each other. A closing does not end by
 * itself here: a test calls EndClosing to run the callback the presenter waits for. That lets it
 * look at the state in between. Take empties the log between steps.
 */
#include "game/Scene/Presenter.h"

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "game/Kiln/NodeCache.h"
#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Velmora::Scene
{
namespace
{

using testing::Log;
using testing::ManualPresentable;
using State = DialogComponent::State;

class PresenterTest : public testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Held by the test as well as by the scene, like each dialog node below, so a node can be
        // examined after it has left its parent.
        layer = Hold(ManualPresentable::Create("layer", log));
        scene->addChild(layer);
        presenter = std::make_shared<Presenter>(layer);
        presenter->AddHandler(&handlers);
    }

    void TearDown() override
    {
        // The handler is registered by address, so it is taken out while the presenter still
        // exists. The scene goes last.
        presenter->RemoveHandler(&handlers);
        presenter.reset();
        SceneTest::TearDown();
    }

    // A dialog named after its node, on a node the test holds.
    template <class Dialog = DialogComponent> Dialog* Make(const std::string& name)
    {
        ManualPresentable* node = Hold(ManualPresentable::Create(name, log));
        // Called through the template argument, so the same helper also makes dialogs that carry a
        // result.
        Dialog* dialog = Dialog::Create(presenter, name);
        node->addComponent(dialog);
        return dialog;
    }

    static ManualPresentable* NodeOf(DialogComponent* dialog)
    {
        // Valid only for dialogs on ManualPresentable nodes, which is what Make creates; the plain
        // node in the last test must not come here.
        return static_cast<ManualPresentable*>(dialog->GetNode());
    }

    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    ManualPresentable* layer = nullptr;
    std::shared_ptr<Presenter> presenter;
    testing::DialogLog handlers{log};
};

TEST_F(PresenterTest, DialogsCoverAndUncoverOneAnother)
{
    DialogComponent* a = Make("A");
    DialogComponent* b = Make("B");
    a->Show();
    // For the first dialog the layer opens before anyone is told, and the dialog's own opening
    // comes last.
    EXPECT_EQ(Take(), (Log{"layer Show", "opened A<-", "A Show"}));
    EXPECT_EQ(NodeOf(a)->getParent(), layer);

    b->Show();
    // The covered dialog starts closing before the new one is announced. The layer is open already
    // and does not show again.
    EXPECT_EQ(Take(), (Log{"A Hide", "opened B<A", "B Show"}));
    EXPECT_EQ(a->GetState(), State::Closing);
    NodeOf(a)->EndClosing();
    EXPECT_EQ(a->GetState(), State::Hidden);
    EXPECT_EQ(NodeOf(a)->getParent(), layer) << "a covered dialog stays in the layer, hidden";
    EXPECT_EQ(presenter->GetTop(), b);

    b->Close();
    // The dialog below comes back first, then the handlers are told, and only then does the closed
    // one start its animation.
    EXPECT_EQ(Take(), (Log{"A Show", "closed B>A", "B Hide"}));
    EXPECT_EQ(a->GetState(), State::Shown);
    NodeOf(b)->EndClosing();
    EXPECT_EQ(NodeOf(b)->getParent(), nullptr) << "a closed dialog's node leaves";

    a->Close();
    // With nothing left below, the layer's closing takes the place of the uncovered dialog's
    // opening.
    EXPECT_EQ(Take(), (Log{"layer Hide", "closed A>-", "A Hide"}));
    NodeOf(a)->EndClosing();
    EXPECT_EQ(NodeOf(a)->getParent(), nullptr);
    EXPECT_EQ(presenter->GetTop(), nullptr);
}

TEST_F(PresenterTest, ACoveredDialogShowsNothingOnceItsClosingHasPlayed)
{
    DialogComponent* a = Make("A");
    DialogComponent* b = Make("B");
    a->Show();
    b->Show();
    EXPECT_TRUE(NodeOf(a)->isVisible()) << "its closing plays";
    NodeOf(a)->EndClosing();
    EXPECT_FALSE(NodeOf(a)->isVisible()) << "hidden under the top one, every part of it";
    Take();
    b->Close();
    EXPECT_TRUE(NodeOf(a)->isVisible());
    EXPECT_EQ(Take().front(), "A Show");

    // Uncovered before its closing ends: shown, and its closing never hides it.
    DialogComponent* c = Make("C");
    c->Show();
    c->Close();
    // Closing C made A show again, and that dropped A's pending callback. EndClosing finds nothing
    // to run, so A stays visible.
    NodeOf(a)->EndClosing();
    EXPECT_TRUE(NodeOf(a)->isVisible());
    EXPECT_EQ(a->GetState(), State::Shown);
}

TEST_F(PresenterTest, ClosingADialogNotOnTopTellsNobody)
{
    DialogComponent* a = Make("A");
    DialogComponent* b = Make("B");
    a->Show();
    b->Show();
    // Ends A's closing first, so that A is fully hidden when it is closed. B below is the other
    // case, closed while its closing still runs.
    NodeOf(a)->EndClosing();
    Take();

    a->Close();
    EXPECT_EQ(Take(), Log{}) << "no animation, no notification";
    EXPECT_EQ(NodeOf(a)->getParent(), nullptr) << "a hidden dialog is recycled at once";
    EXPECT_EQ(presenter->GetOpenDialogs(), std::vector<DialogComponent*>{b});

    // Closed while its covering closing still runs: recycled when the closing ends.
    DialogComponent* c = Make("C");
    c->Show();
    EXPECT_EQ(b->GetState(), State::Closing);
    // C covers B, so B is already closing. Close only takes it off the list of open dialogs; the
    // node waits for the running animation.
    b->Close();
    EXPECT_EQ(NodeOf(b)->getParent(), layer);
    NodeOf(b)->EndClosing();
    EXPECT_EQ(NodeOf(b)->getParent(), nullptr);

    // Opening what is open, closing what is not: nothing.
    Take();
    c->Show();
    presenter->Close(b);
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(presenter->GetOpenDialogs(), std::vector<DialogComponent*>{c});
}

TEST_F(PresenterTest, CloseAllHidesEveryDialogAndTellsOnce)
{
    presenter->CloseAll();
    presenter->ForceCloseAll();
    EXPECT_EQ(Take(), Log{}) << "nothing open: the layer does not close";

    int hidden = 0;
    DialogComponent* a = Make("A");
    DialogComponent* b = Make("B");
    a->SetOnHide([&] { ++hidden; });
    a->Show();
    b->Show();
    // Leaves A hidden and B shown, so that CloseAll meets both kinds at once.
    NodeOf(a)->EndClosing();
    Take();

    presenter->CloseAll();
    // Two dialogs close, but the handlers hear of the top one only, with nothing as the new top. A
    // was hidden already and has no animation to play.
    EXPECT_EQ(Take(), (Log{"B Hide", "closed B>-", "layer Hide"}));
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(NodeOf(a)->getParent(), nullptr) << "the hidden one at once";
    EXPECT_EQ(NodeOf(b)->getParent(), layer) << "the shown one at the end of its closing";
    NodeOf(b)->EndClosing();
    EXPECT_EQ(NodeOf(b)->getParent(), nullptr);
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());

    DialogComponent* c = Make("C");
    DialogComponent* d = Make("D");
    c->Show();
    d->Show();
    Take();
    // C's covering closing is still pending and D is fully shown; both nodes must leave without
    // waiting for an EndClosing.
    presenter->ForceCloseAll();
    EXPECT_EQ(Take(), (Log{"closed D>-", "layer Hide"})) << "no dialog animates";
    EXPECT_EQ(NodeOf(c)->getParent(), nullptr);
    EXPECT_EQ(NodeOf(d)->getParent(), nullptr);
}

TEST_F(PresenterTest, ADialogOpenedWhileAllCloseStaysOpen)
{
    DialogComponent* a = Make("A");
    DialogComponent* next = Make("Next");
    // The callback runs in the middle of CloseAll, after A's Hide and before the handlers are told
    // of it. Next is therefore named as the new top in "closed A>Next", and the layer, which has
    // an open dialog again, gets no Hide.
    a->SetOnHide([&] { next->Show(); });
    a->Show();
    Take();
    presenter->CloseAll();
    EXPECT_EQ(presenter->GetOpenDialogs(), std::vector<DialogComponent*>{next});
    EXPECT_EQ(Take(), (Log{"A Hide", "opened Next<A", "Next Show", "closed A>Next"}))
        << "the layer stays open";
}

TEST_F(PresenterTest, HiddenNodesAreRecycledAndShownAgainOnce)
{
    int hidden = 0;
    DialogComponent* never = Make("Never");
    never->SetOnHide([&] { ++hidden; });
    // Put into the scene by hand, since a dialog that was never shown has no parent whose loss
    // could be seen.
    scene->addChild(NodeOf(never));
    never->Hide();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(NodeOf(never)->getParent(), nullptr) << "never shown: recycled at once";

    // Shown again while its closing runs: one node, in the layer, shown; the old closing does nothing.
    DialogComponent* a = Make("A");
    a->Show();
    a->Close();
    EXPECT_TRUE(NodeOf(a)->IsClosing());
    // The dialog opens again before EndClosing was called. It must return to the open list once,
    // without a second child in the layer.
    a->Show();
    EXPECT_EQ(a->GetState(), State::Shown);
    EXPECT_EQ(NodeOf(a)->getParent(), layer);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(presenter->GetOpenDialogs(), std::vector<DialogComponent*>{a});

    // A pooled dialog node comes back from its pool when hidden.
    auto pool = std::make_shared<Kiln::NodeCache<kiln::Node>>();
    DialogComponent* pooled = Make("Pooled");
    Kiln::NodeCache<kiln::Node>::Register(pool, NodeOf(pooled));
    pooled->ForceHide();
    EXPECT_EQ(pool->GetPooledCount(), 1u);
}

TEST_F(PresenterTest, AResultDialogReportsOnceAndNoValueWhenClosedOtherwise)
{
    using Result = DialogComponentWithResult<bool>;
    std::vector<std::optional<bool>> results;
    const auto record = [&](std::optional<bool> answer) { results.push_back(answer); };

    // Each way of closing is called twice on its own dialog. Three results and not six show that
    // the second call reports nothing, and none of them carries a value.
    for (void (Result::*close)() : {&Result::Close, &Result::Hide, &Result::ForceHide})
    {
        Result* dialog = Make<Result>("Ask");
        dialog->SetResultCallback(record);
        dialog->Show();
        (dialog->*close)();
        (dialog->*close)();
    }
    EXPECT_EQ(results, (std::vector<std::optional<bool>>{std::nullopt, std::nullopt, std::nullopt}));

    results.clear();
    Result* dialog = Make<Result>("Ask");
    dialog->SetResultCallback(record);
    dialog->Show();
    // The value comes first. The two closings after it must not add an empty result behind it.
    dialog->Report(true);
    dialog->Close();
    presenter->CloseAll();
    EXPECT_EQ(results, (std::vector<std::optional<bool>>{true}));
}

TEST_F(PresenterTest, HandlersAreToldInOrderAndMayLeaveWhileTold)
{
    Log order;
    testing::DialogLog first(order, "1 "), second(order, "2 ");
    // The number sets the order, not the time of adding: second joins before first but is told
    // after it. Equal numbers keep the order of adding, so leaving, added later with 0, comes
    // between the two.
    presenter->AddHandler(&second, 1);
    presenter->AddHandler(&first, 0);
    struct Leaving : IDialogHandler
    {
        Presenter* presenter;
        Log* order;
        void OnDialogOpened(DialogComponent*, DialogComponent*) override
        {
            order->push_back("leaving");
            // Leaves the list while the presenter is going through it; second, which comes after,
            // must still be told.
            presenter->RemoveHandler(this);
        }
        // Would put "left?" into the log if the handler were still registered when the dialog
        // closes.
        void OnDialogClosed(DialogComponent*, DialogComponent*) override { order->push_back("left?"); }
    } leaving;
    leaving.presenter = presenter.get();
    leaving.order = &order;
    presenter->AddHandler(&leaving, 0);

    DialogComponent* a = Make("A");
    a->Show();
    a->Close();
    EXPECT_EQ(order, (Log{"1 opened A<-", "leaving", "2 opened A<-", "1 closed A>-", "2 closed A>-"}));
    // These handlers live on this test's stack while the presenter lives until TearDown, so they
    // have to be removed here. The third has removed itself.
    presenter->RemoveHandler(&first);
    presenter->RemoveHandler(&second);
}

// The layer's shade takes the touches that miss the dialogs while one is open; from the moment the last
// one goes, while the layer still fades out, a touch reaches the screen below.
TEST_F(PresenterTest, TheLayersShadeTakesTouchesOnlyWhileADialogIsOpen)
{
    ManualPresentable* shaded = Hold(ManualPresentable::Create("shaded", log));
    scene->addChild(shaded);
    auto* shade = kiln::ui::Widget::create();
    shade->setTouchEnabled(true);
    shaded->addChild(shade);
    auto* still = kiln::ui::Widget::create();
    shaded->addChild(still);
    // Both widgets are in the layer before its presenter is made. From then on the shade's touches
    // follow the open dialogs, while the widget that took none is left as it is.
    auto own = std::make_shared<Presenter>(shaded);
    const auto make = [&](const std::string& name)
    {
        ManualPresentable* node = Hold(ManualPresentable::Create(name, log));
        DialogComponent* dialog = DialogComponent::Create(own, name);
        node->addComponent(dialog);
        return dialog;
    };
    EXPECT_FALSE(shade->isTouchEnabled()) << "no dialog yet";

    DialogComponent* a = make("A");
    DialogComponent* b = make("B");
    a->Show();
    EXPECT_TRUE(shade->isTouchEnabled());
    b->Show();
    b->Close();
    EXPECT_TRUE(shade->isTouchEnabled()) << "A is still open";
    a->Close();
    EXPECT_FALSE(shade->isTouchEnabled()) << "at once, before the layer's closing ends";

    a->Show();
    b->Show();
    // Closing one by one, CloseAll and ForceCloseAll are separate paths, and each has to turn the
    // shade's touches off.
    own->CloseAll();
    EXPECT_FALSE(shade->isTouchEnabled());
    a->Show();
    own->ForceCloseAll();
    EXPECT_FALSE(shade->isTouchEnabled());
    EXPECT_FALSE(still->isTouchEnabled()) << "a part that took no touches never takes any";
}

TEST_F(PresenterTest, ADialogOnANodeThatIsNotPresentableIsRefused)
{
    kiln::ScopedLogCapture capture;
    kiln::Node* plain = Hold(kiln::Node::create());
    DialogComponent* dialog = DialogComponent::Create(presenter, "Plain");
    // The component can be added to any node; the refusal comes from Show, which logs it and opens
    // nothing.
    plain->addComponent(dialog);
    dialog->Show();
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());
    EXPECT_TRUE(capture.contains("is on a node that is not presentable"));
}

} // namespace
} // namespace Velmora::Scene
