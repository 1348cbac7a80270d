/*
 * Turns a portrait into sprite frames in two steps: a name function builds a name from the
 * portrait, then the sprite atlas is asked for the frame of that name. Both factories pass the
 * same three static name functions and differ just in the atlas behind them. The getters share
 * FrameOf, which takes an empty name to mean no frame.
 */
#include "game/Character/CharacterAtlas.h"

#include <array>
#include <utility>

#include "game/Kiln/SpriteAtlases.h"

namespace Velmora
{
namespace
{

struct Word
{
    // The word applies from this value upwards, until the next entry's threshold.
    double threshold;
    const char* word;
};

// Keep both tables ascending: WordFor takes the last match, so an entry out of order would give
// the wrong word.
constexpr std::array<Word, 3> kAgeWords{{{17, "Young"}, {31, "Mature"}, {51, "Old"}}};
constexpr std::array<Word, 3> kMoodWords{{{0, "Sad"}, {50, "Neutral"}, {80, "Happy"}}};

// The word of the greatest threshold not above the value; the first word below every threshold (and for
// a value that is not a number).
const char* WordFor(const std::array<Word, 3>& words, double value)
{
    const char* found = words.front().word;
    // Happiness 50 passes the thresholds 0 and 50 but not 80, so it gives "Neutral"; 49.9 passes 0
    // alone and stays "Sad".
    for (const Word& each : words)
    {
        if (each.threshold <= value)
            found = each.word;
    }
    return found;
}

// No frame has the empty name: it is not looked up (a texture atlas would try a file "").
kiln::SpriteFrame* FrameOf(QethGames::Kiln::ISpriteAtlas& frames, const std::string& name)
{
    if (name.empty())
        return nullptr;
    return frames.GetSpriteFrame(name);
}

const DefaultCharacterAtlas::NameFunction& RequireName(const DefaultCharacterAtlas::NameFunction& name,
                                                       std::string_view which)
{
    // Checked while the constructor initialises its members, so no atlas exists with an empty name
    // function and the getters can call theirs unchecked.
    if (!name)
        throw MissingService("Character", which);
    return name;
}

} // namespace

std::shared_ptr<DefaultCharacterAtlas> DefaultCharacterAtlas::Create()
{
    return std::make_shared<DefaultCharacterAtlas>(HeadName, BodyName, ClothesName,
                                                   QethGames::Kiln::SpriteAtlas::Create("Character.plist"));
}

std::shared_ptr<DefaultCharacterAtlas> DefaultCharacterAtlas::CreateFromTextures()
{
    return std::make_shared<DefaultCharacterAtlas>(HeadName, BodyName, ClothesName,
                                                   std::make_shared<Kiln::TextureSpriteAtlas>());
}

DefaultCharacterAtlas::DefaultCharacterAtlas(NameFunction head, NameFunction body, NameFunction clothes,
                                             std::shared_ptr<QethGames::Kiln::ISpriteAtlas> frames)
    : headName_(RequireName(head, "head names")), bodyName_(RequireName(body, "body names")),
      clothesName_(RequireName(clothes, "clothes names")), frames_(std::move(frames), "Character", "frames")
{
}

kiln::SpriteFrame* DefaultCharacterAtlas::GetHead(const Portrait& portrait)
{
    return FrameOf(*frames_, headName_(portrait));
}

kiln::SpriteFrame* DefaultCharacterAtlas::GetBody(const Portrait& portrait)
{
    return FrameOf(*frames_, bodyName_(portrait));
}

kiln::SpriteFrame* DefaultCharacterAtlas::GetClothes(const Portrait& portrait)
{
    return FrameOf(*frames_, clothesName_(portrait));
}

std::string DefaultCharacterAtlas::HeadName(const Portrait& portrait)
{
    std::string name = "Head";
    name += ToString(portrait.model);
    name += WordFor(kAgeWords, portrait.age);
    name += WordFor(kMoodWords, portrait.happiness);
    name += ".png";
    return name;
}

std::string DefaultCharacterAtlas::BodyName(const Portrait&)
{
    // The empty name makes GetBody return null without asking the atlas, and CharacterComponent
    // then leaves its body sprite alone.
    return {};
}

std::string DefaultCharacterAtlas::ClothesName(const Portrait& portrait)
{
    std::string name = ToString(portrait.model);
    // Without clothes, the model Jordan gives "JordanClothes0.png".
    if (portrait.clothes)
        name += portrait.clothes->item;
    else
        name += "Clothes0";
    name += ".png";
    return name;
}

} // namespace Velmora
