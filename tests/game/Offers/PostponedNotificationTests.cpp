// The notification of purchases kept while no game could take them: ready while some are kept and no
// other dialog is open, it grants the sold ones once when it shows and ends with their dialog.
#include "game/Offers/PurchasePostponedNotification.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/FullVersion/PurchasePostponer.h"
#include "tests/game/Scene/SceneTestSupport.h"

namespace Velmora::FullVersion
{
namespace
{

using Names = std::vector<std::string>;
using Scene::testing::ManualPresentable;

struct ReadyCounter final : INotificationHandler
{
    void OnReady(INotification*) override { ++count; }
    int count = 0;
};

class PostponedNotificationTest : public Scene::testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        layer = Hold(ManualPresentable::Create("layer", log));
        scene->addChild(layer);
        presenter = std::make_shared<Scene::Presenter>(layer);
    }
    // The notification was given the presenter, so it goes first; the base, which set up the
    // scene, goes last.
    void TearDown() override
    {
        notification.reset();
        presenter.reset();
        SceneTest::TearDown();
    }

    // A trigger that grants into `granted`; every product but "Unknown" is sold, unless the store cannot
    // tell.
    void Make(bool storeKnows = true)
    {
        // Left empty when the store cannot tell, which is a different case from a function that
        // answers false.
        PurchasePostponerTrigger::IsSold isSold;
        if (storeKnows)
            isSold = [](const std::string& name) { return name != "Unknown"; };
        // The trigger takes the postponer as it is at this moment. A test that replaces
        // `postponer` has to call Make again.
        auto trigger = std::make_shared<PurchasePostponerTrigger>(
            [this](const std::string& name) { granted.push_back(name); }, postponer, isSold);
        notification = std::make_shared<PurchasePostponedNotification>(
            trigger, [this](const Names& names) { return OpenDialog(names); }, presenter);
    }

    // Plays the part of the dialog's maker. The names are noted before the kind is looked at, so a
    // test can see that a dialog was asked for even when none came.
    kiln::Node* OpenDialog(const Names& names)
    {
        shownNames.push_back(names);
        if (dialogKind == DialogKind::None)
            return nullptr;
        ManualPresentable* node = Hold(ManualPresentable::Create("promoted", log));
        if (dialogKind == DialogKind::WithoutComponent)
            return node;
        dialog = Scene::DialogComponent::Create(presenter, "Promoted");
        node->addComponent(dialog);
        // The dialog is already shown when the notification receives its node.
        dialog->Show();
        return node;
    }

    // Opens a dialog on the same presenter that the notification was given, which is what keeps it
    // from being ready.
    Scene::DialogComponent* OpenOther()
    {
        ManualPresentable* node = Hold(ManualPresentable::Create("other", log));
        Scene::DialogComponent* other = Scene::DialogComponent::Create(presenter, "Other");
        node->addComponent(other);
        other->Show();
        return other;
    }

    // What OpenDialog hands back: a shown dialog, null, or a node that carries no dialog
    // component.
    enum class DialogKind
    {
        Dialog,
        None,
        WithoutComponent,
    };

    ManualPresentable* layer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
    std::shared_ptr<PurchasePostponer> postponer = std::make_shared<PurchasePostponer>();
    std::shared_ptr<PurchasePostponedNotification> notification;
    DialogKind dialogKind = DialogKind::Dialog;
    // The dialog OpenDialog made last, null until then; tests close it to end the notification.
    Scene::DialogComponent* dialog = nullptr;
    Names granted;
    std::vector<Names> shownNames;
};

TEST_F(PostponedNotificationTest, ReadyWhileProductsAreKeptAndAnnouncedWhenTheLastOtherDialogCloses)
{
    Make();
    ReadyCounter counter;
    notification->AddHandler(&counter);
    EXPECT_FALSE(notification->IsReady()) << "nothing kept";

    Scene::DialogComponent* other = OpenOther();
    postponer->Add("Kit");
    EXPECT_FALSE(notification->IsReady()) << "another dialog is open";
    other->Close();
    // One announcement in total since the counter was added, with the product kept and the other
    // dialog both opened and closed in between.
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(notification->IsReady());
    // The counter is a local that dies before TearDown releases the notification, so it must not
    // stay registered.
    notification->RemoveHandler(&counter);
}

TEST_F(PostponedNotificationTest, ShowingGrantsTheSoldProductsOnceAndEndsWhenTheirDialogHides)
{
    Make();
    postponer->Add("Kit");
    postponer->Add("Unknown");
    // The same product may be kept more than once, and each purchase counts: "Kit" is granted
    // twice. "Unknown" is not sold, so it is neither granted nor shown, yet it does not stay
    // behind either.
    postponer->Add("Kit");
    ASSERT_TRUE(notification->IsReady());
    int closed = 0;
    notification->Show([&] { ++closed; });
    EXPECT_EQ(granted, (Names{"Kit", "Kit"}));
    EXPECT_EQ(shownNames, std::vector<Names>{(Names{"Kit", "Kit"})});
    EXPECT_EQ(postponer->Count(), 0);
    EXPECT_EQ(closed, 0) << "the dialog is open";

    ASSERT_NE(dialog, nullptr);
    dialog->Close();
    EXPECT_EQ(closed, 1);

    // A product kept after the showing does not make the same notification ready again, and
    // nothing more is granted.
    postponer->Add("Coins");
    EXPECT_FALSE(notification->IsReady()) << "once per play-through";
    EXPECT_EQ(granted.size(), 2u);
}

TEST_F(PostponedNotificationTest, AShowingWithNothingToShowEndsAtOnce)
{
    // The rows differ in what becomes of the products. An unsold one is dropped, while one the
    // store cannot judge stays kept, 1 afterwards. In the last two rows "Kit" is granted even
    // though no dialog opens, so the grant does not depend on the dialog.
    const struct
    {
        const char* name;
        Names kept;
        bool storeKnows;
        DialogKind dialogKind;
        Names granted;
        std::size_t dialogsAsked;
        int keptAfter;
    } cases[] = {
        {"nothing sold", {"Unknown"}, true, DialogKind::Dialog, {}, 0, 0},
        {"the store cannot tell", {"Kit"}, false, DialogKind::Dialog, {}, 0, 1},
        {"no dialog", {"Kit"}, true, DialogKind::None, {"Kit"}, 1, 0},
        {"a root that is no dialog", {"Kit"}, true, DialogKind::WithoutComponent, {"Kit"}, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets a new postponer and, through Make, a new notification, since one
        // notification shows just once.
        postponer = std::make_shared<PurchasePostponer>();
        for (const std::string& name : c.kept)
            postponer->Add(name);
        granted.clear();
        shownNames.clear();
        dialogKind = c.dialogKind;
        Make(c.storeKnows);
        int closed = 0;
        notification->Show([&] { ++closed; });
        // The callback has to come exactly once and before Show returns, because no dialog is
        // there to end the showing later.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(shownNames.size(), c.dialogsAsked);
        EXPECT_EQ(postponer->Count(), c.keptAfter);
    }
}

} // namespace
} // namespace Velmora::FullVersion
