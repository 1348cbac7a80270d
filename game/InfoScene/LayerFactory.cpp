/*
 * Creates the info screen from its layout with a loader made for that one screen. MakeLoader
 * copies the base loader and adds a page view and a section switcher that both begin on the same
 * page; Create then loads the layout through it. The base loader itself is never changed, so
 * screens opened on different pages do not affect each other.
 */
#include "game/InfoScene/LayerFactory.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/PageView.h"

namespace Velmora::InfoScene
{

namespace
{

constexpr kiln::Logger logger{"INFOSCENE"};

// Keeps its own copies of the page factory and start page, so it does not depend on the
// LayerFactory still existing.
struct PageViewMaker
{
    LayerFactory::PageFactory pages;
    int start = 0;

    kiln::Node* Create() const
    {
        // The view comes uninitialised, and the loader hands a factory's node on as it is.
        Kiln::PageView* view = Kiln::PageView::Create(pages, LayerFactory::kPageCount, start);
        return view != nullptr && view->init() ? view : nullptr;
    }
};

} // namespace

LayerFactory::LayerFactory(PageFactory pages, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
    : loader_(std::move(loader)), pages_(std::move(pages))
{
}

kiln::Node* LayerFactory::Create(int startPage, const kiln::Vec2& size) const
{
    // Has to come before MakeLoader, which returns null without a loader and is dereferenced on
    // the next line.
    KILN_CHECK_RETURN(loader_ != nullptr, nullptr, logger, "the info screen has no loader");
    kiln::Node* root = MakeLoader(startPage)->Create(kLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the info screen {} could not be loaded", kLayout);
    return root;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeLoader(int startPage) const
{
    if (loader_ == nullptr)
        return nullptr;
    // Out-of-range pages go to the nearest end: -1 opens page 0 and 7 opens page 2.
    const int start = std::clamp(startPage, 0, kPageCount - 1);
    // Both registrations stay with this one screen: the next one starts on its own page.
    auto child = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    child->RegisterFactory("PageView",
                           QethGames::KilnStudio::Context::NodeFactory(PageViewMaker{pages_, start}));
    // Captures the clamped start, not startPage, so the selected tab agrees with the page shown.
    child->RegisterHandler("SectionsSwitcher",
                           [start](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (node == nullptr)
                                   return;
                               if (auto* switcher = Kiln::PageSwitcherComponent::Create(start, true))
                                   (void)node->addComponent(switcher);
                           });
    return child;
}

} // namespace Velmora::InfoScene
