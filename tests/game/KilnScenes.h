/*
 * Builds editor scene XML from nested Element values, so that a test can write a layout as one
 * expression. The helper functions fill an Element for one kind of node and take its children
 * inline. Element::Xml then writes the tree depth first, and SceneXml puts the result inside the
 * document that the converter reads. Strings enter the XML without escaping, so names, handlers
 * and texts must already be valid inside a double-quoted attribute.
 */
#pragma once

// Editor scenes written as element trees: the XML of a layout the converter turns into a ".ksb" file.

#include <string>
#include <utility>
#include <vector>

namespace Velmora::Testing
{

// The game's regular font, as the resource root holds it.
inline constexpr const char* kSceneFont = "Fonts/RobotoCondensed-Regular.ttf";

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
    // Raw Key="value" pairs that go inside the opening tag.
    std::string attributes;
    // Complete XML elements, unlike attributes: they follow Size and Position and come before
    // Children.
    std::string records;
    // A vector of the still incomplete Element is allowed as a member since C++17.
    std::vector<Element> children;

    // Only the outermost call passes true. The recursion below uses the default, so nested
    // elements get the other tag.
    std::string Xml(bool root = false) const
    {
        const char* tag = root ? "ObjectData" : "AbstractNodeData";
        std::string xml = std::string("<") + tag + " Name=\"" + name + "\" ctype=\"" + ctype + "\"";
        if (!handlers.empty())
            xml += " UserData=\"" + handlers + "\"";
        if (!customClass.empty())
            xml += " CustomClassName=\"" + customClass + "\"";
        xml += " " + attributes + ">";
        // Size and Position are written even at their defaults; std::to_string gives six decimals,
        // so 100 becomes "100.000000".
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
    // Fields without a parameter keep their defaults: 100 x 100 at (0, 0), no custom class.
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
    return std::string("<FontResource Type=\"Normal\" Path=\"") + kSceneFont + "\"/>";
}
inline Element Label(std::string name, std::string handlers, std::string text = "Label")
{
    Element element = Of("TextObjectData", std::move(name), std::move(handlers));
    // The height still goes out in the Size element, although the label is marked as not custom
    // sized.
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

// The scene document around one object element (the root node), written as XML.
inline std::string SceneXml(const std::string& objectData)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><GameFile>)"
           R"(<PropertyGroup Name="Test" Type="Layer" ID="test" Version="3.10.0.0"/>)"
           R"(<Content ctype="GameProjectContent"><Content>)"
           R"(<Animation Duration="0" Speed="1.0"/>)" +
           objectData + "</Content></Content></GameFile>";
}

// The scene document with the element as its root.
inline std::string SceneXml(const Element& element)
{
    // The root flag must be true here, or the root would get the tag of a nested node.
    return SceneXml(element.Xml(true));
}

} // namespace Velmora::Testing
