#pragma once

// Pictures the game loads as files of their own: the item pictures of the five inventory categories (the
// accommodations as JPEG) and the character's frames, drawn at a density.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/ArtKit.h"
#include "tools/bundle/Glyphs.h"
#include "tools/bundle/Sheet.h"

namespace Velmora::Bundle
{

// The side of the portrait's frames in points: heads, bodies and clothes share it, so they stack.
inline constexpr int kPortraitPoints = 420;

// A JPEG of the picture laid on the colour (JPEG has no alpha); throws a BundleError on failure.
void writeJpeg(const std::filesystem::path& path, const Canvas& picture, const Colour& ground);

// The character's frames: "Head<model><age><mood>.png" for both models, every age ("Young", "Mature",
// "Old") and mood ("Sad", "Neutral", "Happy"), and "<model><item>.png" for every clothes item with its
// emoji, the outfit the emoji shows (jeans as trousers under a white T-shirt, a tuxedo, a suit; any other
// picture a T-shirt of its colour; "" the plain shirt), plus "<model>Clothes0.png", the clothes of a
// character who owns none.
std::vector<SheetFrame> drawCharacterFrames(const Style& style, const Glyphs& glyphs, float scale,
                                            const std::map<std::string, std::string>& clothesEmoji);

// Whether the name is one of the character models ("Jordan", "Marcus").
bool isCharacterModel(const std::string& name);
// The model's bust on a round ground of the colour; throws a BundleError for an unknown model.
Canvas drawPortrait(const Style& style, const std::string& model, int width, int height,
                    const Colour& ground);
// The character's legs and shoes, which every model and garment stands on: the body frame below the torso
// of "<model><item>.png", in a frame of the portrait's proportions.
Canvas drawFigure(const Style& style, int width, int height);

// Whether the mood is one the guide shows: "smile", or "red" (beaming, eyes shut with joy, red in the face).
bool isGuideMood(const std::string& mood);
// The tutorial's guide in the mood, a bust on no ground; throws a BundleError for another mood.
Canvas drawGuide(const Style& style, const std::string& mood, int width, int height);

} // namespace Velmora::Bundle
