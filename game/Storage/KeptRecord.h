#pragma once

#include "engine/base/Value.h"
#include "game/Storage/State.h"

#include <utility>

namespace Velmora::Storage
{

// Free settings, saved as one map.
using UserDefaults = kiln::ValueMap;

// A record kept as the map it was read from and written back unchanged; stands for a feature's record
// until that feature owns it.
class KeptRecord : public IState
{
public:
    KeptRecord() = default;
    explicit KeptRecord(kiln::ValueMap document_) : document(std::move(document_)) {}

    void Save(kiln::ValueMap& target) override
    {
        for (const auto& [key, value] : document)
            target[key] = value;
    }

    kiln::ValueMap document;
};

} // namespace Velmora::Storage
