/*
 * Opens an item dialog out of the list row it came from and folds it back into that row on
 * closing. ItemDialogFactory::Open gathers a loader, an ItemContext and a dialog component for one
 * id; Create then loads the layout, attaches both components to the root, sets the source row and
 * shows the dialog. PresentableNode measures the row in the panel's parent's space and moves the
 * panel between that place and the middle of the area, while ExpandablePanel resizes the content
 * over the same duration. The row stays hidden while the dialog stands in for it.
 */
#include "game/ItemsScene/ItemDialog.h"

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/Settings/Library.h"

#include <algorithm>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

kiln::Vec2 SizeOf(const kiln::Rect& rect)
{
    return kiln::Vec2(rect.size.width, rect.size.height);
}

// A zero rectangle gives (0, 0), so a panel without a living row starts from and returns to its
// parent's origin.
kiln::Vec2 CentreOf(const kiln::Rect& rect)
{
    return kiln::Vec2(rect.origin.x + rect.size.width / 2.0f, rect.origin.y + rect.size.height / 2.0f);
}

} // namespace

ExpandablePanel* ExpandablePanel::create()
{
    return Kiln::Initialized(new (std::nothrow) ExpandablePanel());
}

void ExpandablePanel::OnLoad()
{
    expandable_ = QethGames::Kiln::FindNode(this, "Expandable");
}

void ExpandablePanel::ResizeContent(float duration, const kiln::Vec2& from, const kiln::Vec2& to)
{
    // A layout without an "Expandable" node still opens and closes; only the resizing is left out.
    if (expandable_ == nullptr)
        return;
    kiln::Node* target = expandable_;
    kiln::ActionFloat* step =
        kiln::ActionFloat::create(duration, 0.0f, 1.0f,
                                  [target, from, to](float t)
                                  {
                                      // The easing carries t past 1 before it settles, and the
                                      // blend follows it: from width 100 to 300, t = 1.1 gives -10
                                      // + 330 = 320, then it comes back to 300.
                                      const kiln::Vec2 size = from * (1.0f - t) + to * t;
                                      target->setContentSize(kiln::Size(size.x, size.y));
                                      QethGames::Kiln::RunLayoutPass(target);
                                  });
    if (step != nullptr)
        target->runAction(kiln::EaseBackOut::create(step));
}

PresentableNode* PresentableNode::create()
{
    return Kiln::Initialized(new (std::nothrow) PresentableNode());
}

void PresentableNode::OnLoad()
{
    // The cast gives null both for a missing node and for a "Panel" of another type, and the other
    // methods check for that before they use the panel.
    panel_ = dynamic_cast<ExpandablePanel*>(QethGames::Kiln::FindNode(this, "Panel"));
    constraints_ = QethGames::Kiln::FindNode(this, "Constraints");
}

void PresentableNode::SetSource(kiln::Node* source)
{
    sourceNode_ = source;
    // The plain pointer cannot tell that the row has been destroyed, so a weak reference is kept
    // beside it and LivingSource asks that first.
    sourceReference_ = source != nullptr ? QethGames::Kiln::GetWeakReference(source) : nullptr;
}

kiln::Node* PresentableNode::LivingSource() const
{
    return sourceNode_ != nullptr && !sourceReference_.expired() ? sourceNode_ : nullptr;
}

kiln::Rect PresentableNode::SourceRect() const
{
    kiln::Node* source = LivingSource();
    if (source == nullptr || panel_ == nullptr || panel_->getParent() == nullptr)
        return kiln::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    return QethGames::Kiln::GetBoundsIn(source, panel_->getParent());
}

void PresentableNode::Show()
{
    // Played before the panel is checked, so a layout without one still gets its opening
    // animation.
    QethGames::Kiln::PlayAnimation(this, "Open", false);
    if (panel_ == nullptr || panel_->getParent() == nullptr)
        return;
    kiln::Node* parent = panel_->getParent();
    const float height = panel_->getContentSize().height;
    const kiln::Size area = parent->getContentSize();
    const kiln::Rect source = SourceRect();
    const kiln::Rect constraints = constraints_ != nullptr
                                       ? QethGames::Kiln::GetBoundsInAncestor(constraints_, parent)
                                       : kiln::Rect(0.0f, 0.0f, area.width, area.height);
    // The length of "Expand" also times the resize and the move, so all three end together.
    const float duration = QethGames::Kiln::GetAnimationDuration(panel_, "Expand");
    panel_->ResizeContent(duration, SizeOf(source),
                          kiln::Vec2(panel_->getContentSize().width, panel_->getContentSize().height));
    QethGames::Kiln::PlayAnimation(panel_, "Expand", false);
    const kiln::Vec2 centre = CentreOf(source);
    // The panel starts centred on the row, and the move below takes it to the horizontal middle
    // and the clamped height.
    panel_->setPosition(centre.x, centre.y);
    // Both bounds are drawn to the area's middle, so lower never exceeds upper, as std::clamp
    // requires. With an area 1000 high, constraints from 100 to 900 and a panel of 300, the range
    // is 250 to 750 and a row centred at 900 opens the panel at 750. A panel of 1000 would give
    // 600 and 400; the min and max turn both into 500 and centre it.
    const float lower = std::min(constraints.getMinY() + height / 2.0f, area.height / 2.0f);
    const float upper = std::max(constraints.getMaxY() - height / 2.0f, area.height / 2.0f);
    const float y = std::clamp(centre.y, lower, upper);
    if (kiln::MoveTo* move = kiln::MoveTo::create(duration, kiln::Vec2(area.width / 2.0f, y)))
        panel_->runAction(kiln::EaseBackOut::create(move));
    panel_->setVisible(true);
    // Hidden only now that the panel is visible in its place; the callback in Hide shows it again.
    if (kiln::Node* row = LivingSource())
        row->setVisible(false);
}

void PresentableNode::Hide(std::function<void()> onHidden)
{
    Scene::PlayThen(this, "Close",
                    [this, onHidden = std::move(onHidden)]
                    {
                        // Deferred to the scheduler, so the row is visible again and this callback
                        // has finished with the node before onHidden runs.
                        if (onHidden)
                            scheduleOnce([onHidden](float) { onHidden(); }, 0.0f, "Close");
                        // Looked up when the callback runs, because the row may have been
                        // destroyed while the dialog was open or closing.
                        if (kiln::Node* row = LivingSource())
                            row->setVisible(true);
                    });
    if (panel_ == nullptr)
        return;
    // Measured anew rather than remembered from Show, so the panel returns to where the row is
    // now, for instance after its list has scrolled.
    const kiln::Rect source = SourceRect();
    const float duration = QethGames::Kiln::GetAnimationDuration(panel_, "Collapse");
    panel_->ResizeContent(duration,
                          kiln::Vec2(panel_->getContentSize().width, panel_->getContentSize().height),
                          SizeOf(source));
    QethGames::Kiln::PlayAnimation(panel_, "Collapse", false);
    kiln::Node* panel = panel_;
    kiln::MoveTo* move = kiln::MoveTo::create(duration, CentreOf(source));
    // The panel hides itself as the last step of its own move, separately from the "Close"
    // callback that brings the row back.
    if (move != nullptr)
        panel_->runAction(
            kiln::Sequence::create(kiln::EaseBackOut::create(move),
                                   kiln::CallFunc::create([panel] { panel->setVisible(false); }), nullptr));
}

// The presenter is held as a plain pointer, unlike the three Required services, because it may be
// null; Open checks it on every call.
ItemDialogFactory::ItemDialogFactory(std::shared_ptr<Scene::Presenter> presenter,
                                     std::shared_ptr<GameContext> gameContext,
                                     std::shared_ptr<const Velmora::Settings::Library> library,
                                     std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                                     std::string layout, RowHook rowHook)
    : presenter_(std::move(presenter)), gameContext_(std::move(gameContext), "ItemsScene", "game context"),
      library_(std::move(library), "ItemsScene", "library"),
      loader_(std::move(loader), "ItemsScene", "loader"), rowHook_(std::move(rowHook)),
      layout_(std::move(layout))
{
}

// Holds a reference to the autoreleased context and dialog until a root or a loader keeps them,
// since the registered handlers reach the context by plain pointer. Either all three members are
// set or none is, so callers test the loader alone.
struct ItemDialogFactory::Opening
{
    kiln::RefPtr<ItemContext> context;
    kiln::RefPtr<Scene::DialogComponentWithResult<bool>> dialog;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};

ItemDialogFactory::Opening ItemDialogFactory::Open(std::string_view id) const
{
    // No presenter once the scenes are gone.
    if (!presenter_ || presenter_->GetLayer() == nullptr)
        return {};
    // Each dialog gets a loader of its own, so handlers bound to this id's context do not end up
    // on the shared one.
    auto dialogLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    // An id the catalogue does not list gets category -1. The context has neither advertising nor
    // an activation here, so its Activate does nothing.
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    const kiln::RefPtr<ItemContext> context(
        ItemContext::Create(gameContext_, id, category ? static_cast<int>(*category) : -1, nullptr, {}));
    const kiln::RefPtr<Scene::DialogComponentWithResult<bool>> dialog(
        Scene::DialogComponentWithResult<bool>::Create(presenter_, "ItemDialog"));
    if (!context || !dialog)
        return {};
    ItemContext::BindNodeLoader(context.get(), dialogLoader);
    Scene::DialogContext::BindNodeLoader(dialog.get(), dialogLoader);
    return {context, dialog, std::move(dialogLoader)};
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> ItemDialogFactory::MakeLoader(std::string_view id) const
{
    Opening opening = Open(id);
    if (!opening.loader)
        return nullptr;
    // The handlers are usable only while the context and dialog live, so both are tied to the
    // loader handed out.
    return KeepingAlive(std::move(opening.loader), std::move(opening.context), std::move(opening.dialog));
}

kiln::Node* ItemDialogFactory::Create(kiln::Node* source, std::string_view id,
                                      const std::function<void(std::string_view)>& onConfirm) const
{
    const Opening opening = Open(id);
    if (!opening.loader)
        return nullptr;
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& dialogLoader = opening.loader;
    ItemContext* context = opening.context.get();
    Scene::DialogComponentWithResult<bool>* dialog = opening.dialog.get();
    // The layer needs no check here, because Open returns an empty result without one.
    const kiln::Size area = presenter_->GetLayer()->getContentSize();
    kiln::Node* root = dialogLoader->Create(layout_, kiln::Vec2(area.width, area.height));
    auto* presentable = dynamic_cast<PresentableNode*>(root);
    if (presentable == nullptr)
        return nullptr;
    // Runs before the components are attached and before anything is shown.
    if (rowHook_)
        rowHook_(root, std::string(id));
    if (onConfirm)
    {
        // The id is copied because the view may not outlive this call. A dialog that ends without
        // a result counts as declined.
        dialog->SetResultCallback(
            [onConfirm, confirmed = std::string(id)](std::optional<bool> result)
            {
                if (result.value_or(false))
                    onConfirm(confirmed);
            });
    }
    (void)root->addComponent(context);
    (void)root->addComponent(dialog);
    // Must precede showing, because PresentableNode::Show measures the row to find its starting
    // place and size.
    presentable->SetSource(source);
    dialog->Show();
    return root;
}

} // namespace Velmora::ItemsScene
