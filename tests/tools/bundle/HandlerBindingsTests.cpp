// The comparison of a layout's handler names with the names its loader binds, on a scene written here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/KilnStudio/NodeLoader.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/tools/bundle/HandlerBindings.h"

namespace Velmora::Bundle::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::Field;

// A title whose handler name is misspelt, a button bound by the screen's own loader, a box bound by the
// root loader, and a text the grammar refuses (the load logs that one).
constexpr const char* kScene = R"xml(<?xml version="1.0" encoding="utf-8"?>
<GameFile>
  <PropertyGroup Name="Panel" Type="Layer" ID="fixture-panel" Version="3.10.0.0" />
  <Content ctype="GameProjectContent">
    <Content>
      <ObjectData Name="Panel" UserData="BoxLayout" ctype="GameLayerObjectData">
        <Children>
          <AbstractNodeData Name="Title" UserData="Fit(parent);Titel(Bold)" ctype="TextObjectData" />
          <AbstractNodeData Name="Close" UserData="CloseButton" ctype="ButtonObjectData" />
          <AbstractNodeData Name="Broken" UserData="Fit(parent" ctype="SingleNodeObjectData" />
          <AbstractNodeData Name="Plain" UserData="" ctype="SingleNodeObjectData" />
        </Children>
      </ObjectData>
    </Content>
  </Content>
</GameFile>
)xml";

using HandlerBindingsTest = kiln::testing::DirectorTest;

TEST_F(HandlerBindingsTest, AMisspeltHandlerIsTheOneNameItsLoaderDoesNotBind)
{
    (void)startDirector();
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_string(kScene));
    const auto noop = [](kiln::Node*, std::string_view, std::string_view) {};
    QethGames::KilnStudio::NodeLoader root;
    root.RegisterHandler("BoxLayout", noop);
    root.RegisterHandler("Fit", noop);
    QethGames::KilnStudio::NodeLoader screen(root);
    screen.RegisterHandler("CloseButton", noop);
    screen.RegisterHandler("Title", noop);

    EXPECT_THAT(
        UnboundHandlers(scene, screen.HandlerNames()),
        ElementsAre(AllOf(Field(&UnboundHandler::node, "Title"), Field(&UnboundHandler::handler, "Titel"))));
    // Through the root loader alone the screen's own name is missing too, in document order.
    EXPECT_THAT(UnboundHandlers(scene, root.HandlerNames()),
                ElementsAre(Field(&UnboundHandler::handler, "Titel"),
                            Field(&UnboundHandler::handler, "CloseButton")));
    screen.RegisterHandler("Titel", noop);
    EXPECT_THAT(UnboundHandlers(scene, screen.HandlerNames()), ::testing::IsEmpty());
}

} // namespace
} // namespace Velmora::Bundle::testing
