/*
 * Turns an item name into a sprite frame through a chain of sources: the texture source loads the
 * name as an image file, and the two decorators rewrite the name and pass it inward. The
 * decorators forward IsLoaded and Load to the source they wrap, so a chain that ends in the
 * texture source counts as loaded from the start and completes Load at once. A decorator without
 * an inner source gives null frames, is not loaded, and does not call the completion handed to
 * Load.
 */
#include "game/Kiln/SpriteAtlases.h"

#include <utility>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/Text/TextLookup.h"

namespace Velmora::Kiln
{

// ---- Texture atlas --------------------------------------------------------------------------------------

TextureSpriteAtlas::TextureSpriteAtlas(kiln::TextureCache* cache) : cache_(cache) {}

void TextureSpriteAtlas::Load(const std::function<void()>& completion)
{
    if (completion)
        completion();
}

kiln::SpriteFrame* TextureSpriteAtlas::GetSpriteFrame(std::string_view name)
{
    kiln::TextureCache* cache = cache_ != nullptr ? cache_ : kiln::Director::getInstance()->getTextureCache();
    if (cache == nullptr)
        return nullptr;
    kiln::Texture2D* texture = cache->addImage(name);
    if (texture == nullptr)
        return nullptr;
    return kiln::SpriteFrame::create(texture, kiln::Rect(kiln::Vec2::ZERO, texture->getContentSize()));
}

// ---- Pattern decorator ----------------------------------------------------------------------------------

SpriteAtlasFormatDecorator::SpriteAtlasFormatDecorator(std::string_view pattern,
                                                       std::shared_ptr<QethGames::Kiln::ISpriteAtlas> inner)
    : pattern_(pattern), inner_(std::move(inner))
{
}

bool SpriteAtlasFormatDecorator::IsLoaded() const
{
    return inner_ != nullptr && inner_->IsLoaded();
}

void SpriteAtlasFormatDecorator::Load(const std::function<void()>& completion)
{
    if (inner_ != nullptr)
        inner_->Load(completion);
}

// The placeholders' start and end point into the pattern's own text, so the walk copies the
// literal stretch before each one and jumps behind it. The pattern "ui/$0.png" with the name "gem"
// appends "ui/", then "gem", and after the loop the rest, ".png".
void SpriteAtlasFormatDecorator::FormatInto(std::string_view name, std::string& out) const
{
    out.clear();
    const std::string& text = pattern_.GetText();
    const char* position = text.data();
    for (const QethGames::Text::Format::Placeholder& record : pattern_.GetPlaceholders())
    {
        out.append(position, static_cast<std::size_t>(record.start - position));
        if (record.index == 0 && record.name.empty())
            out.append(name);
        position = record.end;
    }
    out.append(position, static_cast<std::size_t>(text.data() + text.size() - position));
}

std::string SpriteAtlasFormatDecorator::Format(std::string_view name) const
{
    std::string out;
    FormatInto(name, out);
    return out;
}

kiln::SpriteFrame* SpriteAtlasFormatDecorator::GetSpriteFrame(std::string_view name)
{
    if (inner_ == nullptr)
        return nullptr;
    // The inner source may be asked again (nested decorators of this kind use their own buffers).
    std::string formatted = std::move(name_);
    // name_ stays moved out while the inner source works, so a request that comes back to this
    // same decorator fills another buffer and leaves the string being looked up intact.
    FormatInto(name, formatted);
    kiln::SpriteFrame* frame = inner_->GetSpriteFrame(formatted);
    name_ = std::move(formatted);
    return frame;
}

// ---- Alias decorator ------------------------------------------------------------------------------------

SpriteAtlasAliasDecorator::SpriteAtlasAliasDecorator(std::shared_ptr<QethGames::Kiln::ISpriteAtlas> inner,
                                                     std::shared_ptr<const AliasTable> aliases)
    : inner_(std::move(inner)), aliases_(std::move(aliases))
{
}

bool SpriteAtlasAliasDecorator::IsLoaded() const
{
    return inner_ != nullptr && inner_->IsLoaded();
}

void SpriteAtlasAliasDecorator::Load(const std::function<void()>& completion)
{
    if (inner_ != nullptr)
        inner_->Load(completion);
}

kiln::SpriteFrame* SpriteAtlasAliasDecorator::GetSpriteFrame(std::string_view name)
{
    if (inner_ == nullptr)
        return nullptr;
    if (aliases_ != nullptr)
    {
        // The alias is not looked up again: with a mapped to b and b to c, a request for a asks
        // the inner source for b.
        const std::string_view alias = Text::Find(*aliases_, name);
        if (!alias.empty())
            return inner_->GetSpriteFrame(alias);
    }
    return inner_->GetSpriteFrame(name);
}

} // namespace Velmora::Kiln
