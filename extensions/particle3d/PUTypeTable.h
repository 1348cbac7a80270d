#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

// The types of one component family by type word (compared exactly): each type's property translator
// and constructor. The registries of emitters, affectors, observers and event handlers hold one.
template <typename Component> class PUTypeTable
{
public:
    // A new autoreleased component; null for a word that only names settings.
    using Create = Component* (*)();

    void add(std::string type, std::unique_ptr<PUScriptTranslator> translator, Create make)
    {
        _entries.push_back(Entry{std::move(type), std::move(translator), make});
    }
    PUScriptTranslator* getTranslator(std::string_view type) const
    {
        const Entry* entry = find(type);
        return entry != nullptr ? entry->translator.get() : nullptr;
    }
    Component* create(std::string_view type) const
    {
        const Entry* entry = find(type);
        return entry != nullptr && entry->create != nullptr ? entry->create() : nullptr;
    }
    // The translator of a type as its own class (null for another word).
    template <typename Translator> Translator* translatorAs(std::string_view type) const
    {
        return dynamic_cast<Translator*>(getTranslator(type));
    }

private:
    struct Entry
    {
        std::string type;
        std::unique_ptr<PUScriptTranslator> translator;
        Create create = nullptr;
    };

    const Entry* find(std::string_view type) const
    {
        for (const Entry& entry : _entries)
            if (entry.type == type)
                return &entry;
        return nullptr;
    }

    std::vector<Entry> _entries;
};

} // namespace kiln
