/*
 * Plays the armatures of one decoded file and then unloads it. The caller must already have
 * decoded the file under the same name, because that name is the key to the manager's record and
 * nothing is loaded here. Each armature is held only for its turn of the loop, so that hold is
 * gone before the file's data is unloaded.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"

namespace velmora::fuzz
{

// Builds every armature the decoded file brought (a few), plays its first movements by name and index
// for a few frames, then unloads the file so that the next input starts from an empty manager.
inline void exerciseDecodedArmatures(const std::string& fileName)
{
    kilnstudio::ArmatureDataManager* manager = kilnstudio::ArmatureDataManager::getInstance();
    std::vector<std::string> names;
    if (const kilnstudio::RelativeData* record = manager->getRelativeData(fileName))
        names = record->armatureNames;
    // The minimum keeps the resize from growing the list with empty names: six names become four,
    // two stay two.
    names.resize(std::min<std::size_t>(names.size(), 4));
    for (const std::string& name : names)
    {
        kiln::RefPtr<kilnstudio::Armature> armature(kilnstudio::Armature::create(name));
        if (!armature)
            continue;
        kilnstudio::ArmatureAnimation* animation = armature->getAnimation();
        std::vector<std::string> movements;
        if (const kilnstudio::AnimationData* data = animation->getAnimationData())
            movements = data->movementNames;
        movements.resize(std::min<std::size_t>(movements.size(), 3));
        for (std::size_t index = 0; index < movements.size(); ++index)
        {
            animation->play(movements[index], -1, 1);
            for (int frame = 0; frame < 3; ++frame)
                armature->update(1.0f / 60.0f);
            animation->playByIndex(static_cast<int>(index), 2, 0);
            animation->gotoAndPause(1);
            // One step as long as thirty of the frames above, taken after the jump and pause.
            armature->update(0.5f);
        }
        // Index 7 lies past the end for an animation with fewer than eight movements.
        animation->playSequenceByIndex({0, 1, 7}, 1, true);
        armature->update(1.0f / 60.0f);
        (void)armature->getBoundingBox();
    }
    manager->unloadArmatureFile(fileName);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace velmora::fuzz
