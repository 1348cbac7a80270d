/*
 * Checks how a node factory turns its path, its stored size and the caller's arguments into one of
 * the three loader operations. A recording loader writes down every request as text and answers
 * with a button, or with a plain node when told to, so the tests can compare the requests and also
 * provoke a root of the wrong class.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/Utils/Factory.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

// Records which Create it was asked for and answers with a button.
class RecordingLoader : public INodeLoader
{
public:
    kiln::Node* Create(std::string_view path, kiln::Vec2 size) const override
    {
        return Answer(std::string(path) + " size " + Text(size.x) + "x" + Text(size.y));
    }
    kiln::Node* Create(std::string_view path, float width) const override
    {
        return Answer(std::string(path) + " width " + Text(width));
    }
    kiln::Node* Create(std::string_view path) const override { return Answer(std::string(path)); }

    // Mutable because the loader interface's Create methods are const, yet they have to record.
    mutable std::vector<std::string> calls;
    bool plainNode = false;

private:
    // The cast drops the fraction, so 300.0 is written as "300" and the expected strings stay
    // short.
    static std::string Text(float value) { return std::to_string(static_cast<int>(value)); }
    kiln::Node* Answer(std::string call) const
    {
        calls.push_back(std::move(call));
        return plainNode ? kiln::Node::create() : kiln::ui::Button::create();
    }
};

using NodeFactoryTest = kiln::testing::SceneGraphTest;

// An argument overrides the stored size, and what it leaves open comes from the factory. With a
// stored 200x100, Create(300) keeps the height and asks for 300x100. A stored height of 0 leads to
// the width form, and 0x0 to the bare path. A stored 0x100 still uses the size form, because the
// height is set.
TEST_F(NodeFactoryTest, EachFormPicksTheLoaderOperationByTheFactorySize)
{
    struct Case
    {
        kiln::Vec2 size;
        std::vector<std::string> calls; // Create(), Create(300), Create((300, 400))
    };
    const std::vector<Case> cases = {
        {{0, 0}, {"a.ksb", "a.ksb width 300", "a.ksb size 300x400"}},
        {{200, 0}, {"a.ksb width 200", "a.ksb width 300", "a.ksb size 300x400"}},
        {{200, 100}, {"a.ksb size 200x100", "a.ksb size 300x100", "a.ksb size 300x400"}},
        {{0, 100}, {"a.ksb size 0x100", "a.ksb size 300x100", "a.ksb size 300x400"}},
    };
    for (const Case& c : cases)
    {
        // A fresh loader per row keeps the recorded calls of one row out of the next.
        auto loader = std::make_shared<RecordingLoader>();
        NodeFactory<kiln::ui::Button> factory(loader, "a.ksb");
        factory.size = c.size;
        EXPECT_NE(factory.Create(), nullptr);
        EXPECT_NE(factory.Create(300.f), nullptr);
        EXPECT_NE(factory.Create(kiln::Vec2(300.f, 400.f)), nullptr);
        EXPECT_EQ(loader->calls, c.calls) << c.size.x << "x" << c.size.y;
    }
}

TEST_F(NodeFactoryTest, ServesAsAFactoryOfItsClassAndRefusesAnotherRoot)
{
    auto loader = std::make_shared<RecordingLoader>();
    // The factory object is wrapped by value type here, but both wrappers share one loader, so
    // their calls land in one list in call order.
    Utils::Factory<kiln::ui::Button*> plain(NodeFactory<kiln::ui::Button>(loader, "b.ksb"));
    Utils::Factory<kiln::ui::Button*, float> wide(NodeFactory<kiln::ui::Button>(loader, "b.ksb"));
    EXPECT_NE(plain.Create(), nullptr);
    EXPECT_NE(wide.Create(50.f), nullptr);
    EXPECT_EQ(loader->calls, (std::vector<std::string>{"b.ksb", "b.ksb width 50"}));

    // The flag is read at each request, so the factory built earlier gets a plain node now. That
    // is not a button, so the result is null and the refusal is logged with the path.
    loader->plainNode = true;
    kiln::ScopedLogCapture log;
    EXPECT_EQ(plain.Create(), nullptr);
    EXPECT_TRUE(log.contains("LOADER: b.ksb refused: its root is not a"));
}

} // namespace
} // namespace QethGames::Kiln
