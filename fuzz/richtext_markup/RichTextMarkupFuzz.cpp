// Feeds arbitrary markup to the rich-text parser inside its wrapper, with the default options and with
// options taken from the input's first line; every element must be complete.
#include "engine/base/AutoreleasePool.h"
#include "engine/ui/RichTextDefaults.h"
#include "engine/ui/RichTextMarkup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Wraps and parses one markup text, then checks what was gathered. The parser's result is dropped,
// so elements left by markup it rejects must be complete too.
void run(std::string_view markup, const kiln::ui::RichTextDefaults& defaults)
{
    std::vector<kiln::RefPtr<kiln::ui::RichElement>> elements;
    std::string buffer = kiln::ui::wrapRichTextMarkup(markup, defaults);
    (void)kiln::ui::parseRichTextMarkup(buffer, defaults, elements);
    for (const auto& element : elements)
    {
        if (element == nullptr)
            std::abort();
        // The type is tested first because the cast is unchecked and only valid for an image
        // element.
        if (element->_type == kiln::ui::RichElement::Type::IMAGE &&
            static_cast<const kiln::ui::RichElementImage&>(*element)._filePath.empty())
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kiln::ui::RichTextDefaults defaults;
    run(input, defaults);
    const std::size_t newline = input.find('\n');
    // Without a line feed only the pass with default options runs. With "red\n<b>x</b>", both the
    // font face and the colour string become "red", and the second pass parses "<b>x</b>".
    if (newline != std::string_view::npos)
    {
        kiln::ValueMap options;
        options[kiln::ui::RichTextDefaults::KEY_FONT_FACE] = std::string(input.substr(0, newline));
        options[kiln::ui::RichTextDefaults::KEY_FONT_COLOR_STRING] = std::string(input.substr(0, newline));
        defaults.setDefaults(options);
        run(input.substr(newline + 1), defaults);
    }
    // Emptied for each input, so autoreleased objects do not pile up over a long run.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
