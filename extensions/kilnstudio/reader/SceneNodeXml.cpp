#include "extensions/kilnstudio/reader/SceneNodeXml.h"

#include <cstdlib>

#include <pugixml.hpp>

#include "engine/base/BaseUtils.h"
#include "engine/renderer/backend/Types.h"

namespace kilnstudio
{

namespace
{
int normalisedGLFactor(const char* text)
{
    return kiln::utils::toGLBlendFactor(kiln::utils::toBackendBlendFactor(std::atoi(text)));
}
} // namespace

schema::BlendValue blendValueFromXml(const pugi::xml_node& objectData)
{
    int src = kiln::utils::toGLBlendFactor(static_cast<int>(kiln::backend::BlendFactor::ONE));
    int dst = kiln::utils::toGLBlendFactor(static_cast<int>(kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA));
    for (const pugi::xml_node& blend : objectData.children("BlendFunc"))
    {
        if (const pugi::xml_attribute attribute = blend.attribute("Src"))
            src = normalisedGLFactor(attribute.value());
        if (const pugi::xml_attribute attribute = blend.attribute("Dst"))
            dst = normalisedGLFactor(attribute.value());
    }
    return schema::BlendValue(src, dst);
}

flatbuffers::Offset<schema::ResourceRef> fileResourceFromXml(const pugi::xml_node& objectData,
                                                             flatbuffers::FlatBufferBuilder* builder)
{
    const pugi::xml_node fileData = objectData.child("FileData");
    auto path = builder->CreateString(fileData.attribute("Path").value());
    auto plist = builder->CreateString(fileData.attribute("Plist").value());
    return schema::CreateResourceRef(*builder, path, plist, 0);
}

} // namespace kilnstudio
