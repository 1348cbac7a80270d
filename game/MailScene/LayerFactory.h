#pragma once

// The mail dialog: the coins of the first waiting letter, paid when the player closes it. Main thread
// only.

#include <functional>
#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class TextContext;
}
namespace Velmora::Mail
{
class Context;
}
namespace Velmora::Scene
{
class DialogComponent;
class PresentableNode;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::MailScene
{

// Writes the first letter's reward into "CoinsText" when the layout has loaded.
class MailDialogComponent : public QethGames::Kiln::Component<MailDialogComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static MailDialogComponent* Create(std::shared_ptr<Mail::Context> mail);
    void OnLoad() override;

private:
    explicit MailDialogComponent(std::shared_ptr<Mail::Context> mail);
    std::shared_ptr<Mail::Context> mail_;
};

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/MailScene/Layer.ksb";
    static constexpr std::string_view kDialogName = "MailDialog";

    // Registers "MailDialogComponent" and "CoinsFormatter" on a child of the loader.
    LayerFactory(std::shared_ptr<Mail::Context> mail, std::shared_ptr<TextContext> text,
                 std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // "MailDialogComponent" over the mail, held weakly, and "CoinsFormatter" with the texts' coins.
    static void BindNodeLoader(const std::shared_ptr<Mail::Context>& mail,
                               const std::shared_ptr<TextContext>& text,
                               QethGames::KilnStudio::NodeLoader& loader);

    // The loader each dialog opens with: a child of the factory's, with the dialog's "CloseButton" (for a
    // dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;
    // Shows the dialog; closing it takes the first letter (its coins paid) and then runs the callback.
    // Null when the layout cannot be loaded: nothing is paid and the callback runs at once.
    Scene::PresentableNode* Create(const std::function<void()>& onClosed) const;
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Mail::Context> mail_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

} // namespace Velmora::MailScene
