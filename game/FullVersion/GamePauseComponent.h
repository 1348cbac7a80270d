#pragma once

#include <memory>

#include "framework/Kiln/Component.h"

namespace Velmora::FullVersion
{

class GameLoopExecutor;

// Holds one pause of the executor while its node is in the running scene.
class GamePauseComponent : public QethGames::Kiln::Component<GamePauseComponent>
{
public:
    // Autoreleased; null when allocation fails or the executor is null.
    [[nodiscard]] static GamePauseComponent* Create(std::shared_ptr<GameLoopExecutor> executor);

    bool init() override { return executor_ != nullptr; }
    void onEnter() override;
    void onExit() override;

private:
    explicit GamePauseComponent(std::shared_ptr<GameLoopExecutor> executor);

    std::shared_ptr<GameLoopExecutor> executor_;
    // Only a pause taken is given back, so an exit without an enter takes nobody else's.
    bool holding_ = false;
};

} // namespace Velmora::FullVersion
