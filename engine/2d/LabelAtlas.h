#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace kiln
{

class Texture2D;

// A character-map label: each character is drawn as the cell (character - first character) of the
// texture, cells laid out left to right and top to bottom.
class LabelAtlas : public Node
{
public:
    [[nodiscard]] static LabelAtlas* create(const std::string& text, Texture2D* texture, int itemWidth,
                                            int itemHeight, int startCharMap);
    ~LabelAtlas() override;

    void setString(const std::string& label) { _string = label; }
    const std::string& getString() const { return _string; }
    void setIgnoreContentScaleFactor(bool ignore) { _ignoreContentScaleFactor = ignore; }
    bool isIgnoreContentScaleFactor() const { return _ignoreContentScaleFactor; }
    Texture2D* getTexture() const { return _texture; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getStartChar() const { return _mapStartChar; }

    // Visits since creation (the statistics display draws its labels by visiting them).
    unsigned int getVisitCount() const { return _visitCount; }
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;

    std::string getDescription() const override;

private:
    std::string _string;
    Texture2D* _texture = nullptr;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _mapStartChar = 0;
    bool _ignoreContentScaleFactor = false;
    unsigned int _visitCount = 0;
};

} // namespace kiln
