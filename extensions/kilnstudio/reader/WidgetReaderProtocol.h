#pragma once

#include <rapidjson/document.h>

namespace kiln::ui
{
class Widget;
}

namespace kilnstudio
{

class BinaryJsonDocument;
class BinaryJsonNode;

// What the 1.x layout reader asks of a widget reader: the widget's properties from a 1.x JSON object or
// from an object node of a 1.x binary JSON document.
class WidgetReaderProtocol
{
public:
    WidgetReaderProtocol() = default;
    WidgetReaderProtocol(const WidgetReaderProtocol&) = delete;
    WidgetReaderProtocol& operator=(const WidgetReaderProtocol&) = delete;
    virtual ~WidgetReaderProtocol() = default;

    virtual void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) = 0;
    virtual void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                       BinaryJsonNode* options) = 0;
};

} // namespace kilnstudio
