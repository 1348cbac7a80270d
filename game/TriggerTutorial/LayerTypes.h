#pragma once

#include <cstdint>

namespace Velmora::TriggerTutorial
{

// Where the message panel stands: the message layer's holders "NodeTop", "NodeBottom", "NodeCenter",
// "NodeJob".
enum class MsgPosition : std::int32_t
{
    Top = 0,
    Bottom = 1,
    Center = 2,
    Job = 3,
};

// The panel's look: it plays the timeline of the same name.
enum class MessageType : std::int32_t
{
    Center = 0,
    Left = 1,
    LeftBubble = 2,
    Shramp = 3,
};

// 0 shows the panel without its confirm button and press hint; any other value with both.
enum class MessageBtnStyle : std::int32_t
{
    NoButton = 0,
    WithButton = 1,
};

// The side of the target at which the arrow stands.
enum class PointerEdge : std::int32_t
{
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
};

} // namespace Velmora::TriggerTutorial
