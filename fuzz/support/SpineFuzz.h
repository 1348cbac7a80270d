/*
 * Supplies the atlas that a skeleton reader resolves attachments against, and a routine that runs
 * the skeleton it read through posing and clipping. The atlas is built on the first call and kept
 * for the process, so a loader may hold its address. The routine draws the setup pose, then the
 * animations step by step, then the skins, sharing one skeleton, one clipper and one vertex
 * buffer. No geometry is compared: a run passes when the calls complete.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/spine/spine.h"

namespace velmora::fuzz
{

// The atlas of the Spine fixture skeleton, without textures: its region names let attachments of a
// fuzzed skeleton resolve.
inline spine::Atlas& fixtureAtlas()
{
    // The regions lie side by side: the last starts at 56 and is 8 wide, so it ends exactly at the
    // page width of 64.
    static constexpr std::string_view text = "spinner.png\n"
                                             "size: 64, 16\n"
                                             "filter: Linear, Linear\n"
                                             "repeat: none\n"
                                             "body\n  bounds: 0, 0, 16, 16\n"
                                             "glow\n  bounds: 16, 0, 16, 16\n"
                                             "cape\n  bounds: 32, 0, 16, 16\n"
                                             "gem\n  bounds: 48, 0, 8, 8\n"
                                             "gold\n  bounds: 56, 0, 8, 8\n  offsets: 0, 0, 8, 8\n";
    static spine::Atlas atlas(text.data(), static_cast<int>(text.size()), spine::String(""), nullptr, false);
    return atlas;
}

// Poses the skeleton as the renderer would, through each animation (a few) at a few times and each skin:
// world vertices of every region and mesh, and mesh triangles clipped by the clipping attachments.
inline void exerciseSkeletonData(spine::SkeletonData& data)
{
    spine::Skeleton skeleton(&data);
    spine::AnimationStateData stateData(&data);
    spine::AnimationState state(&stateData);
    spine::SkeletonClipping clipper;
    std::vector<float> world;

    auto draw = [&]
    {
        // Vertices are computed from the bones' world transforms, so these must be brought up to
        // date first.
        skeleton.updateWorldTransform();
        for (spine::Slot* slot : skeleton.getDrawOrder())
        {
            spine::Attachment* attachment = slot->getAttachment();
            // A slot without an attachment fails all three casts, since casting null gives null,
            // and goes straight to the end-of-slot call.
            if (auto* clip = dynamic_cast<spine::ClippingAttachment*>(attachment))
                (void)clipper.clipStart(*slot, clip);
            else if (auto* region = dynamic_cast<spine::RegionAttachment*>(attachment))
            {
                // Four corners with an x and a y each.
                world.resize(8);
                region->computeWorldVertices(*slot, world.data(), 0);
            }
            else if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(attachment))
            {
                // The length counts floats, not vertices: a mesh of 4 vertices needs 8. The buffer
                // is resized before its address is taken, as growing may move it.
                world.resize(mesh->getWorldVerticesLength());
                mesh->computeWorldVertices(*slot, 0, world.size(), world.data(), 0);
                if (clipper.isClipping())
                    clipper.clipTriangles(world.data(), mesh->getTriangles().buffer(),
                                          mesh->getTriangles().size(), mesh->getUVs().buffer(), 2);
            }
            // Runs for every slot, because a clip ends at the slot its attachment names, whatever
            // that slot holds.
            clipper.clipEnd(*slot);
        }
        // Ends a clip whose end slot did not follow in the draw order, so that it cannot leak into
        // the next pass.
        clipper.clipEnd();
    };

    draw();
    std::size_t animations = 0;
    for (const auto& animation : data.getAnimations())
    {
        if (++animations > 4)
            break;
        state.setAnimation(0, animation.get(), true);
        // The steps add up: the track is drawn at 0, 0.1, 0.55 and 1.55 seconds.
        for (float step : {0.0f, 0.1f, 0.45f, 1.0f})
        {
            // Advancing the time changes no bone; applying the state writes the pose that the draw
            // then reads.
            state.update(step);
            (void)state.apply(skeleton);
            draw();
        }
    }
    std::size_t skins = 0;
    for (const auto& skin : data.getSkins())
    {
        if (++skins > 4)
            break;
        skeleton.setSkin(skin.get());
        // Looks the slots' setup attachments up again, now through the skin just set.
        skeleton.setSlotsToSetupPose();
        draw();
    }
}

} // namespace velmora::fuzz
