#pragma once

// Reads skeleton data from this runtime's JSON form (see the README). Any fault in the document gives
// no data and an error text.

#include "platform/spine/Attachments.h"
#include "platform/spine/SkeletonData.h"

namespace spine
{

class SkeletonJson : public SpineObject
{
public:
    // The loader is borrowed.
    explicit SkeletonJson(AttachmentLoader* attachmentLoader) : _attachmentLoader(attachmentLoader) {}

    // Positions and sizes are multiplied by the scale.
    void setScale(float scale) { _scale = scale; }
    // Through the extension's file read; null with an error when the file cannot be read or parsed.
    Owned<SkeletonData> readSkeletonDataFile(const String& path);
    Owned<SkeletonData> readSkeletonData(const char* json, std::size_t length);
    // Empty after a successful read.
    const String& getError() const { return _error; }

private:
    AttachmentLoader* _attachmentLoader;
    float _scale = 1.0f;
    String _error;
};

} // namespace spine
