#pragma once

// What the JSON and binary skeleton readers share: attachments are described first, then made through
// the attachment loader and checked here, so both forms refuse the same bad data with the same words.

#include <string>
#include <vector>

#include "platform/spine/Animation.h"
#include "platform/spine/Attachments.h"
#include "platform/spine/SkeletonData.h"

namespace spine::reading
{

struct Weight
{
    int bone = 0;
    float x = 0.0f;
    float y = 0.0f;
    float weight = 0.0f;
};

enum class AttachmentKind
{
    Region,
    Mesh,
    Clipping,
};

struct AttachmentSpec
{
    AttachmentKind kind = AttachmentKind::Region;
    String name;
    String path; // "" uses the name
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color;
    int hull = 0;
    int endSlot = -1;
    std::vector<float> uvs;
    std::vector<int> triangles;
    // Bound to the slot's bone: x, y per vertex. Weighted: one list per vertex.
    std::vector<float> vertices;
    std::vector<std::vector<Weight>> weights;
    bool weighted = false;
};

// Makes the attachment through the loader, scales positions and puts it into the skin. Returns the error
// text ("" on success).
std::string addAttachment(AttachmentLoader& loader, SkeletonData& data, Skin& skin, std::size_t slotIndex,
                          AttachmentSpec& spec, float scale);

// "" when the key times never decrease, else the error for the timeline.
std::string checkKeyTimes(const std::vector<float>& times, const char* what);

// The longest timeline.
float durationOf(const std::vector<Owned<Timeline>>& timelines);

// "rrggbbaa" or "rrggbb" (alpha 1); false for anything else.
bool parseColor(const std::string& text, Color& color);

BlendMode blendModeOf(const std::string& name, bool& known);

// The nearest float (the largest finite one for values beyond float's range).
float toFloat(double value);

} // namespace spine::reading
