#include "extensions/kilnstudio/reader/ReaderSupport.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/LocalizationManager.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

namespace
{
// Options tables hold whole subtrees only in tab controls; no layout comes near this.
constexpr flatbuffers::uoffset_t MAX_OPTION_TABLES = 100000;
constexpr flatbuffers::uoffset_t MAX_OPTION_DEPTH = 64;
} // namespace

OptionsDocument::OptionsDocument(const std::uint8_t* data, std::size_t size)
    : _data(data), _size(size), _outer(s_current)
{
    s_current = this;
}

OptionsDocument::~OptionsDocument()
{
    s_current = _outer;
}

bool OptionsDocument::verify(const flatbuffers::Table* options, std::string_view typeName, VerifyAs verifyAs)
{
    OptionsDocument* document = s_current;
    if (document == nullptr)
    {
        logger.warning("{} table refused: no layout document is open", typeName);
        return false;
    }
    if (document->_verifiedTable == options && document->_verifiedType == typeName.data())
        return true;
    auto* table = reinterpret_cast<const std::uint8_t*>(options);
    const bool inside = table >= document->_data && table < document->_data + document->_size;
    flatbuffers::Verifier verifier(document->_data, document->_size, MAX_OPTION_DEPTH, MAX_OPTION_TABLES);
    if (!inside || !verifyAs(options, verifier))
    {
        logger.warning("{} table refused: it does not verify", typeName);
        return false;
    }
    document->_verifiedTable = options;
    document->_verifiedType = typeName.data();
    return true;
}

kiln::BlendFunc blendFuncOf(const schema::BlendValue& blend)
{
    kiln::BlendFunc func;
    func.src = static_cast<kiln::backend::BlendFactor>(kiln::utils::toBackendBlendFactor(blend.src()));
    func.dst = static_cast<kiln::backend::BlendFactor>(kiln::utils::toBackendBlendFactor(blend.dst()));
    return func;
}

bool fileExists(const std::string& path)
{
    return !path.empty() && kiln::FileUtils::getInstance()->isFileExist(path);
}

bool frameExists(const std::string& name)
{
    return !name.empty() && kiln::SpriteFrameCache::getInstance()->findFrame(name) != nullptr;
}

bool findTexture(const Resource& resource, kiln::ui::Widget::TextureResType& texType,
                 bool fileFallsBackToFrame)
{
    using TextureResType = kiln::ui::Widget::TextureResType;
    if (resource.type == 0)
    {
        if (fileExists(resource.path))
        {
            texType = TextureResType::LOCAL;
            return true;
        }
        if (fileFallsBackToFrame && frameExists(resource.path))
        {
            texType = TextureResType::PLIST;
            return true;
        }
        return false;
    }
    if (resource.type == 1 && frameExists(resource.path))
    {
        texType = TextureResType::PLIST;
        return true;
    }
    return false;
}

std::string localizedText(const flatbuffers::String* text, bool localized)
{
    std::string stored = stringOf(text);
    if (!localized)
        return stored;
    return getCurrentLocalizationManager()->getText(stored);
}

} // namespace kilnstudio
