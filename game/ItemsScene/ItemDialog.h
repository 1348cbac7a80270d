#pragma once

#include "framework/Kiln/Component.h"
#include "game/FullVersion/Install.h"
#include "game/Scene/PresentableNode.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::ItemsScene
{

class GameContext;

// The item dialog's panel: resizes its "Expandable" content in step with its own animations.
class ExpandablePanel : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ExpandablePanel* create();

    void OnLoad() override;
    // Grows or shrinks the content from one size to the other over the duration, overshooting a little
    // before it settles, and lays it out at every step.
    void ResizeContent(float duration, const kiln::Vec2& from, const kiln::Vec2& to);

    kiln::Node* GetExpandable() const { return expandable_; }

protected:
    ExpandablePanel() = default;

private:
    // A descendant: the panel's tree owns it.
    kiln::Node* expandable_ = nullptr;
};

// The item dialog's root: its panel grows out of the row it was opened from, which it stands in for
// while open, within the "Constraints" area, and shrinks back into the row when it closes. A row gone
// meanwhile is left alone, and the panel collapses towards the origin.
class PresentableNode : public Scene::PresentableNode, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static PresentableNode* create();

    void Show() override;
    void Hide(std::function<void()> onHidden) override;
    void OnLoad() override;

    // The row the dialog opens from; null for none.
    void SetSource(kiln::Node* source);
    ExpandablePanel* GetPanel() const { return panel_; }

protected:
    PresentableNode() = default;

private:
    // The source row's rectangle in the panel's parent's space; zero without a living source.
    kiln::Rect SourceRect() const;
    kiln::Node* LivingSource() const;

    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> sourceReference_;
    kiln::Node* sourceNode_ = nullptr;
    kiln::Node* constraints_ = nullptr;
    ExpandablePanel* panel_ = nullptr;
};

// Builds, shows and hands back item dialogs of one layout: the id's row handlers, "CloseButton",
// "CancelButton" and "AcceptButton", opened from a row; accepting calls the confirmation once with the id.
class ItemDialogFactory
{
public:
    using RowHook = std::function<void(kiln::Node*, std::string)>;

    ItemDialogFactory(std::shared_ptr<Scene::Presenter> presenter, std::shared_ptr<GameContext> gameContext,
                      std::shared_ptr<const Velmora::Settings::Library> library,
                      std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader, std::string layout,
                      RowHook rowHook);

    // The dialog's root, shown; null (nothing shown) when the layout cannot be loaded, its root is no
    // item dialog root, or its components cannot be made.
    kiln::Node* Create(kiln::Node* source, std::string_view id,
                       const std::function<void(std::string_view)>& onConfirm) const;

    // The loader a dialog of the id loads with, its context and dialog (not shown) kept with it; null
    // where Create shows nothing for want of a presenter or a context.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader(std::string_view id) const;

    const std::string& GetLayout() const { return layout_; }
    // The loader the dialogs' loaders descend from.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_.Get(); }

private:
    struct Opening;
    // The id's context and a dialog for it; empty without a presenter or when either cannot be made.
    Opening Open(std::string_view id) const;

    std::shared_ptr<Scene::Presenter> presenter_;
    FullVersion::Required<GameContext> gameContext_;
    FullVersion::Required<const Velmora::Settings::Library> library_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
    RowHook rowHook_;
    std::string layout_;
};

} // namespace Velmora::ItemsScene
