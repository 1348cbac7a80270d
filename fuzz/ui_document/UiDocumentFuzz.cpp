// Feeds arbitrary bytes to the 1.x UI reader twice: as JSON text and as a binary JSON document, each read
// into a widget tree with its UI actions on a headless director. A document either builds a tree or
// gives null; nothing is read outside the input.
#include <cstdint>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "fuzz/support/HeadlessDirector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    const std::vector<unsigned char> input(data, data + size);
    {
        rapidjson::Document json;
        json.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(input.data()), input.size());
        if (!json.HasParseError())
        {
            kilnstudio::WidgetPropertiesReader0300 reader;
            kiln::RefPtr<kiln::ui::Widget> root(reader.createWidget(json, "", "fuzz.json"));
        }
    }
    {
        kilnstudio::BinaryJsonDocument document;
        if (document.load(input.data(), input.size()))
        {
            kilnstudio::WidgetPropertiesReader0300 reader;
            kiln::RefPtr<kiln::ui::Widget> root(
                reader.createWidgetFromBinary(&document, document.getRootNode(), "fuzz.kjb"));
        }
    }
    velmora::fuzz::finishInput();
    return 0;
}
