#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/FullVersion/Install.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/GarageDialogComponent.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::Kiln
{
class ISpriteAtlas;
} // namespace QethGames::Kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Scene
{
class PresentableNode;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::GarageDialog
{

class IStore;

// The garage icons' atlas: "CollectionIcons.plist", a variant's frame named "<variant>.png".
std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CollectionIconAtlas();

// Opens the garage's three dialogs through the presenter: the car dialog (an upgrade or sale offer), the
// showcase of a car, and the garage notification. Each is the frame "Dialog.ksb" with a panel in its
// "Anchor". Nothing of an open dialog depends on the factory, which may go once Create returns. Its own
// loader binds what the panels name ("StoreComponent", "GarageIcon", "SellFormat") and runs the handler
// of a panel's root, whatever loader it descends from; it teaches the given loader "GarageHardIcon" (an
// icon named by the handler's argument). Main thread only.
class DialogFactory
{
public:
    static constexpr std::string_view kFrame = "Scenes/GarageDialog/Dialog.ksb";
    static constexpr std::string_view kPanel = "Scenes/GarageDialog/DialogPanel.ksb";
    static constexpr std::string_view kShowcasePanel = "Scenes/GarageDialog/AnimatedDialogPanel.ksb";
    static constexpr std::string_view kNotificationPanel = "Scenes/GarageDialog/NotifiDialogPanel.ksb";

    // Throws MissingService without the text context. Without a store the store button shows nothing.
    DialogFactory(SharedContext context, const std::shared_ptr<Velmora::TextContext>& text,
                  std::shared_ptr<IStore> store, std::shared_ptr<Scene::Presenter> presenter,
                  const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The dialog's root (borrowed: the presenter's layer holds it), or null when its frame does not load.
    Scene::PresentableNode* Create(const std::string& carId, DialogType type) const;
    // The showcase of the car.
    Scene::PresentableNode* Create(const std::string& carId) const;
    // The notification; onClose runs once, when it hides.
    Scene::PresentableNode* Create(const std::function<void()>& onClose) const;
    // The loader a dialog of the type over the car loads its frame and panel with, before the dialog
    // itself is bound on it (its close button).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader(const std::string& carId,
                                                                  DialogType type) const;

    // The icon's celebration on the panel's particles and timelines; uses nothing of the factory.
    static void IconAnimation(kiln::Node* panel);

    const SharedContext& GetContext() const { return context_; }

private:
    struct Opened;
    // The frame and panel of a dialog on a loader of its own; the handler of the panel's component is
    // bound first when a type is given.
    Opened Open(std::string_view name, std::string_view panel, const std::string& carId,
                const DialogType* type) const;
    // A child of the factory's loader; with a type, the panel's component, which closes through `close`.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    LoaderFor(const std::string& carId, const DialogType* type, std::function<void()> close) const;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    SharedContext context_;
    FullVersion::Required<Velmora::TextContext> text_;
};

} // namespace Velmora::GarageDialog
