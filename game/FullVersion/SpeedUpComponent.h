#pragma once

#include <memory>

#include "framework/Kiln/Component.h"

namespace Velmora::FullVersion
{

class GameLoopExecutor;

// Turns its button into the development speed-up switch: a click toggles between the normal and the fast
// day length. The mode is one flag for the whole run of the program, so it carries over to the next game.
class SpeedUpComponent : public QethGames::Kiln::Component<SpeedUpComponent>
{
public:
    // Autoreleased; null when allocation fails or the executor is null.
    [[nodiscard]] static SpeedUpComponent* Create(std::shared_ptr<GameLoopExecutor> executor);

    static bool IsSpeedUp();

    bool init() override { return executor_ != nullptr; }
    // On an owner that is not a widget nothing is installed and the mode is applied all the same.
    void onAdd() override;

private:
    explicit SpeedUpComponent(std::shared_ptr<GameLoopExecutor> executor);
    void Apply();

    std::shared_ptr<GameLoopExecutor> executor_;
};

} // namespace Velmora::FullVersion
