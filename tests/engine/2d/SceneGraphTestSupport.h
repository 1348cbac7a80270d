#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/AnimationCache.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "engine/startup/Startup.h"

namespace kiln::testing
{

// A fresh director for each test (nodes take its services), started through the engine's start-up; the
// caches and the director are torn down afterwards, the autorelease pool drained first so that nothing
// outlives its services.
class SceneGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _startup = Startup::start({.view = {.kind = ViewKind::none}});
        ASSERT_NE(_startup, nullptr) << "the engine did not start";
        director = _startup->director();
    }

    void TearDown() override { _startup.reset(); }

    static void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A headless view of the size (points = pixels), which gives the director its window size: the
    // engine's own, or one of the caller's.
    void attachView(float width, float height, RefPtr<GLView> view = nullptr)
    {
        ASSERT_TRUE(_startup->attachView(
            {.kind = ViewKind::plain, .width = width, .height = height, .plainView = std::move(view)}));
    }
    Startup* startup() const { return _startup.get(); }

    Director* director = nullptr;

private:
    std::unique_ptr<Startup> _startup;
};

// A node that records its life-cycle calls and draws into a shared log.
class LoggingNode : public Node
{
public:
    static LoggingNode* create(std::vector<std::string>* log, const std::string& name)
    {
        auto* node = new LoggingNode(log);
        node->setName(name);
        node->autorelease();
        return node;
    }

    void onEnter() override
    {
        record("enter");
        Node::onEnter();
    }
    void onExit() override
    {
        record("exit");
        Node::onExit();
    }
    void onEnterTransitionFinished() override
    {
        record("entered");
        Node::onEnterTransitionFinished();
    }
    void onExitTransitionStarted() override
    {
        record("exiting");
        Node::onExitTransitionStarted();
    }
    void cleanup() override
    {
        record("cleanup");
        Node::cleanup();
    }
    void draw(Renderer*, const Mat4&, std::uint32_t) override { record("draw"); }
    void update(float delta) override
    {
        record("update");
        Node::update(delta);
    }

private:
    explicit LoggingNode(std::vector<std::string>* log) : _log(log) {}
    void record(const char* what) { _log->push_back(getName() + "." + what); }

    std::vector<std::string>* _log;
};

} // namespace kiln::testing
