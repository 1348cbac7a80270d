#include "game/Animation/MoneySparkComponent.h"

#include <new>
#include <vector>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ParticleSystem.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora
{

namespace
{

// Every particle system named "Particle" below the node (the node excluded), each before its children.
template <class Each> void ForEachSparkle(kiln::Node* node, Each&& each)
{
    if (node == nullptr)
        return;
    std::vector<kiln::Node*> found;
    for (kiln::Node* candidate : QethGames::Kiln::FindNodes(node, "Particle", found))
        if (auto* system = dynamic_cast<kiln::ParticleSystem*>(candidate))
            each(system);
}

} // namespace

MoneySparkComponent* MoneySparkComponent::Create()
{
    return Kiln::Initialized(new (std::nothrow) MoneySparkComponent());
}

void MoneySparkComponent::OnLoad()
{
    ForEachSparkle(getOwner(), [](kiln::ParticleSystem* system) { system->stopSystem(); });
}

void MoneySparkComponent::Play(float delay)
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // The action lives on the owner, so the owner is there when it runs.
    owner->runAction(kiln::Sequence::create(
        kiln::DelayTime::create(delay),
        kiln::CallFunc::create(
            [owner] { ForEachSparkle(owner, [](kiln::ParticleSystem* system) { system->resetSystem(); }); }),
        nullptr));
}

} // namespace Velmora
