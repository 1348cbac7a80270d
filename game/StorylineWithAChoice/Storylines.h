#pragma once

// The content of the storyline with a choice: six storylines, each pairing a job with the event it starts
// at, and one table of event and answer nodes. An event lists its answers; an answer carries three signed
// values, its label and result texts' keys and one or two follow-ups, each "CloseButton" or an event of
// the same storyline. Process-wide constants built at program start; nothing reads them yet.

#include <string_view>
#include <vector>

namespace Velmora::StorylineWithAChoice
{

struct Storyline
{
    int Index = 0;
    std::string_view JobId;
    std::string_view FirstEventId;
};

struct Node
{
    std::string_view Id;
    std::string_view LabelKey;
    std::string_view TextKey;
    // An event's answers in order; an answer's follow-ups, the first of them "CloseButton" or an event.
    std::vector<std::string_view> Next;
    int Value1 = 0;
    int Value2 = 0;
    int Value3 = 0;
    // An event's step (0 at every storyline's first event); 0 in answers.
    int Value4 = 0;
    // Set in every answer with two follow-ups and in four with one.
    bool Flag = false;
};

// The follow-up that closes the storyline's dialog; never a node's id.
inline constexpr std::string_view kCloseButton = "CloseButton";

// The storyline dialog's layouts and the names of its buttons and their texts.
inline constexpr std::string_view kPanelWith2BtnLayout = "Scenes/StorylineWithAChoice/PanelWith2Btn.ksb";
inline constexpr std::string_view kPanelWith3BtnLayout = "Scenes/StorylineWithAChoice/PanelWith3Btn.ksb";
inline constexpr std::string_view kDialogLayout = "Scenes/StorylineWithAChoice/StorylineDialog.ksb";
inline constexpr std::string_view kItemResultLayout = "Scenes/StorylineWithAChoice/ItemResult.ksb";
inline constexpr std::string_view kNormalName = "Normal";
inline constexpr std::string_view kAdsName = "Ads";
inline constexpr std::string_view kNormalButtonName = "ButtonNormal";
inline constexpr std::string_view kAdsButtonName = "Button_Ads";
inline constexpr std::string_view kNormalTextName = "TextbtnNormal";
inline constexpr std::string_view kAdsTextName = "Text_Ads";

// Six rows, in ascending `Index`.
extern const std::vector<Storyline> Storylines;
// 213 rows in authoring order (storyline after storyline), not sorted by id.
extern const std::vector<Node> Nodes;

} // namespace Velmora::StorylineWithAChoice
