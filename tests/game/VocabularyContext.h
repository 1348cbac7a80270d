#pragma once

// The game's layout vocabulary registered in a loader context of its own, for code that applies handler
// strings without loading a file. It also keeps the handler names in their order of registration.

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/KilnStudio/Context.h"
#include "game/KilnContext/KilnContext.h"

namespace Velmora::Testing
{

class VocabularyContext : public KilnContext::Registrar
{
public:
    VocabularyContext() { KilnContext::RegisterVocabulary(*this); }

    void Factory(std::string_view name, QethGames::KilnStudio::Context::NodeFactory factory) override
    {
        context.SetFactory(name, std::move(factory));
    }
    void Handler(std::string_view name, QethGames::KilnStudio::Context::Handler handler,
                 const std::type_info*) override
    {
        context.SetHandler(name, std::move(handler));
        names.emplace_back(name);
    }

    QethGames::KilnStudio::Context context;
    std::vector<std::string> names;
};

} // namespace Velmora::Testing
