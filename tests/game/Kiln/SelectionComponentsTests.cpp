// The buttons group and the item components (visibility and image).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/Selectable.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using testing::ElementsAre;
using testing::IsEmpty;

// A selectable node that notes how its state was shown: "+1" selected after a change, "-0" cleared at
// once, "=2" a refused change.
class TestButton : public Node, public QethGames::Kiln::ISelectable
{
public:
    // The autorelease pool takes over the first reference, so a button has to be added to a
    // parent, which then keeps it alive.
    static TestButton* Create(const std::string& name)
    {
        auto* button = new TestButton();
        button->setName(name);
        button->autorelease();
        return button;
    }
    void ShowSelected(bool selected, int mode) override
    {
        // Mode 2 is tested first because a refusal is noted as "=2" whatever the state is.
        // Otherwise the sign gives the state and the digit the mode: 1 with animation, 0 at once.
        shown.push_back((mode == 2 ? "=" : selected ? "+" : "-") + std::to_string(mode));
    }
    std::vector<std::string> shown;
};

class ButtonsGroupTest : public ::testing::Test
{
protected:
    // Builds owner { row { button 0, plain node, button 1 }, button 2 }. A depth-first walk meets
    // the buttons as 0, 1, 2; a walk level by level would meet button 2 first, so the tree tells
    // the two orders apart.
    void SetUp() override
    {
        owner = RefPtr<Node>(Node::create());
        Node* row = Node::create();
        owner->addChild(row);
        for (int i = 0; i < 3; ++i)
        {
            // A non-button node of the name comes first and is skipped.
            if (i == 1)
            {
                Node* plain = Node::create();
                plain->setName("Button");
                row->addChild(plain);
            }
            buttons.push_back(TestButton::Create("Button"));
            (i == 2 ? owner.get() : row)->addChild(buttons.back());
        }
    }

    ButtonsGroupComponent* Attach(ButtonsGroupComponent* component)
    {
        EXPECT_NE(component, nullptr);
        EXPECT_TRUE(owner->addComponent(component));
        // Registered before any load, so a test also notices a notification sent too early. An
        // entry "1+" means button 1 was selected, "1-" that it was deselected.
        component->AddSelectionHandler(
            [this](int index, bool selected)
            { changes.push_back(std::to_string(index) + (selected ? "+" : "-")); });
        return component;
    }

    std::vector<bool> States() const
    {
        std::vector<bool> states;
        for (const TestButton* button : buttons)
            states.push_back(button->IsSelected());
        return states;
    }

    RefPtr<Node> owner;
    std::vector<TestButton*> buttons;
    std::vector<std::string> changes;
};

TEST_F(ButtonsGroupTest, SelectableDescendantsOfTheNameFormTheGroupInDepthFirstOrder)
{
    auto* group = Attach(ButtonsGroupComponent::Create("Button"));
    EXPECT_THAT(group->GetButtons(), IsEmpty()) << "built at load";
    // The tests call OnLoad directly, which lets them act on the group before and after it is
    // built.
    group->OnLoad();
    EXPECT_THAT(group->GetButtons(), ElementsAre(buttons[0], buttons[1], buttons[2]));
    EXPECT_EQ(group->GetSelected(), std::nullopt);
}

TEST_F(ButtonsGroupTest, OnlyTheLastSelectionBeforeLoadIsAppliedAndADeselectionCancelsIt)
{
    auto* group = Attach(ButtonsGroupComponent::Create("Button", 0));
    // The group has no buttons yet, so it can only remember a wish. Each selection replaces the
    // one before, the initial index 0 included.
    group->Select(1, true, true);
    group->Select(2, true, true);
    EXPECT_EQ(group->GetSelected(), 2);
    group->Select(1, false, false);
    EXPECT_EQ(group->GetSelected(), 2) << "deselecting another button leaves it";
    group->OnLoad();
    EXPECT_THAT(States(), ElementsAre(false, false, true));
    // The single entry shows that neither 0 nor 1 was applied on the way, and that the animation
    // asked for is dropped at load.
    EXPECT_THAT(buttons[2]->shown, ElementsAre("+0")) << "at once";
    EXPECT_THAT(changes, IsEmpty());

    // A second group on a node of its own, so the wish kept by the first one plays no part.
    auto* cancelled = ButtonsGroupComponent::Create("Button");
    RefPtr<Node> other(Node::create());
    other->addChild(TestButton::Create("Button"));
    other->addComponent(cancelled);
    cancelled->Select(0, true, false);
    // Names the remembered button itself, unlike the deselection of button 1 above, and so clears
    // the wish.
    cancelled->Select(0, false, false);
    cancelled->OnLoad();
    EXPECT_EQ(cancelled->GetSelected(), std::nullopt);
}

TEST_F(ButtonsGroupTest, TapsFollowTheRadioRulesAndNotifyWhileCodeSelectionsDoNot)
{
    auto* group = Attach(ButtonsGroupComponent::Create("Button", 0));
    group->OnLoad();

    // Button 0 is the only one selected, so the toggle would leave none; the group refuses and
    // tells no handler.
    buttons[0]->Toggle();
    EXPECT_TRUE(buttons[0]->IsSelected()) << "the last selected button stays without allow-none";
    EXPECT_THAT(changes, IsEmpty());

    buttons[1]->Toggle();
    EXPECT_THAT(States(), ElementsAre(false, true, false));
    // Button 0 gave way to button 1, but there is no "0-": the handlers hear of the tapped button
    // alone.
    EXPECT_THAT(changes, ElementsAre("1+"));

    changes.clear();
    group->Select(2, true, true);
    EXPECT_THAT(States(), ElementsAre(false, false, true));
    EXPECT_EQ(buttons[1]->shown.back(), "-1") << "cleared with the same animation flag";
    EXPECT_THAT(changes, IsEmpty()) << "code selections call no handler";
}

TEST_F(ButtonsGroupTest, ThePredicateMayRefuseAndItsReplacementAppliesAfterLoad)
{
    auto* group = Attach(ButtonsGroupComponent::Create("Button", 0));
    // Set before the load here and replaced after it further down, so both moments are covered.
    group->SetCanSelect([](int index, bool) { return index != 2; });
    group->OnLoad();
    buttons[2]->Toggle();
    EXPECT_FALSE(buttons[2]->IsSelected());
    // The refused button is still told to show its state, with mode 2.
    EXPECT_EQ(buttons[2]->shown.back(), "=2");
    // An empty predicate lifts the restriction, and it does so without another OnLoad.
    group->SetCanSelect({});
    buttons[2]->Toggle();
    EXPECT_TRUE(buttons[2]->IsSelected());
    // One entry for two toggles: the refused one was not reported.
    EXPECT_THAT(changes, ElementsAre("2+"));
}

TEST_F(ButtonsGroupTest, MultipleSelectionAndAllowNone)
{
    // With both flags set a selection leaves the others alone, and the last selected button may be
    // cleared.
    auto* group = Attach(ButtonsGroupComponent::Create("Button", std::nullopt, true, true));
    group->OnLoad();
    buttons[0]->Toggle();
    buttons[2]->Toggle();
    EXPECT_THAT(States(), ElementsAre(true, false, true));
    buttons[0]->Toggle();
    buttons[2]->Toggle();
    EXPECT_THAT(States(), ElementsAre(false, false, false));
    // Here deselections are reported too, because each of them is a tap of its own and not the
    // result of another selection.
    EXPECT_THAT(changes, ElementsAre("0+", "2+", "0-", "2-"));
}

TEST_F(ButtonsGroupTest, AnIndexOutsideTheGroupSelectsNothing)
{
    kiln::ScopedLogCapture log;
    // Index 7 can be checked only at load, when the number of buttons is known.
    auto* group = Attach(ButtonsGroupComponent::Create("Button", 7));
    group->OnLoad();
    EXPECT_THAT(States(), ElementsAre(false, false, false));
    // -1 and 3 lie just outside the valid range of 0 to 2 on either side. Both are ignored, and
    // the selection stays empty.
    group->Select(-1, true, false);
    group->Select(3, true, false);
    EXPECT_THAT(States(), ElementsAre(false, false, false));
    EXPECT_TRUE(log.contains("outside the 3 buttons"));
}

TEST_F(ButtonsGroupTest, AGoneOrRebuiltGroupLeavesNothingOfItselfInItsButtons)
{
    auto* group = Attach(ButtonsGroupComponent::Create("Button"));
    group->OnLoad();
    // Rebuilt without the first button.
    RefPtr<TestButton> first(buttons[0]);
    // The RefPtr taken above keeps the button alive once its parent lets go of it.
    first->removeFromParent();
    // A second OnLoad rebuilds the group from the tree as it is now. It has to detach from the old
    // buttons first, or the removed one would still report to it.
    group->OnLoad();
    EXPECT_THAT(group->GetButtons(), ElementsAre(buttons[1], buttons[2]));
    first->Toggle();
    EXPECT_THAT(changes, IsEmpty()) << "the old group no longer hears it";
    EXPECT_TRUE(first->IsSelected()) << "a free button toggles freely";

    // Takes the group away while its buttons stay in the tree. They must then work on their own,
    // with no call into the removed group; the pointer "group" is not used after this.
    owner->removeAllComponents();
    buttons[1]->Toggle();
    EXPECT_TRUE(buttons[1]->IsSelected());
    EXPECT_THAT(changes, IsEmpty());
}

// ---- Item components ------------------------------------------------------------------------------------

// An atlas of named frames.
class FakeAtlas : public QethGames::Kiln::ISpriteAtlas
{
public:
    bool IsLoaded() const override { return true; }
    // Calls the completion before returning, so nothing has to wait for the atlas.
    void Load(const std::function<void()>& completion) override
    {
        if (completion)
            completion();
    }
    kiln::SpriteFrame* GetSpriteFrame(std::string_view name) override
    {
        // The map compares std::string keys, so the view is copied into one for the lookup. An
        // unknown name gives null, and the map keeps ownership of the frames it hands out.
        const auto found = frames.find(std::string(name));
        return found != frames.end() ? found->second.get() : nullptr;
    }
    std::map<std::string, RefPtr<kiln::SpriteFrame>> frames;
};

using ItemComponentsTest = kiln::testing::SpriteTest;

TEST_F(ItemComponentsTest, VisibilityFollowsWhetherTheValueIsEmptyOrTheOpposite)
{
    RefPtr<Node> plain(Node::create());
    RefPtr<Node> inverted(Node::create());
    ASSERT_TRUE(plain->addComponent(VisibilityComponent::Create(false)));
    ASSERT_TRUE(inverted->addComponent(VisibilityComponent::Create(true)));
    for (const auto& [value, shown] : {std::pair{"", false}, std::pair{"x", true}})
    {
        // Asks for the common base ItemComponent, so the caller does not need to know which kind
        // of item the node carries.
        QethGames::Kiln::GetComponent<ItemComponent>(plain.get())->Set(value);
        QethGames::Kiln::GetComponent<ItemComponent>(inverted.get())->Set(value);
        EXPECT_EQ(plain->isVisible(), shown) << value;
        EXPECT_EQ(inverted->isVisible(), !shown) << value;
    }
    // The node already has a visibility component; an image component counts as the same kind and
    // is turned down.
    EXPECT_FALSE(plain->addComponent(ImageComponent::Create(nullptr))) << "one item component per node";
}

TEST_F(ItemComponentsTest, AnImageShowsTheAtlasFrameKeepsTheBlendFunctionAndHidesForUnknownNames)
{
    auto atlas = std::make_shared<FakeAtlas>();
    // The frame measures 40 x 20 against the sprite's first 8 x 8, so the size check below proves
    // that the frame was really applied.
    atlas->frames["Big"] = RefPtr<kiln::SpriteFrame>(
        kiln::SpriteFrame::create(texture(40, 20, "big"), kiln::Rect(0, 0, 40, 20)));
    RefPtr<kiln::Sprite> sprite(kiln::Sprite::createWithTexture(texture(8, 8, "small")));
    const kiln::BlendFunc additive{kiln::backend::BlendFactor::ONE, kiln::backend::BlendFactor::ONE};
    // Set before the component is added, because the component has to carry it over when the frame
    // brings another texture.
    sprite->setBlendFunc(additive);
    ASSERT_TRUE(sprite->addComponent(ImageComponent::Create(atlas)));
    ItemComponent* item = QethGames::Kiln::GetComponent<ItemComponent>(sprite.get());

    item->Set("Missing");
    EXPECT_FALSE(sprite->isVisible());
    // A known name has to undo the hiding caused by the unknown one before it.
    item->Set("Big");
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getSpriteFrame(), atlas->frames["Big"].get());
    EXPECT_EQ(sprite->getContentSize(), kiln::Size(40, 20));
    EXPECT_EQ(sprite->getBlendFunc(), additive);

    RefPtr<Node> plain(Node::create());
    // The component accepts a node that is not a sprite, but setting a value then leaves the node
    // as it is, even for an unknown name.
    ASSERT_TRUE(plain->addComponent(ImageComponent::Create(atlas)));
    QethGames::Kiln::GetComponent<ItemComponent>(plain.get())->Set("Missing");
    EXPECT_TRUE(plain->isVisible()) << "not a sprite: nothing to show it on";
}

} // namespace
} // namespace Velmora::Kiln
