#pragma once

// The running root scene of a game benchmark on a surface of the given pixels: the view sized as the
// application delegate sizes it (design height 1620, width at least 828, the "3x" art above scale 1), the
// bundle's search paths, the application's services with a stand-in application, and a root node of the
// visible size in a scene. Destroying it destroys the director.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "game/Application/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/TestApplication.h"

namespace velmora::bench
{

class GameStage
{
public:
    GameStage(float width, float height, const std::string& bundle)
    {
        kiln::Director::setExitHandler([](int) {});
        director_ = kiln::Director::getInstance();
        auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
        view->setFrameSize(width, height);
        const float design = std::max(std::round(width / height * 1620.0f), 828.0f);
        view->setDesignResolutionSize(design, 1.0f, static_cast<int>(kiln::ResolutionPolicy::FIXED_WIDTH));
        director_->setGLView(view.get());
        const bool large = width / design > 1.0f;
        if (large)
            director_->setContentScaleFactor(1.5f);
        director_->setProjection(kiln::Director::Projection::_2D);
        kiln::FileUtils::getInstance()->setSearchPaths({bundle, bundle + (large ? "/3x" : "/2x")});

        services_ = std::make_shared<Velmora::ApplicationContext>(
            std::make_shared<Velmora::SettingsContext>(), nullptr);
        services_->application = std::make_shared<Velmora::Testing::TestApplication>();
        services_->text = std::make_shared<Velmora::TextContext>(services_->settings, services_->application);

        scene_ = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        root_ = kiln::Node::create();
        root_->setContentSize(director_->getVisibleSize());
        scene_->addChild(root_);
    }

    ~GameStage()
    {
        scene_ = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        kiln::Director::destroyInstance();
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    const std::shared_ptr<Velmora::ApplicationContext>& Services() const { return services_; }
    kiln::Node* Root() const { return root_; }

    // Makes the scene the director's running one.
    void Run() { director_->runWithScene(scene_.get()); }

    // Runs the scheduler (timelines, actions) by the seconds in one step.
    void Step(float seconds)
    {
        director_->getScheduler()->update(seconds);
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void Draw()
    {
        kiln::Renderer* renderer = director_->getRenderer();
        renderer->beginFrame();
        renderer->clear(kiln::backend::TargetBufferFlags::ALL, kiln::Color4F(0, 0, 0, 1), 1, 0, -10000);
        scene_->render(renderer, kiln::Mat4::IDENTITY, nullptr);
        renderer->render();
        renderer->endFrame();
    }

private:
    kiln::Director* director_ = nullptr;
    std::shared_ptr<Velmora::ApplicationContext> services_;
    kiln::RefPtr<kiln::Scene> scene_;
    kiln::Node* root_ = nullptr;
};

} // namespace velmora::bench
