#pragma once

#include <vector>

namespace kiln
{

class PUParticle3D;
class PUParticleSystem3D;

// Hears of every particle a technique emits or loses. A technique lists its listeners without owning
// them; the registration is kept on both sides, so whichever of the two goes first leaves the other
// without a dangling entry. Main thread only.
class PUListener
{
public:
    PUListener() = default;
    PUListener(const PUListener&) = delete;
    PUListener& operator=(const PUListener&) = delete;
    // Leaves every technique it is registered with.
    virtual ~PUListener();

    virtual void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
    virtual void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) = 0;
    // The technique dropped this listener (removeListener or its destruction); pointers to it must go.
    virtual void listenerRemoved(PUParticleSystem3D*) {}

private:
    friend class PUParticleSystem3D;
    std::vector<PUParticleSystem3D*> _registrations;
};

} // namespace kiln
