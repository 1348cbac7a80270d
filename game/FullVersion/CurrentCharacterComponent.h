#pragma once

#include <memory>

#include "framework/Kiln/Component.h"

namespace Velmora::FullVersion
{

class PortraitValue;

// Hands the play-through's portrait to the portrait drawer on the same node once the layout has loaded
// (attached after the drawer, so the drawer has found its sprites). It does not follow later changes.
class CurrentCharacterComponent : public QethGames::Kiln::Component<CurrentCharacterComponent>,
                                  public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails or the portrait value is null.
    [[nodiscard]] static CurrentCharacterComponent* Create(std::shared_ptr<PortraitValue> portrait);

    bool init() override { return portrait_ != nullptr; }
    void OnLoad() override;
    // Shows the current portrait with another happiness; the portrait value stays as it is.
    void SetHappiness(double happiness);

private:
    explicit CurrentCharacterComponent(std::shared_ptr<PortraitValue> portrait);

    std::shared_ptr<PortraitValue> portrait_;
};

} // namespace Velmora::FullVersion
