#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <flatbuffers/flatbuffers.h>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/schema/Readers_generated.h"

namespace kilnstudio
{

// The bytes of the layout document whose tables the readers are reading. The loader opens one for each
// document it builds (nested documents stack); a reader views an options table as its own type only after
// verifying it against the innermost open document. Main thread only.
class OptionsDocument
{
public:
    OptionsDocument(const std::uint8_t* data, std::size_t size);
    ~OptionsDocument();
    OptionsDocument(const OptionsDocument&) = delete;
    OptionsDocument& operator=(const OptionsDocument&) = delete;

    // The table viewed as T when it verifies as T inside the open document; null for a null table, and
    // null with a logged refusal when no document is open or the table fails verification.
    template <typename T> static const T* view(const flatbuffers::Table* options, std::string_view typeName)
    {
        if (options == nullptr)
            return nullptr;
        auto verifyAs = [](const flatbuffers::Table* table, flatbuffers::Verifier& verifier)
        { return reinterpret_cast<const T*>(table)->Verify(verifier); };
        return verify(options, typeName, verifyAs) ? reinterpret_cast<const T*>(options) : nullptr;
    }

    // True for a table that is there and fails verification as T: its entry gets no node. An absent table
    // is no refusal (the node takes the defaults).
    template <typename T> static bool refuses(const flatbuffers::Table* options, std::string_view typeName)
    {
        return options != nullptr && view<T>(options, typeName) == nullptr;
    }

    // The innermost open document, or null.
    static const OptionsDocument* current() { return s_current; }

private:
    using VerifyAs = bool (*)(const flatbuffers::Table*, flatbuffers::Verifier&);
    static bool verify(const flatbuffers::Table* options, std::string_view typeName, VerifyAs verifyAs);

    inline static OptionsDocument* s_current = nullptr;
    const std::uint8_t* _data;
    std::size_t _size;
    OptionsDocument* _outer;
    // The table verified last and the type it verified as: creation and application verify once.
    const flatbuffers::Table* _verifiedTable = nullptr;
    const char* _verifiedType = nullptr;
};

// ---- Values of the shared records -------------------------------------------------------------------------

inline std::string stringOf(const flatbuffers::String* text)
{
    return text != nullptr ? text->str() : std::string();
}
inline kiln::Color3B color3Of(const schema::ColorValue& color)
{
    return kiln::Color3B(color.r(), color.g(), color.b());
}
inline kiln::Color4B color4Of(const schema::ColorValue& color)
{
    return kiln::Color4B(color.r(), color.g(), color.b(), color.a());
}
inline kiln::Rect rectOf(const schema::RectValue& rect)
{
    return kiln::Rect(rect.x(), rect.y(), rect.width(), rect.height());
}
inline kiln::Size sizeOf(const schema::SizeValue& size)
{
    return kiln::Size(size.width(), size.height());
}
// The backend blend function of a pair of GL blend-factor constants.
kiln::BlendFunc blendFuncOf(const schema::BlendValue& blend);

// ---- Resources --------------------------------------------------------------------------------------------

// A resource reference as the readers use it: absent fields read as an empty path and type 0.
struct Resource
{
    std::string path;
    int type = 0;

    explicit Resource(const schema::ResourceRef* ref)
        : path(ref != nullptr ? stringOf(ref->path()) : std::string()),
          type(ref != nullptr ? ref->resourceType() : 0)
    {
    }
};

bool fileExists(const std::string& path);
bool frameExists(const std::string& name);

// Where a widget's image comes from: type 0 an existing file, type 1 a frame the sprite-frame cache holds;
// `fileFallsBackToFrame` also takes a frame of that name for a type-0 path that is no file. False when
// the image is not found (nothing is reported).
bool findTexture(const Resource& resource, kiln::ui::Widget::TextureResType& texType,
                 bool fileFallsBackToFrame = false);

// Loads the image into the widget through `load(path, texType)` when `findTexture` finds it.
template <typename Load>
void loadTexture(const schema::ResourceRef* ref, Load&& load, bool fileFallsBackToFrame = false)
{
    const Resource resource(ref);
    kiln::ui::Widget::TextureResType texType{};
    if (findTexture(resource, texType, fileFallsBackToFrame))
        load(resource.path, texType);
}

// The text for a key of the current localization manager when `localized`, else the text itself.
std::string localizedText(const flatbuffers::String* text, bool localized);

} // namespace kilnstudio
