// Feeds arbitrary bytes to the main screen's loader as a ".ksb" layout: the readers, every factory and
// handler of the main screen's vocabulary (over a stand-in context) with whatever arguments the document's
// handler strings give, the load pass and a frame. A document either builds a tree or gives null; nothing
// may crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "fuzz/support/HeadlessDirector.h"
#include "fuzz/support/LayoutServices.h"
#include "game/Animation/AnimationContext.h"
#include "game/MainScene/Context.h"
#include "tests/game/MainScene/FakeContext.h"

namespace
{

struct MainLoader
{
    MainLoader() : layout("main-layout"), services(layout.services), loader(layout.loader)
    {
        context = std::make_shared<Velmora::MainScene::Testing::FakeContext>(services);
        context->challenge = std::make_shared<Velmora::DailyChallenge::Context>();
        money = Velmora::AnimationContext::Create(nullptr, nullptr);
        (void)Velmora::MainScene::Context::BindNodeLoader(context, money, loader);
    }

    velmora::fuzz::LayoutServices layout;
    std::shared_ptr<Velmora::ApplicationContext> services;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<Velmora::MainScene::Testing::FakeContext> context;
    std::shared_ptr<Velmora::AnimationContext> money;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    static MainLoader main;
    main.layout.Write(data, size);
    {
        kiln::RefPtr<kiln::Node> root(main.loader->Create(main.layout.path));
        if (root != nullptr)
        {
            // A change of every value after the load: the bound nodes refresh.
            Velmora::MainScene::Testing::Change(main.context->health, Velmora::HealthPoints(35.0));
            Velmora::MainScene::Testing::Change(main.context->profit, Velmora::Coins(-5));
            Velmora::MainScene::Testing::Change(main.context->premiums[2], true);
            Velmora::MainScene::Testing::Change(main.context->inventory[2], std::string("Food3"));
            velmora::fuzz::drawFrame(*root);
            Velmora::MainScene::Testing::Change(main.context->premiums[2], false);
            Velmora::MainScene::Testing::Change(main.context->inventory[2], std::string());
        }
    }
    velmora::fuzz::finishInput();
    main.layout.Remove();
    return 0;
}
