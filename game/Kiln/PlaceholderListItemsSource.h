#pragma once

// A list source of exactly one row: a widget made once by its factory and afterwards only resized. Lists
// show it where there is nothing else, or as a trailing notice row. Main thread only.

#include <functional>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "game/Kiln/IListItemsSource.h"

namespace Velmora::Kiln
{

class PlaceholderListItemsSource : public IListItemsSource
{
public:
    // Null on failure; the next request asks again.
    using Factory = std::function<kiln::ui::Widget*(float width)>;

    explicit PlaceholderListItemsSource(Factory factory);

    int GetCount() override { return 1; }
    kiln::ui::Widget* CreateItem(int index, float width) override;
    // The widget stays held for the next request.
    void ReleaseItem(kiln::ui::Widget* /*item*/, int /*index*/) override {}

private:
    // Declared first: the factory goes before the widget it made.
    kiln::RefPtr<kiln::ui::Widget> widget_;
    Factory factory_;
};

} // namespace Velmora::Kiln
