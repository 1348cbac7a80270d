#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kiln
{
class SpriteFrame;
}

namespace QethGames::Kiln
{

// A source of sprite frames by name. Main thread only.
class ISpriteAtlas
{
public:
    virtual ~ISpriteAtlas() = default;

    virtual bool IsLoaded() const = 0;
    // Empty completion: loads now; otherwise loads in the background and calls it when done.
    virtual void Load(const std::function<void()>& completion) = 0;
    // Borrowed from the engine's frame cache; null when no frame has the name.
    virtual kiln::SpriteFrame* GetSpriteFrame(std::string_view name) = 0;
};

// One property-list sprite sheet with its texture (the sheet's path with the extension "png"), loaded on
// demand into the engine's sprite-frame cache, where its frames stay. The loaded state is the cache's, so
// atlases of one path share it.
class SpriteAtlas : public ISpriteAtlas, public std::enable_shared_from_this<SpriteAtlas>
{
public:
    [[nodiscard]] static std::shared_ptr<SpriteAtlas> Create(std::string_view sheetPath);

    explicit SpriteAtlas(std::string_view sheetPath);

    bool IsLoaded() const override;
    // The background load decodes the texture on the texture cache's loader thread; the sheet is read
    // and the completion called on the main thread, and not at all once the atlas is gone. Throws
    // std::bad_weak_ptr, before requesting anything, when the atlas is not owned by a std::shared_ptr.
    void Load(const std::function<void()>& completion) override;
    // Loads the sheet first when it is not loaded.
    kiln::SpriteFrame* GetSpriteFrame(std::string_view name) override;

    const std::string& GetSheetPath() const { return sheetPath_; }
    const std::string& GetTexturePath() const { return texturePath_; }

private:
    std::string sheetPath_;
    std::string texturePath_;
};

} // namespace QethGames::Kiln
