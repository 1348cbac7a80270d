/*
 * Checks that a node can carry a sorted list of names and that a tree can be searched by such
 * lists. Trees are built through the fixture's Add, then questioned through FindMarkedNode for the
 * first match and FindMarkedNodes for the full list. Roots sit in a RefPtr because nothing else
 * owns them, while children live through their parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "game/Kiln/Marker.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using Names = std::vector<std::string_view>;

class MarkerTest : public kiln::testing::SceneGraphTest
{
protected:
    // A child of the parent named as given, marked with the names unless there are none.
    static Node* Add(Node* parent, const std::string& name, std::vector<std::string> marks = {})
    {
        Node* node = Node::create();
        node->setName(name);
        if (!marks.empty())
        {
            // An ASSERT would not compile here: it contains a bare return, and this function
            // returns a node.
            EXPECT_TRUE(node->addComponent(Marker::Create(std::move(marks))));
        }
        parent->addChild(node);
        return node;
    }

    // A search without a result reads as "none", so a miss fails a comparison instead of
    // dereferencing null.
    static std::string NameOf(const Node* node) { return node != nullptr ? node->getName() : "none"; }
};

TEST_F(MarkerTest, AMarkerHoldsItsNamesAsASortedMultiset)
{
    kiln::RefPtr<Node> root(Node::create());
    Node* node = Add(root.get(), "node", {"B", "A"});
    auto* marker = QethGames::Kiln::GetComponent<Marker>(node);
    ASSERT_NE(marker, nullptr);
    // The component name is the mangled type name, each part led by its length (7 Velmora, 4 Kiln,
    // 6 Marker), so renaming or moving the class breaks this line.
    EXPECT_EQ(marker->getName(), "N7Velmora4Kiln6MarkerE");
    const struct
    {
        // Wanted names may come in either order and may be fewer than the marker holds. {"A", "A"}
        // fails because the marker holds "A" once, and an empty list asks for nothing and so
        // matches.
        Names wanted;
        bool matches;
    } cases[] = {
        {{"A"}, true},       {{"A", "B"}, true}, {{"B", "A"}, true},
        {{"A", "A"}, false}, {{"a"}, false},     {{}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindMarkedNode(root.get(), c.wanted) == node, c.matches)
            << ::testing::PrintToString(c.wanted);

    // Byte-wise order: upper case before lower case, a prefix before what it begins.
    const Marker* sorted = Marker::Create({"banana", "ban", "Zebra", "apple", "ban"});
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(sorted->GetNames(), (std::vector<std::string>{"Zebra", "apple", "ban", "ban", "banana"}));
    EXPECT_TRUE(sorted->Matches({"ban", "ban"}));
    // Duplicates count: two "ban" are held, so a third finds no partner.
    EXPECT_FALSE(sorted->Matches({"ban", "ban", "ban"}));
}

TEST_F(MarkerTest, SearchesWalkTheTreeDepthFirstEachNodeBeforeItsChildren)
{
    // root ─ first ─ inner (Tutor)
    //      └ second (Tutor, Extra) ─ deep (Tutor)
    kiln::RefPtr<Node> root(Node::create());
    root->setName("root");
    Node* first = Add(root.get(), "first");
    Add(first, "inner", {"Tutor"});
    Node* second = Add(root.get(), "second", {"Tutor", "Extra"});
    Add(second, "deep", {"Tutor"});

    EXPECT_EQ(NameOf(FindMarkedNode(root.get(), {"Tutor"})), "inner") << "the first child's subtree first";
    // "inner" comes earlier in the walk but lacks "Extra", so it is passed over.
    EXPECT_EQ(NameOf(FindMarkedNode(root.get(), {"Extra", "Tutor"})), "second");
    EXPECT_EQ(NameOf(FindMarkedNode(root.get(), {})), "inner") << "any marker at all";
    EXPECT_EQ(NameOf(FindMarkedNode(root.get(), {"Missing"})), "none");
    EXPECT_EQ(NameOf(FindMarkedNode(second, {"Tutor"})), "second") << "the root is a candidate";

    // The list starts with an entry so that a search which cleared it, or wrote from its front,
    // would show up in the names below.
    std::vector<Node*> found{root.get()};
    FindMarkedNodes(root.get(), {"Tutor"}, found);
    std::vector<std::string> names;
    for (const Node* node : found)
        names.push_back(NameOf(node));
    EXPECT_EQ(names, (std::vector<std::string>{"root", "inner", "second", "deep"})) << "appended after";

    // A matching root wins over everything below it.
    ASSERT_TRUE(root->addComponent(Marker::Create({"Tutor"})));
    EXPECT_EQ(NameOf(FindMarkedNode(root.get(), {"Tutor"})), "root");

    // A tree without markers leaves the list as it was.
    kiln::RefPtr<Node> plain(Node::create());
    Add(plain.get(), "child");
    std::vector<Node*> none{plain.get()};
    FindMarkedNodes(plain.get(), {}, none);
    EXPECT_EQ(none, (std::vector<Node*>{plain.get()}));

    // The caller's list stays as given.
    const Names wanted{"Tutor", "Extra"};
    (void)FindMarkedNode(root.get(), wanted);
    // The names are given unsorted on purpose: a search that sorted the caller's vector in place
    // would leave "Extra" first.
    EXPECT_EQ(wanted, (Names{"Tutor", "Extra"}));
}

} // namespace
} // namespace Velmora::Kiln
