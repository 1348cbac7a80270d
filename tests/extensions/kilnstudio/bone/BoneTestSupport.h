#pragma once

#include <cstring>
#include <vector>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "extensions/kilnstudio/bone/BoneNode.h"
#include "extensions/kilnstudio/bone/SkeletonNode.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kilnstudio::timeline::testing
{

// Bones and skeletons on the recording device: a frame is one visit into a renderer of its own, whose
// queued commands are handed back (the commands are the nodes' own).
class BoneTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        kiln::test::useRecordingDevice(64, 64);
        attachView(64, 64);
        director->setProjection(kiln::Director::Projection::_2D);
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

    static std::vector<kiln::RenderCommand*> frame(kiln::Node* root)
    {
        kiln::Renderer renderer;
        root->visit(&renderer, kiln::Mat4::IDENTITY, kiln::Node::FLAGS_TRANSFORM_DIRTY);
        std::vector<kiln::RenderCommand*> commands;
        const kiln::RenderQueue* queue = renderer.getRenderQueue(0);
        for (int group = 0; group < kiln::RenderQueue::QUEUE_COUNT; ++group)
        {
            const auto& sub = queue->getSubQueue(static_cast<kiln::RenderQueue::QUEUE_GROUP>(group));
            commands.insert(commands.end(), sub.begin(), sub.end());
        }
        return commands;
    }

    // The vertices a command's device buffer holds.
    static std::vector<BoneNode::MarkerVertex> uploaded(const kiln::CustomCommand& command, std::size_t count)
    {
        auto* buffer = static_cast<kiln::backend::BufferMTL*>(command.getVertexBuffer());
        std::vector<BoneNode::MarkerVertex> vertices(count);
        if (buffer != nullptr && buffer->getSize() >= count * sizeof(BoneNode::MarkerVertex))
            std::memcpy(vertices.data(), buffer->getMTLBuffer()->contents(),
                        count * sizeof(BoneNode::MarkerVertex));
        return vertices;
    }

    static std::vector<std::uint16_t> indices(const kiln::CustomCommand& command)
    {
        auto* buffer = static_cast<kiln::backend::BufferMTL*>(command.getIndexBuffer());
        std::vector<std::uint16_t> out(buffer != nullptr ? buffer->getSize() / 2 : 0);
        if (!out.empty())
            std::memcpy(out.data(), buffer->getMTLBuffer()->contents(), out.size() * 2);
        return out;
    }

    static BoneNode* bone(const char* name)
    {
        BoneNode* b = BoneNode::create();
        b->setName(name);
        return b;
    }
};

} // namespace kilnstudio::timeline::testing
