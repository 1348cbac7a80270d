#pragma once

#include <string>
#include <string_view>

#include "engine/2d/AtlasNode.h"

namespace kiln
{

class Texture2D;

// A character-map label: every byte of the text selects the cell (byte - first character, modulo 256) of
// the texture, cells numbered row by row from its top-left; one cell after another on one line, drawn
// by the atlas node as one quad per byte. Main thread only.
class LabelAtlas : public AtlasNode
{
public:
    // Autoreleased; null when the character map cannot be loaded or the item size is not positive.
    [[nodiscard]] static LabelAtlas* create(const std::string& text, std::string_view charMapFile,
                                            int itemWidth, int itemHeight, int startCharMap);
    // The same over a texture already loaded (the statistics display's).
    [[nodiscard]] static LabelAtlas* create(const std::string& text, Texture2D* texture, int itemWidth,
                                            int itemHeight, int startCharMap);
    ~LabelAtlas() override;

    // Rebuilds every quad; the atlas keeps a larger quad count when the text gets shorter, and only the
    // text's length is drawn.
    virtual void setString(const std::string& label);
    virtual const std::string& getString() const { return _string; }
    int getStartChar() const { return _mapStartChar; }

    void updateAtlasValues() override;
    void updateColor() override;

    // Visits since creation (the statistics display draws its labels by visiting them).
    unsigned int getVisitCount() const { return _visitCount; }
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;

    std::string getDescription() const override;

private:
    LabelAtlas() = default;
    [[nodiscard]] static LabelAtlas* finish(LabelAtlas* label, bool initialised, const std::string& text,
                                            int startCharMap);

    std::string _string;
    int _mapStartChar = 0;
    unsigned int _visitCount = 0;
};

} // namespace kiln
