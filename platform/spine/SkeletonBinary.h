#pragma once

// Reads skeleton data from this runtime's binary ".skel" form (see the README). Any fault in the bytes
// gives no data and an error text; counts are checked against the bytes left before anything is made.

#include "platform/spine/Attachments.h"
#include "platform/spine/SkeletonData.h"

namespace spine
{

class SkeletonBinary : public SpineObject
{
public:
    // The loader is borrowed.
    explicit SkeletonBinary(AttachmentLoader* attachmentLoader) : _attachmentLoader(attachmentLoader) {}

    void setScale(float scale) { _scale = scale; }
    Owned<SkeletonData> readSkeletonDataFile(const String& path);
    Owned<SkeletonData> readSkeletonData(const unsigned char* bytes, std::size_t length);
    const String& getError() const { return _error; }

private:
    AttachmentLoader* _attachmentLoader;
    float _scale = 1.0f;
    String _error;
};

} // namespace spine
