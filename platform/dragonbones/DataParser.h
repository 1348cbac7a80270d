#pragma once

// Parses skeleton data (JSON text, or the same tree in the binary form) and texture-atlas data (JSON)
// into the runtime's data (see README.md). Any fault gives no data and an error text.

#include <string>
#include <string_view>

#include "platform/dragonbones/Data.h"

namespace dragonBones
{

class DataParser
{
public:
    virtual ~DataParser() = default;

    // Null with an error on a fault. Positions and lengths are multiplied by `scale`.
    virtual DragonBonesData* parseDragonBonesData(std::string_view rawData, float scale) = 0;
    // Fills `atlas` (its textures made by its createTexture); false with an error on a fault.
    virtual bool parseTextureAtlasData(std::string_view rawData, TextureAtlasData& atlas, float scale) = 0;
    // Empty after a successful parse.
    const std::string& getError() const { return _error; }

protected:
    std::string _error;
};

class JSONDataParser : public DataParser
{
public:
    // Binary skeleton data (it starts with "DBDT") is read too.
    DragonBonesData* parseDragonBonesData(std::string_view rawData, float scale) override;
    bool parseTextureAtlasData(std::string_view rawData, TextureAtlasData& atlas, float scale) override;

    // Whether the bytes are the binary form.
    static bool isBinary(std::string_view rawData);
};

} // namespace dragonBones
