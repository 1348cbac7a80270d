#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/BadgeComponent.h"
#include "game/Quantities/ItemCategory.h"
#include "game/WishesSystem/Wishes.h"

#include <memory>

namespace Velmora::FullVersion
{

// Shows its node while the character has an open wish of its category's kind.
class WishBadge : public BadgeComponent<WishBadge>, public QethGames::Utils::IValueHandler
{
public:
    // Autoreleased; null when allocation fails, there are no wishes or the category is Garage.
    [[nodiscard]] static WishBadge* Create(std::shared_ptr<WishesSystem::Context> wishes,
                                           ItemCategory category);

    bool init() override;
    bool IsShown() const;
    void OnValueChanged() override { Evaluate(); }

private:
    WishBadge(std::shared_ptr<WishesSystem::Context> wishes, ItemCategory category);

    std::shared_ptr<WishesSystem::Context> wishes_;
    int category_;
    HandlerRegistration<WishesSystem::UpdateDispatcher, QethGames::Utils::IValueHandler> registration_;
};

} // namespace Velmora::FullVersion
