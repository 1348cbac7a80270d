#pragma once

// Sprite-frame sources by item name: every name an image file, and two decorators that rewrite the name
// (by a "$0" pattern, or by an alias table) before asking the source they wrap. Decorators keep their
// inner source alive and stack in any order. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Kiln/SpriteAtlas.h"
#include "framework/Text/Format.h"
#include "game/Text/Localization.h"

namespace kiln
{
class TextureCache;
}

namespace Velmora::Kiln
{

// Every name is an image file, and its frame is the whole image.
class TextureSpriteAtlas : public QethGames::Kiln::ISpriteAtlas
{
public:
    // With null, each lookup goes to the texture cache of the director of that moment, so an atlas made
    // once for the whole run outlives a director that is replaced.
    explicit TextureSpriteAtlas(kiln::TextureCache* cache = nullptr);

    bool IsLoaded() const override { return true; }
    // Calls a non-empty completion at once.
    void Load(const std::function<void()>& completion) override;
    // A new autoreleased frame over the whole texture of the file (loaded now and cached when needed);
    // null when the file cannot be read or decoded.
    kiln::SpriteFrame* GetSpriteFrame(std::string_view name) override;

private:
    kiln::TextureCache* cache_;
};

// Asks the inner source for the pattern with the name in place of every "$0" placeholder; any other
// placeholder ("$1", "$name") writes nothing, and a format specification after the index is ignored.
class SpriteAtlasFormatDecorator : public QethGames::Kiln::ISpriteAtlas
{
public:
    // The pattern is parsed once, here.
    SpriteAtlasFormatDecorator(std::string_view pattern,
                               std::shared_ptr<QethGames::Kiln::ISpriteAtlas> inner);

    bool IsLoaded() const override;
    void Load(const std::function<void()>& completion) override;
    kiln::SpriteFrame* GetSpriteFrame(std::string_view name) override;

    // The name the inner source is asked for.
    std::string Format(std::string_view name) const;

private:
    void FormatInto(std::string_view name, std::string& out) const;

    QethGames::Text::Format::Parsed pattern_;
    std::shared_ptr<QethGames::Kiln::ISpriteAtlas> inner_;
    // Reused between requests, so that a request allocates only for a longer name.
    std::string name_;
};

// Asks the inner source for the name's alias when the table has a non-empty one, else for the name; one
// level only. The table's views point into data that its owner keeps alive.
class SpriteAtlasAliasDecorator : public QethGames::Kiln::ISpriteAtlas
{
public:
    using AliasTable = ::Velmora::Text::TextDictionary;

    SpriteAtlasAliasDecorator(std::shared_ptr<QethGames::Kiln::ISpriteAtlas> inner,
                              std::shared_ptr<const AliasTable> aliases);

    bool IsLoaded() const override;
    void Load(const std::function<void()>& completion) override;
    kiln::SpriteFrame* GetSpriteFrame(std::string_view name) override;

private:
    std::shared_ptr<QethGames::Kiln::ISpriteAtlas> inner_;
    std::shared_ptr<const AliasTable> aliases_;
};

} // namespace Velmora::Kiln
