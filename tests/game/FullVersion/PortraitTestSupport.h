#pragma once

#include <vector>

#include "game/Character/CharacterAtlas.h"
#include "game/Game/Portrait.h"

namespace Velmora::Testing
{

// Records the portrait each head is drawn for; has no frames.
struct RecordingCharacterAtlas : ICharacterAtlas
{
    kiln::SpriteFrame* GetHead(const Portrait& portrait) override
    {
        heads.push_back(portrait);
        return nullptr;
    }
    kiln::SpriteFrame* GetBody(const Portrait&) override { return nullptr; }
    kiln::SpriteFrame* GetClothes(const Portrait&) override { return nullptr; }
    std::vector<Portrait> heads;
};

} // namespace Velmora::Testing
