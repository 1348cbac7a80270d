/*
 * Checks when AutoLayoutComponent lays its owner out again and in what order
 * LayoutChildrenComponent lays out children. Layout steps push their node's name into one shared
 * log, so the tests read passes as a list of names. For the first component a test builds
 * children, loads and enters the owner, changes a size or a visibility and counts the owner's
 * entries after one scheduler frame. For the second it runs a layout pass directly and compares
 * the whole log, with no scheduler involved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "framework/Kiln/BoxLayout.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/AutoLayout.h"
#include "game/Kiln/Creation.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using testing::ElementsAre;

// A layout step that notes its node's name in a shared log.
class NotingLayout : public QethGames::Kiln::Component<NotingLayout>, public QethGames::Kiln::ILayout
{
public:
    explicit NotingLayout(std::vector<std::string>* log) : log_(log) {}
    static NotingLayout* Create(std::vector<std::string>* log) { return Creation::Make<NotingLayout>(log); }
    bool Layout() override
    {
        log_->push_back(getOwner()->getName());
        return true;
    }

private:
    std::vector<std::string>* log_;
};

// The owner carries a NotingLayout, so one pass over it leaves one "Owner" entry in the log,
// whatever else that pass lays out.
class AutoLayoutTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        owner = RefPtr<Node>(Node::create());
        owner->setName("Owner");
        owner->setContentSize(Size(100, 100));
        owner->addComponent(NotingLayout::Create(&passes));
    }

    void TearDown() override
    {
        // Only tests that entered the owner, through Start or by hand, have anything to exit; the
        // LayoutChildrenTest cases never enter it. The exit has to come before the reference is
        // dropped.
        if (owner->isRunning())
            owner->onExit();
        owner = nullptr;
        SceneGraphTest::TearDown();
    }

    // Without a parent the node goes under the owner. The tree keeps the node alive, so a test
    // that removes it again must hold its own reference.
    Node* Child(const std::string& name, Node* parent = nullptr)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(10, 10));
        (parent != nullptr ? parent : owner.get())->addChild(node);
        return node;
    }

    // Loads, enters the running state and clears the log.
    void Start(AutoLayoutComponent* component)
    {
        // A failed ASSERT returns from this helper only; the calling test still runs on.
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(owner->addComponent(component));
        // Loading comes before entering, because names are resolved at load. Entries written on
        // the way are cleared below, so later counts start from zero.
        QethGames::Kiln::RunLoadPass(owner.get());
        owner->onEnter();
        passes.clear();
    }

    // One frame of the scheduler, which updates the owner and so its components.
    void Frame() { director->getScheduler()->update(1.0f / 60.0f); }

    // The number of passes over the owner in one frame.
    std::size_t PassesInAFrame()
    {
        // Clearing first leaves just this frame's entries, so a test can also look at the whole
        // log after the count.
        passes.clear();
        Frame();
        return static_cast<std::size_t>(std::count(passes.begin(), passes.end(), "Owner"));
    }

    // Members are destroyed in reverse order, the log first. TearDown therefore drops the owner
    // early, since its NotingLayout points at the log.
    RefPtr<Node> owner;
    std::vector<std::string> passes;
};

TEST_F(AutoLayoutTest, TheSignatureCombinesFloatBitsWithTheGoldenRatioStepAndBothZerosAlike)
{
    EXPECT_EQ(AutoLayoutComponent::Combine(0, 0.0f), 0x9e3779b9u);
    // The bits of -0.0f are 0x80000000, so both zeros give one signature only if the sign is
    // removed before the bits are used.
    EXPECT_EQ(AutoLayoutComponent::Combine(0, -0.0f), 0x9e3779b9u);
    // 1.0f is 0x3f800000.
    EXPECT_EQ(AutoLayoutComponent::Combine(0, 1.0f), 0x3f800000u + 0x9e3779b9u);
    const std::uint64_t seed = 5;
    // The last two terms are 5 << 6 = 320 and 5 >> 2 = 1. The sum is 0xddb77afa, which still fits
    // 32 bits, and the xor with 5 gives 0xddb77aff.
    EXPECT_EQ(AutoLayoutComponent::Combine(seed, 1.0f), seed ^ (0x3f800000u + 0x9e3779b9u + (5u << 6) + 1u));
}

TEST_F(AutoLayoutTest, AWatchedSizeChangeLaysTheOwnerOutInTheNextFrameAndNothingElseDoes)
{
    Node* title = Child("Title");
    Node* other = Child("Other");
    Start(AutoLayoutComponent::Create(std::string("Title")));

    EXPECT_EQ(PassesInAFrame(), 0u) << "nothing changed since load";
    other->setContentSize(Size(50, 50));
    EXPECT_EQ(PassesInAFrame(), 0u) << "an unwatched node";
    title->setContentSize(Size(80, 10));
    EXPECT_EQ(PassesInAFrame(), 1u);
    EXPECT_THAT(passes, ElementsAre("Owner"));
    EXPECT_EQ(PassesInAFrame(), 0u) << "the new signature is kept";
    // The owner is not named in Create, yet its own width going from 100 to 120 must change the
    // signature.
    owner->setContentSize(Size(120, 100));
    EXPECT_EQ(PassesInAFrame(), 1u) << "the owner's own size counts";
}

TEST_F(AutoLayoutTest, HidingOrShowingAWatchedNodeChangesTheSignature)
{
    Node* first = Child("First");
    Child("Second");
    // Without a name the direct children are watched. Their sizes stay the same here, so only the
    // visibility can cause the passes below.
    Start(AutoLayoutComponent::Create());
    first->setVisible(false);
    EXPECT_EQ(PassesInAFrame(), 1u);
    EXPECT_EQ(PassesInAFrame(), 0u);
    first->setVisible(true);
    EXPECT_EQ(PassesInAFrame(), 1u);
}

TEST_F(AutoLayoutTest, ANameMatchingNoDescendantWatchesAllChildren)
{
    Node* child = Child("Child");
    // A single name that is not found falls back to watching the children. In the list of the next
    // test a missing name adds nothing.
    Start(AutoLayoutComponent::Create(std::string("Missing")));
    child->setContentSize(Size(30, 30));
    EXPECT_EQ(PassesInAFrame(), 1u);
}

TEST_F(AutoLayoutTest, AListWatchesTheFirstDescendantOfEachNameAndNoOtherNode)
{
    Node* group = Child("Group");
    // Deep sits two levels below the owner, so the search has to go past the direct children. Its
    // parent Group is resized below to show that the path to a watched node is not watched.
    Node* deep = Child("Deep", group);
    Node* child = Child("Child");
    Start(AutoLayoutComponent::Create(std::vector<std::string>{"Deep", "Missing"}));
    child->setContentSize(Size(30, 30));
    group->setContentSize(Size(30, 30));
    EXPECT_EQ(PassesInAFrame(), 0u);
    deep->setContentSize(Size(30, 30));
    EXPECT_EQ(PassesInAFrame(), 1u);
}

TEST_F(AutoLayoutTest, APassThatChangesAWatchedSizeCausesOneMorePassInTheFollowingFrame)
{
    Node* child = Child("Child");
    // Each pass grows the child while it is below 30 wide.
    class Growing : public QethGames::Kiln::Component<Growing>, public QethGames::Kiln::ILayout
    {
    public:
        bool Layout() override
        {
            // This runs as part of the owner's pass, which goes on to the child. The width changes
            // after the signature was taken, so the next frame sees a difference.
            Node* grown = getOwner();
            if (grown->getContentSize().width < 30)
                grown->setContentSize(Size(grown->getContentSize().width + 10, 10));
            return true;
        }
    };
    auto* growing = new Growing();
    growing->autorelease();
    child->addComponent(growing);
    Start(AutoLayoutComponent::Create(std::string("Child")));

    // Trace of the widths: 15 differs from the loaded 10, and the pass makes it 25; 25 differs
    // from 15, and the pass makes it 35; 35 differs from 25, but the pass changes nothing. The
    // fourth frame finds 35 again and stays quiet.
    child->setContentSize(Size(15, 10));
    EXPECT_EQ(PassesInAFrame(), 1u);
    EXPECT_EQ(child->getContentSize().width, 25);
    EXPECT_EQ(PassesInAFrame(), 1u);
    EXPECT_EQ(child->getContentSize().width, 35);
    EXPECT_EQ(PassesInAFrame(), 1u) << "the pass that reached 35 changed the size once more";
    EXPECT_EQ(PassesInAFrame(), 0u);
}

TEST_F(AutoLayoutTest, AWatchedNodeThatLeavesTheSubtreeIsDroppedAndNeverReadAgain)
{
    Node* group = Child("Group");
    // The test's own reference keeps the node alive after its removal, and it is the 1 in the
    // reference count below.
    RefPtr<Node> watched(Child("Watched", group));
    auto* component = AutoLayoutComponent::Create(std::string("Watched"));
    Start(component);

    watched->removeFromParent();
    EXPECT_EQ(PassesInAFrame(), 1u) << "its size left the signature";
    drain();
    EXPECT_EQ(watched->getReferenceCount(), 1u) << "the component let go of it";
    watched->setContentSize(Size(77, 77));
    EXPECT_EQ(PassesInAFrame(), 0u);
    // Moved back under the owner it is still not watched: names resolve at load only.
    group->addChild(watched.get());
    watched->setContentSize(Size(78, 78));
    EXPECT_EQ(PassesInAFrame(), 0u);
}

TEST_F(AutoLayoutTest, AComponentAddedToARunningNodeChecksFromThenOn)
{
    // The owner is already running when the component arrives, so Start is not used and OnLoad is
    // called by hand.
    owner->onEnter();
    Node* child = Child("Child");
    auto* component = AutoLayoutComponent::Create();
    ASSERT_TRUE(owner->addComponent(component));
    component->OnLoad();
    child->setContentSize(Size(40, 40));
    EXPECT_EQ(PassesInAFrame(), 1u);
}

// ---- LayoutChildrenComponent ----------------------------------------------------------------------------

class LayoutChildrenTest : public AutoLayoutTest
{
protected:
    void Note(Node* node) { node->addComponent(NotingLayout::Create(&passes)); }
};

TEST_F(LayoutChildrenTest, WithoutNamesTheChildrenAreLaidOutOnceBeforeTheBoxLayoutMeasuresThem)
{
    // A child's own layout widens it to 40.
    class Widening : public QethGames::Kiln::Component<Widening>, public QethGames::Kiln::ILayout
    {
    public:
        bool Layout() override
        {
            getOwner()->setContentSize(Size(40, 10));
            return true;
        }
    };
    RefPtr<Node> node(Node::create());
    node->setName("Row");
    Note(node.get());
    ASSERT_TRUE(node->addComponent(LayoutChildrenComponent::Create()));
    // The box layout is attached after LayoutChildrenComponent, so the children have their final
    // sizes when it places them. Measured earlier, A would still be 10 wide and B would begin at
    // 10 instead of 40.
    node->addComponent(QethGames::Kiln::BoxLayout::create(0, kiln::ui::Margin(), 0, 0));
    Node* a = Child("A", node.get());
    Note(a);
    auto* widening = new Widening();
    widening->autorelease();
    a->addComponent(widening);
    Node* b = Child("B", node.get());
    Note(b);

    QethGames::Kiln::RunLayoutPass(node.get());
    EXPECT_THAT(passes, ElementsAre("Row", "A", "B")) << "each child once";
    EXPECT_FLOAT_EQ(b->getBoundingBox().getMinX(), 40.0f) << "the row measured the widened child";
}

TEST_F(LayoutChildrenTest, NamedDirectChildrenAreLaidOutInListOrderAndAgainWithTheRest)
{
    RefPtr<Node> node(Node::create());
    node->setName("Row");
    ASSERT_TRUE(
        node->addComponent(LayoutChildrenComponent::Create(std::vector<std::string>{"B", "Gone", "A"})));
    // The note is attached after LayoutChildrenComponent this time, so "Row" follows the named
    // children in the log.
    Note(node.get());
    Node* a = Child("A", node.get());
    Note(a);
    Node* b = Child("B", node.get());
    Note(b);
    Note(Child("A", b));
    QethGames::Kiln::RunLayoutPass(node.get());
    // First the list: B with its nested A, nothing for "Gone", then the direct A. Next comes Row's
    // own note, and last the usual walk over the children in tree order: A, B and the nested A.
    EXPECT_THAT(passes, ElementsAre("B", "A", "A", "Row", "A", "B", "A"));

    passes.clear();
    RefPtr<Node> single(Node::create());
    single->setName("Single");
    ASSERT_TRUE(single->addComponent(LayoutChildrenComponent::Create(std::string("C"))));
    Note(Child("C", single.get()));
    QethGames::Kiln::RunLayoutPass(single.get());
    // C runs once by name and once with the children. Single carries no note and so leaves no
    // entry.
    EXPECT_THAT(passes, ElementsAre("C", "C"));
}

} // namespace
} // namespace Velmora::Kiln
