#pragma once

// The skeletal animation runtime: skeleton data and its readers, skeletons, attachments, clipping, atlases
// and the animation state. Main thread only (nothing in it is locked).

#include "platform/spine/Animation.h"
#include "platform/spine/AnimationState.h"
#include "platform/spine/Atlas.h"
#include "platform/spine/Attachments.h"
#include "platform/spine/Containers.h"
#include "platform/spine/Extension.h"
#include "platform/spine/Skeleton.h"
#include "platform/spine/SkeletonBinary.h"
#include "platform/spine/SkeletonClipping.h"
#include "platform/spine/SkeletonData.h"
#include "platform/spine/SkeletonJson.h"
