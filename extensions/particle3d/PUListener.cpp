#include "extensions/particle3d/PUListener.h"

#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

PUListener::~PUListener()
{
    // Copied: leaving a technique edits the list.
    const std::vector<PUParticleSystem3D*> registrations = _registrations;
    for (PUParticleSystem3D* system : registrations)
        system->removeListener(this);
}

} // namespace kiln
