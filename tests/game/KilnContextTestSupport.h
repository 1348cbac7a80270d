#pragma once

// Layouts of the game's vocabulary in tests: editor scenes written as element trees, converted and
// loaded by the game's root loader.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/KilnContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/Text/TextTestSupport.h"

namespace Velmora::Testing
{

// The game's root loader: the text readers first (the first binding of the process keeps its context),
// then the vocabulary. The resource root holds "Localization/en/texts.json".
inline std::shared_ptr<QethGames::KilnStudio::NodeLoader> GameLoader()
{
    static const std::shared_ptr<TextContext> texts =
        std::make_shared<TextContext>(std::make_shared<SettingsContext>(),
                                      std::make_shared<FakeApplication>(std::vector<std::string>{"en"}));
    auto loader = TextContext::BindNodeLoader(texts, std::make_shared<QethGames::KilnStudio::NodeLoader>());
    EXPECT_EQ(KilnContext::BindNodeLoader(loader), loader);
    return loader;
}

// One element of an editor scene.
struct Element
{
    std::string ctype;
    std::string name;
    std::string handlers;
    std::string customClass;
    float width = 100;
    float height = 100;
    float x = 0;
    float y = 0;
    std::string attributes;
    std::string records;
    std::vector<Element> children;

    std::string Xml(bool root = false) const
    {
        const char* tag = root ? "ObjectData" : "AbstractNodeData";
        std::string xml = std::string("<") + tag + " Name=\"" + name + "\" ctype=\"" + ctype + "\"";
        if (!handlers.empty())
            xml += " UserData=\"" + handlers + "\"";
        if (!customClass.empty())
            xml += " CustomClassName=\"" + customClass + "\"";
        xml += " " + attributes + ">";
        xml += "<Size X=\"" + std::to_string(width) + "\" Y=\"" + std::to_string(height) + "\"/>";
        xml += "<Position X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\"/>";
        xml += records;
        if (!children.empty())
        {
            xml += "<Children>";
            for (const Element& child : children)
                xml += child.Xml();
            xml += "</Children>";
        }
        return xml + "</" + tag + ">";
    }
};

inline Element Of(std::string ctype, std::string name, std::string handlers = "",
                  std::vector<Element> children = {})
{
    Element element;
    element.ctype = std::move(ctype);
    element.name = std::move(name);
    element.handlers = std::move(handlers);
    element.children = std::move(children);
    return element;
}
inline Element Panel(std::string name, std::string handlers = "", std::vector<Element> children = {})
{
    return Of("PanelObjectData", std::move(name), std::move(handlers), std::move(children));
}
inline Element Plain(std::string name, std::string handlers = "", std::vector<Element> children = {})
{
    return Of("NodeObjectData", std::move(name), std::move(handlers), std::move(children));
}
inline Element Custom(std::string customClass, std::string name, std::string handlers = "",
                      std::vector<Element> children = {})
{
    Element element = Plain(std::move(name), std::move(handlers), std::move(children));
    element.customClass = std::move(customClass);
    return element;
}
inline Element Sprite(std::string name, std::string handlers)
{
    return Of("SpriteObjectData", std::move(name), std::move(handlers));
}
inline std::string Font()
{
    return std::string("<FontResource Type=\"Normal\" Path=\"") + kiln::testing::GameFonts::roboto + "\"/>";
}
inline Element Label(std::string name, std::string handlers, std::string text = "Label")
{
    Element element = Of("TextObjectData", std::move(name), std::move(handlers));
    element.height = 30;
    element.attributes = "FontSize=\"20\" LabelText=\"" + text + "\" IsCustomSize=\"False\"";
    element.records = Font();
    return element;
}
inline Element Field(std::string name, std::string handlers)
{
    Element element = Of("TextFieldObjectData", std::move(name), std::move(handlers));
    element.height = 30;
    element.attributes = "FontSize=\"20\" PlaceHolderText=\"Name\"";
    element.records = Font();
    return element;
}
inline Element Button(std::string name)
{
    Element element = Of("ButtonObjectData", std::move(name));
    element.x = element.y = 200;
    element.attributes = "TouchEnable=\"True\"";
    return element;
}

// The element as the root of a scene, converted, written to the path and loaded with its passes run.
inline kiln::RefPtr<kiln::Node> LoadScene(const Element& element, const std::string& path,
                                          const QethGames::KilnStudio::NodeLoader& loader)
{
    const std::string scene = R"(<?xml version="1.0" encoding="utf-8"?><GameFile>)"
                              R"(<PropertyGroup Name="Test" Type="Layer" ID="test" Version="3.10.0.0"/>)"
                              R"(<Content ctype="GameProjectContent"><Content>)"
                              R"(<Animation Duration="0" Speed="1.0"/>)" +
                              element.Xml(true) + "</Content></Content></GameFile>";
    const std::vector<std::uint8_t> bytes =
        kilnstudio::XmlLayoutConverter::getInstance()->convertScene(scene);
    EXPECT_FALSE(bytes.empty());
    kilnstudio::testing::writeFile(path, bytes);
    return kiln::RefPtr<kiln::Node>(loader.Create(path));
}

} // namespace Velmora::Testing
