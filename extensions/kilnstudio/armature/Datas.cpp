/*
 * Copies armature records, computes the difference between two poses and converts their colours.
 * The derived copies run the base copy first and then add their own fields if a dynamic_cast shows
 * that the source has them. Differences are written into a third record of the same type, which is
 * why colours are wide signed integers that are narrowed to bytes only when read as a colour.
 */
#include "extensions/kilnstudio/armature/Datas.h"

#include <cmath>
#include <cstdint>

#include "extensions/kilnstudio/armature/ReadValues.h"

namespace kilnstudio
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
// One turn as the float the limit adds.
constexpr float kTurn = 6.2831855f;

std::uint8_t toByte(std::int32_t value)
{
    // Keeps the low eight bits without clamping: 300 becomes 44 and -1 becomes 255. Components
    // must be within 0..255 for getColor to return them unchanged.
    return static_cast<std::uint8_t>(value);
}
} // namespace

// ---- BaseData -------------------------------------------------------------------------------------------

void BaseData::copy(const BaseData* other)
{
    if (other == nullptr || other == this)
        return;
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotation = other->tweenRotation;
    hasColor = other->hasColor;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

// Both arguments must be non-null. Either may be this record, as each field is read before it is
// overwritten.
void BaseData::subtract(const BaseData* from, const BaseData* to, bool limitRotation)
{
    x = to->x - from->x;
    y = to->y - from->y;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;

    // This record's own flag counts too, so a reused record that once had colour keeps hasColor
    // set.
    if (hasColor || from->hasColor || to->hasColor)
    {
        // Colours of damaged files may sit anywhere in the integer range: the difference saturates.
        auto difference = [](std::int32_t start, std::int32_t end)
        { return armature_values::toInt(static_cast<long long>(end) - start); };
        a = difference(from->a, to->a);
        r = difference(from->r, to->r);
        g = difference(from->g, to->g);
        b = difference(from->b, to->b);
        hasColor = true;
    }
    else
    {
        // Zero, not the default 255, because these are differences.
        a = r = g = b = 0;
        hasColor = false;
    }

    if (limitRotation)
    {
        // From 2.967 to -2.967 the delta is -5.934, and one added turn makes it 0.349, the short
        // way round. Only one turn is applied, which is enough for deltas up to three pi.
        if (static_cast<double>(skewX) > kPi)
            skewX -= kTurn;
        if (static_cast<double>(skewX) < -kPi)
            skewX += kTurn;
        if (static_cast<double>(skewY) > kPi)
            skewY -= kTurn;
        if (static_cast<double>(skewY) < -kPi)
            skewY += kTurn;
    }

    // Must follow the limit, which would otherwise take a turn off again. One extra turn makes
    // 0.349 into 6.632.
    if (to->tweenRotation != 0.0f)
    {
        const double turns = 2.0 * kPi * static_cast<double>(to->tweenRotation);
        skewX = static_cast<float>(static_cast<double>(skewX) + turns);
        skewY = static_cast<float>(static_cast<double>(skewY) - turns);
    }
}

void BaseData::setColor(const kiln::Color4B& color)
{
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

kiln::Color4B BaseData::getColor() const
{
    return kiln::Color4B(toByte(r), toByte(g), toByte(b), toByte(a));
}

// ---- Displays -------------------------------------------------------------------------------------------

void DisplayData::copy(const DisplayData* other)
{
    if (other == nullptr || other == this)
        return;
    displayName = other->displayName;
    displayType = other->displayType;
}

void SpriteDisplayData::copy(const DisplayData* other)
{
    // Copies displayType as well, so a source of another kind changes this record's type while
    // skinData stays.
    DisplayData::copy(other);
    if (const auto* sprite = dynamic_cast<const SpriteDisplayData*>(other);
        sprite != nullptr && sprite != this)
        skinData.copy(&sprite->skinData);
}

// ---- Frames ---------------------------------------------------------------------------------------------

void FrameData::copy(const BaseData* other)
{
    if (other == nullptr || other == this)
        return;
    BaseData::copy(other);
    // A source that is not a frame, such as a bone, supplies only the pose and colour.
    if (const auto* frame = dynamic_cast<const FrameData*>(other))
    {
        displayIndex = frame->displayIndex;
        duration = frame->duration;
        easingType = frame->easingType;
        tweenEnabled = frame->tweenEnabled;
        blendFunc = frame->blendFunc;
        easingParamCount = frame->easingParamCount;
        easingParams = frame->easingParams;
    }
}

} // namespace kilnstudio
