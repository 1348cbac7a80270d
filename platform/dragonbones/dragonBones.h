#pragma once

// The DragonBones runtime: data, parsers, armatures, animation, the instance and the factory base.

#include "platform/dragonbones/Animation.h"
#include "platform/dragonbones/Armature.h"
#include "platform/dragonbones/BaseFactory.h"
#include "platform/dragonbones/BaseObject.h"
#include "platform/dragonbones/Data.h"
#include "platform/dragonbones/DataParser.h"
#include "platform/dragonbones/DragonBones.h"
#include "platform/dragonbones/Events.h"
#include "platform/dragonbones/Geometry.h"
