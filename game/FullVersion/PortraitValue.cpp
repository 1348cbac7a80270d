/*
 * Keeps a ready-made portrait of the current character and refreshes it when one of its sources
 * changes. The handlers all end in Recompute, which rebuilds the whole value and then notifies the
 * listeners.
 */
#include "game/FullVersion/PortraitValue.h"

namespace Velmora::FullVersion
{

// Members are initialised in the header's declaration order, so the sources must be declared
// before value_, whose Compute call already reads them. Inventory, life time, welfare and
// character must not be null.
PortraitValue::PortraitValue(std::shared_ptr<CharacterInfo> character,
                             std::shared_ptr<Game::IInventory> inventory,
                             std::shared_ptr<Game::LifeTime> lifeTime,
                             std::shared_ptr<Game::IWelfare> welfare,
                             std::shared_ptr<Game::IFindings> findings)
    : inventory_(std::move(inventory)), lifeTime_(std::move(lifeTime)), welfare_(std::move(welfare)),
      character_(std::move(character)), findings_(std::move(findings)), value_(Compute()),
      inventoryRegistration_(inventory_, this), lifeRegistration_(lifeTime_, this),
      welfareRegistration_(welfare_, this), characterRegistration_(character_, this),
      findingsRegistration_(findings_, this)
{
}

void PortraitValue::OnChanged(const Game::IInventory&, InventoryCategory category)
{
    // Other inventory categories do not appear in the portrait.
    if (category == InventoryCategory::Clothes)
        Recompute();
}

void PortraitValue::OnHappinessChanged(const Game::IWelfare&, bool)
{
    Recompute();
}

void PortraitValue::OnAgeChanged(const Game::LifeTime&)
{
    Recompute();
}

void PortraitValue::OnLifeChanged(const Game::LifeTime&)
{
    Recompute();
}

void PortraitValue::OnValueChanged()
{
    Recompute();
}

Portrait PortraitValue::Compute() const
{
    Portrait portrait;
    // Without clothes the field keeps its default.
    if (const Game::InventoryItem* clothes = inventory_->Find(InventoryCategory::Clothes))
        portrait.clothes = Portrait::Clothes{clothes->id, character_->GetClothesVariant()};
    portrait.model = character_->GetModel();
    portrait.happiness = welfare_->Get(Parameter::Type::Happiness).value;
    portrait.age = lifeTime_->GetAge();
    return portrait;
}

void PortraitValue::Recompute()
{
    // Stored before Notify, so listeners read the new portrait. They are notified even when it
    // equals the old one.
    value_ = Compute();
    Notify();
}

} // namespace Velmora::FullVersion
