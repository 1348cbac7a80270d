// Adds arbitrary bytes as the server's letters text twice: the second delivery adds no letter that has
// an id, and every reward stays within the signed 64-bit range; the letters then save and reopen.
#include "game/Mail/Context.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto state = std::make_shared<Velmora::Mail::State>();
    Velmora::Mail::Context mail(nullptr, state);
    const std::size_t first = mail.AddLetters(text);
    std::size_t withoutId = 0;
    for (const Velmora::Mail::Letter& letter : mail.letters)
    {
        if (letter.reward > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            std::abort();
        withoutId += letter.id.empty() ? 1 : 0;
    }
    if (first != mail.letters.size() || mail.AddLetters(text) > withoutId)
        std::abort();
    mail.UpdateState();
    kiln::ValueMap document;
    state->Save(document);
    Velmora::Mail::Context reopened(nullptr, Velmora::Mail::State::LoadFrom(document));
    if (reopened.letters.size() > mail.letters.size())
        std::abort();
    return 0;
}
