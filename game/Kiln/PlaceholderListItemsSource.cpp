/*
 * Makes the row on the first successful request and holds it; later requests change its width and
 * keep its height.
 */
#include "game/Kiln/PlaceholderListItemsSource.h"

#include <utility>

namespace Velmora::Kiln
{

PlaceholderListItemsSource::PlaceholderListItemsSource(Factory factory) : factory_(std::move(factory)) {}

kiln::ui::Widget* PlaceholderListItemsSource::CreateItem(int /*index*/, float width)
{
    if (widget_ != nullptr)
    {
        widget_->setContentSize(kiln::Size(width, widget_->getContentSize().height));
        return widget_.get();
    }
    // Calling an empty std::function throws, so an empty factory is treated as a failed one.
    kiln::ui::Widget* made = factory_ ? factory_(width) : nullptr;
    if (made == nullptr)
        return nullptr;
    widget_.reset(made);
    return made;
}

} // namespace Velmora::Kiln
