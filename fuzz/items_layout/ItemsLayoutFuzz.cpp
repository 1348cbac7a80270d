// Feeds arbitrary bytes to an items row's loader as a ".ksb" layout: the readers, the row handlers (over a
// stand-in model, for a food id), the dialog's and the requirement lines' bindings and the items screen's
// node classes, with whatever arguments the document's handler strings give, the load pass, a change of
// the row's state and price, and a frame. A document either builds a tree or gives null; nothing may crash.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "fuzz/support/HeadlessDirector.h"
#include "game/Application/ApplicationContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/ItemDialog.h"
#include "game/ItemsScene/ItemsLayerFactory.h"
#include "game/ItemsScene/JobPages.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"
#include "tests/game/TestApplication.h"

namespace
{

struct Make
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};

struct ItemsLoader
{
    ItemsLoader()
    {
        services = std::make_shared<Velmora::ApplicationContext>(std::make_shared<Velmora::SettingsContext>(),
                                                                 nullptr);
        services->application = std::make_shared<Velmora::Testing::TestApplication>();
        services->text = std::make_shared<Velmora::TextContext>(services->settings, services->application);
        loader = Velmora::TextContext::BindNodeLoader(services->text,
                                                      std::make_shared<QethGames::KilnStudio::NodeLoader>());
        screen = std::make_shared<Velmora::ItemsScene::ApplicationContext>(services);
        game = std::make_shared<Velmora::Testing::FakeGameContext>(screen);
        using QethGames::KilnStudio::Context;
        loader->RegisterFactory("PresentableNode", Context::NodeFactory(Make{[] {
                                    return Velmora::ItemsScene::PresentableNode::create();
                                }}));
        loader->RegisterFactory("ExpandablePanel", Context::NodeFactory(Make{[] {
                                    return Velmora::ItemsScene::ExpandablePanel::create();
                                }}));
        loader->RegisterFactory("JobSelectableButton", Context::NodeFactory(Make{[] {
                                    return Velmora::ItemsScene::JobSelectableButton::create();
                                }}));
        Velmora::ItemsScene::ItemsLayerFactory::BindRequirementPanel(game, loader, cache);
        path = (std::filesystem::temp_directory_path() /
                ("velmora-items-layout-" + std::to_string(getpid()) + ".ksb"))
                   .string();
    }

    std::shared_ptr<Velmora::ApplicationContext> services;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<Velmora::ItemsScene::ApplicationContext> screen;
    std::shared_ptr<Velmora::Testing::FakeGameContext> game;
    std::shared_ptr<Velmora::ItemsScene::Cache> cache = std::make_shared<Velmora::ItemsScene::Cache>();
    std::string path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    static ItemsLoader items;
    {
        std::ofstream out(items.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        // A row's own loader and context, as the row factory makes them.
        auto rowLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*items.loader);
        const kiln::RefPtr<Velmora::ItemsScene::ItemContext> context(
            Velmora::ItemsScene::ItemContext::Create(items.game, "Food3", 2, nullptr, {}));
        Velmora::ItemsScene::ItemContext::BindNodeLoader(context.get(), rowLoader);
        kiln::RefPtr<kiln::Node> root(rowLoader->Create(items.path));
        if (root != nullptr)
        {
            (void)root->addComponent(context.get());
            // The context asked the model for the id's values: they are there to change.
            auto& state = items.game->states["Food3"];
            auto& price = items.game->prices["Food3"];
            if (state && price)
            {
                Velmora::Testing::SetAndNotify(state, Velmora::ItemsScene::State::Active);
                Velmora::Testing::SetAndNotify(price, Velmora::Pricing{});
            }
            velmora::fuzz::drawFrame(*root);
            if (state)
                Velmora::Testing::SetAndNotify(state, Velmora::ItemsScene::State::Locked);
        }
    }
    velmora::fuzz::finishInput();
    std::error_code error;
    std::filesystem::remove(items.path, error);
    return 0;
}
