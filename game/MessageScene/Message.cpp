/*
 * Ties the numeric kind of a message to its default item, its item category and the screen that
 * category leads to. Kinds from 2 up can be read as a category plus 2, but some of them have fixed
 * meanings of their own, so callers must test those first.
 */
#include "game/MessageScene/Message.h"

#include <utility>

namespace Velmora::MessageScene
{

namespace
{
// These literals must agree with GetWelfareKind: 10 and 11 are Health and Happiness plus 2, so
// renumbering ItemCategory means changing them here and in the panel's icon switch.
std::string DefaultItem(std::int32_t kind)
{
    switch (kind)
    {
    case 9:
        return "StoreIncome1";
    case 1:
        return "StoreCoins1";
    case 10:
        return "HealthAds";
    case 11:
        return "HappinessAds";
    default:
        return {};
    }
}
} // namespace

Message::Message(std::string title_, std::string text_, std::string item_, std::int32_t kind_)
    : title(std::move(title_)), text(std::move(text_)), item(std::move(item_)), kind(kind_)
{
}

Message::Message(std::string title_, std::string text_, std::int32_t kind_)
    : Message(std::move(title_), std::move(text_), DefaultItem(kind_), kind_)
{
}

std::int32_t GetWelfareKind(Parameter::Type parameter)
{
    // The welfare parameters' item categories, offset past the two kinds below the categories.
    switch (parameter)
    {
    case Parameter::Type::Health:
        return static_cast<std::int32_t>(ItemCategory::Health) + 2;
    case Parameter::Type::Happiness:
        return static_cast<std::int32_t>(ItemCategory::Happiness) + 2;
    default:
        return 0;
    }
}

// Both results also lie in the category range: GetKindCategory(4) gives 2. GetControl therefore
// handles them before it asks for a category.
std::int32_t GetDeathKind(Parameter::Type parameter)
{
    switch (parameter)
    {
    case Parameter::Type::Health:
        return 4;
    case Parameter::Type::Happiness:
        return 5;
    default:
        return 0;
    }
}

std::optional<int> GetKindCategory(std::int32_t kind)
{
    // Kind 2 is category 0 and kind 10 is category 8. There is no upper limit, so the result need
    // not name a real category, which is why it stays an int.
    if (kind < 2)
        return std::nullopt;
    return kind - 2;
}

Scene::Location GetCategoryLocation(ItemCategory category)
{
    switch (category)
    {
    case ItemCategory::Marital:
        return Scene::Location::MaritalScene;
    case ItemCategory::Transport:
        return Scene::Location::TransportScene;
    case ItemCategory::Accommodation:
        return Scene::Location::AccommodationScene;
    case ItemCategory::Education:
        return Scene::Location::EducationScene;
    case ItemCategory::Job:
        return Scene::Location::JobScene;
    case ItemCategory::Health:
        return Scene::Location::HealthScene;
    case ItemCategory::Happiness:
        return Scene::Location::HappinessScene;
    default:
        return Scene::Location::StartScene;
    }
}

} // namespace Velmora::MessageScene
