/*
 * Shows the dialog for the first waiting letter and takes that letter when the dialog hides. The
 * factory registers two handlers on a loader of its own; Create loads the layout through a further
 * loader made for one dialog, and the handlers attach the components that write the reward into
 * the layout. The letter is consumed in the hide callback alone. The factory shares ownership of
 * the mail, while the handlers and the callback hold it weakly, so a dialog that outlives it
 * closes without paying.
 */
#include "game/MailScene/LayerFactory.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Mail/Context.h"
#include "game/Quantities/Coins.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/Text/TextContext.h"

namespace Velmora::MailScene
{

namespace
{
constexpr kiln::Logger logger{"MAIL"};

Coins ToCoins(std::uint64_t reward)
{
    // The cap comes before the cast because Coins takes a signed number: a reward of
    // 9223372036854775808 becomes 9223372036854775807 instead of turning negative.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    return Coins(static_cast<long long>(std::min(reward, kMax)));
}
} // namespace

MailDialogComponent* MailDialogComponent::Create(std::shared_ptr<Mail::Context> mail)
{
    return Kiln::Initialized(new (std::nothrow) MailDialogComponent(std::move(mail)));
}

MailDialogComponent::MailDialogComponent(std::shared_ptr<Mail::Context> mail) : mail_(std::move(mail)) {}

void MailDialogComponent::OnLoad()
{
    // The amount goes through the formatter component that the "CoinsFormatter" handler attaches;
    // without one, or without a letter, the text stays as the layout made it.
    kiln::Node* coins = QethGames::Kiln::FindNode(getOwner(), "CoinsText");
    if (mail_ && !mail_->letters.empty())
        if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(coins))
            formatter->Set(ToCoins(mail_->letters.front().reward));
    // Runs last, so that the layout is computed with the new amount in place.
    QethGames::Kiln::RunLayoutPass(getOwner());
}

LayerFactory::LayerFactory(std::shared_ptr<Mail::Context> mail, std::shared_ptr<TextContext> text,
                           std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                     : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      mail_(std::move(mail)), presenter_(std::move(presenter))
{
    // Passes the member, because the mail parameter was moved from in the initializer list and is
    // empty by now.
    BindNodeLoader(mail_, text, *loader_);
}

void LayerFactory::BindNodeLoader(const std::shared_ptr<Mail::Context>& mail,
                                  const std::shared_ptr<TextContext>& text,
                                  QethGames::KilnStudio::NodeLoader& loader)
{
    loader.RegisterHandler(
        "MailDialogComponent",
        [weak = std::weak_ptr<Mail::Context>(mail)](kiln::Node* node, std::string_view, std::string_view)
        {
            // When the mail is gone the lock gives null, and the component then only runs its
            // layout pass.
            if (auto* component = MailDialogComponent::Create(weak.lock()))
                (void)node->addComponent(component);
        });
    loader.RegisterHandler(
        "CoinsFormatter",
        [coins = text ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>()](
            kiln::Node* node, std::string_view, std::string_view)
        {
            if (auto* formatter = Kiln::FormatterComponent<Coins>::Create(coins))
                (void)node->addComponent(formatter);
        });
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

Scene::PresentableNode* LayerFactory::Create(const std::function<void()>& onClosed) const
{
    // Holds the dialog through the layout load until the node takes it as a component.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    Scene::PresentableNode* node = nullptr;
    if (dialog != nullptr)
        node = Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), kLayout, nullptr);
    // Covers both a dialog that could not be created and a layout that did not load.
    if (node == nullptr)
    {
        logger.warning("the mail dialog {} could not be shown", kLayout);
        if (onClosed)
            onClosed();
        return nullptr;
    }
    // Paid once: the dialog's on-hide runs once per showing, and the letter leaves the list as it pays.
    dialog->SetOnHide(
        [weak = std::weak_ptr<Mail::Context>(mail_), onClosed, paid = std::make_shared<bool>(false)]
        {
            // The flag is shared, so copies of this callback agree on it, and it is set before
            // paying so that a nested hide returns early.
            if (*paid)
                return;
            *paid = true;
            if (const std::shared_ptr<Mail::Context> mail = weak.lock())
                mail->ConsumeFirst();
            // Runs after the letter is taken, so the callback sees the list without it, and runs
            // even when the mail is gone.
            if (onClosed)
                onClosed();
        });
    node->addComponent(dialog.get());
    dialog->Show();
    return node;
}

} // namespace Velmora::MailScene
