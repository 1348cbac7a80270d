#pragma once

// What binds the skeletal runtime to the engine: textures through the director's texture cache, file
// reads through the engine's file utilities, and an attachment loader whose attachments keep the atlas
// region the runtime gives them (the renderer reads the texture from the region's page). Linking this
// target makes the runtime use KilnExtension (see kiln_spine.cmake).

#include "platform/spine/spine.h"

namespace spine
{

class KilnAtlasAttachmentLoader : public AtlasAttachmentLoader
{
public:
    explicit KilnAtlasAttachmentLoader(Atlas* atlas) : AtlasAttachmentLoader(atlas) {}
    void configureAttachment(Attachment* attachment) override;
};

// Each page's texture is retained by the page (one reference per page) and released by unload.
class KilnTextureLoader : public TextureLoader, public SpineObject
{
public:
    void load(AtlasPage& page, const String& path) override;
    void unload(void* texture) override;
};

class KilnExtension : public DefaultSpineExtension
{
protected:
    // The whole file through the engine's file utilities; null (the length untouched) when it is missing
    // or empty.
    char* _readFile(const String& path, int* length) override;
};

} // namespace spine
