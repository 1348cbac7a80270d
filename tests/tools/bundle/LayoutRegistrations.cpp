/*
 * Maps a layout's bundle path to a function that prepares a node loader for it. RegistrationFor
 * walks the table in order and hands back the first row that matches; the caller then runs that
 * row's setUp on its own loader. For the items screens, setUp builds a small set of services,
 * binds the loader to them and registers the node factories. The services come back as an opaque
 * pointer, to be held while layouts load.
 */
#include "tests/tools/bundle/LayoutRegistrations.h"

#include <fnmatch.h>

#include "game/Application/ApplicationContext.h"
#include "game/ItemsScene/ItemDialog.h"
#include "game/ItemsScene/JobPages.h"
#include "game/ItemsScene/ListSources.h"
#include "game/Kiln/List.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/TestApplication.h"

namespace Velmora::Bundle::testing
{

namespace
{

// The services the scene context's vocabulary reads: the content tables, the device and the texts.
std::shared_ptr<ApplicationContext> Services()
{
    // The text context is built from the settings and the application, so the application must be
    // assigned first.
    auto services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
    services->application = std::make_shared<Testing::TestApplication>();
    services->text = std::make_shared<TextContext>(services->settings, services->application);
    return services;
}

// The loader as a shared one that the check keeps owning.
std::shared_ptr<QethGames::KilnStudio::NodeLoader> Borrowed(QethGames::KilnStudio::NodeLoader& loader)
{
    // The aliasing constructor over an empty pointer gives a non-null pointer with no control
    // block: it never deletes the loader, nor keeps it alive, so no copy may be used after the
    // caller's loader is gone.
    return std::shared_ptr<QethGames::KilnStudio::NodeLoader>(std::shared_ptr<void>(), &loader);
}

// The items screens' layouts, with the node classes their factories make: the lists and pages over no
// rows, the dialog's presentable node and growing panel, and the job page tabs.
std::shared_ptr<void> ItemsLoader(QethGames::KilnStudio::NodeLoader& loader)
{
    struct Make
    {
        // Gives a lambda the Create() member through which the factories are called.
        std::function<kiln::Node*()> make;
        kiln::Node* Create() const { return make(); }
    };
    using QethGames::KilnStudio::Context;
    std::shared_ptr<ApplicationContext> services = Services();
    (void)SceneContext::BindNodeLoader(services, Borrowed(loader));
    // The List lambda captures this pointer by value, so the source outlives this function's
    // local.
    auto rows = std::make_shared<ItemsScene::ListItemsSource>(
        [](std::string_view, int, float) -> kiln::ui::Widget* { return nullptr; }, nullptr);
    loader.RegisterFactory("List", Context::NodeFactory(Make{[rows] { return Kiln::List::Create(rows); }}));
    loader.RegisterFactory(
        "PageView",
        Context::NodeFactory(Make{[]
                                  {
                                      return ItemsScene::InitializedPageView(
                                          [](int, const kiln::Vec2&) -> kiln::Node* { return nullptr; }, 0);
                                  }}));
    loader.RegisterFactory("PresentableNode",
                           Context::NodeFactory(Make{[] { return ItemsScene::PresentableNode::create(); }}));
    loader.RegisterFactory("ExpandablePanel",
                           Context::NodeFactory(Make{[] { return ItemsScene::ExpandablePanel::create(); }}));
    loader.RegisterFactory("JobSelectableButton", Context::NodeFactory(Make{[] {
                               return ItemsScene::JobSelectableButton::create();
                           }}));
    return services;
}

} // namespace

const std::vector<LayoutRegistration>& LayoutRegistrations()
{
    // Built once, on the first call, and constant afterwards, so pointers to its rows stay valid
    // between calls.
    static const std::vector<LayoutRegistration> registrations = {
        {"Scenes/ItemsScene/*.ksb", ItemsLoader},
    };
    return registrations;
}

const LayoutRegistration* RegistrationFor(const std::string& layoutPath)
{
    for (const LayoutRegistration& registration : LayoutRegistrations())
        if (::fnmatch(registration.pattern.c_str(), layoutPath.c_str(), 0) == 0)
            return &registration;
    return nullptr;
}

} // namespace Velmora::Bundle::testing
