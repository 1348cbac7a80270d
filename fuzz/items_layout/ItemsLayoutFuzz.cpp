// Feeds arbitrary bytes to an items row's loader as a ".ksb" layout: the readers, the row handlers (over a
// stand-in model, for a food id), the dialog's and the requirement lines' bindings and the items screen's
// node classes, with whatever arguments the document's handler strings give, the load pass, a change of
// the row's state and price, and a frame. A document either builds a tree or gives null; nothing may crash.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "fuzz/support/HeadlessDirector.h"
#include "fuzz/support/LayoutServices.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/ItemDialog.h"
#include "game/ItemsScene/ItemsLayerFactory.h"
#include "game/ItemsScene/JobPages.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"

namespace
{

struct Make
{
    std::function<kiln::Node*()> make;
    kiln::Node* Create() const { return make(); }
};

struct ItemsLoader
{
    ItemsLoader() : layout("items-layout"), loader(layout.loader)
    {
        screen = std::make_shared<Velmora::ItemsScene::ApplicationContext>(layout.services);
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
    }

    velmora::fuzz::LayoutServices layout;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<Velmora::ItemsScene::ApplicationContext> screen;
    std::shared_ptr<Velmora::Testing::FakeGameContext> game;
    std::shared_ptr<Velmora::ItemsScene::Cache> cache = std::make_shared<Velmora::ItemsScene::Cache>();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::startHeadlessDirector();
    kiln::ScopedLogCapture quiet;
    static ItemsLoader items;
    items.layout.Write(data, size);
    {
        // A row's own loader and context, as the row factory makes them.
        auto rowLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*items.loader);
        const kiln::RefPtr<Velmora::ItemsScene::ItemContext> context(
            Velmora::ItemsScene::ItemContext::Create(items.game, "Food3", 2, nullptr, {}));
        Velmora::ItemsScene::ItemContext::BindNodeLoader(context.get(), rowLoader);
        kiln::RefPtr<kiln::Node> root(rowLoader->Create(items.layout.path));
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
    items.layout.Remove();
    return 0;
}
