// Loads arbitrary bytes as a binary JSON document and walks every node it reaches: types, names, values
// and children must stay inside the document whatever the records say. Child links may form cycles, so
// the walk is bounded in depth and in nodes.
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace
{

void walk(kilnstudio::BinaryJsonDocument& document, const kilnstudio::BinaryJsonNode* node, int depth,
          int& budget)
{
    if (node == nullptr || depth > 16 || --budget < 0)
        return;
    const int type = node->getType(&document);
    if (type < kilnstudio::BinaryJsonNull || type > kilnstudio::BinaryJsonNumber)
        std::abort();
    volatile std::size_t touched =
        std::strlen(node->getName(&document)) + std::strlen(node->getValue(&document));
    (void)touched;
    const int count = node->getChildCount(&document);
    for (int i = 0; i < count; ++i)
        walk(document, node->getChild(&document, i), depth + 1, budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ScopedLogCapture quiet;
    const std::vector<unsigned char> input(data, data + size);
    kilnstudio::BinaryJsonDocument document;
    if (!document.load(input.data(), input.size()))
    {
        if (document.getRootNode() != nullptr)
            std::abort();
        return 0;
    }
    int budget = 4096;
    walk(document, document.getRootNode(), 0, budget);
    return 0;
}
