#pragma once

#include "framework/Kiln/Component.h"

namespace Velmora
{

// The balance counter's sparkles: the particle systems named "Particle" below its node, stopped once the
// layout has loaded and restarted on request.
class MoneySparkComponent : public QethGames::Kiln::Component<MoneySparkComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static MoneySparkComponent* Create();

    void OnLoad() override;
    // Restarts the sparkles after the delay, those below the node at that moment.
    void Play(float delay);

private:
    MoneySparkComponent() = default;
};

} // namespace Velmora
