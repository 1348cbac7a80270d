#pragma once

// The info screen: the balance, mini-game and wishes pages side by side under one pager, chosen by
// swiping or by the tabs of its section switcher. Pages are built when they come near the current one
// and dropped when they go far. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::InfoScene
{

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/InfoScene/Layer.ksb";
    static constexpr int kPageCount = 3;

    // The content of one page at its size (autoreleased), or null for an empty page.
    using PageFactory = std::function<kiln::Node*(int page, const kiln::Vec2& size)>;

    LayerFactory(PageFactory pages, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // The screen at the size showing the start page (clamped to the pages); null (logged) when the
    // layout does not load.
    kiln::Node* Create(int startPage, const kiln::Vec2& size) const;
    // The loader of one screen opened on the page, with its page view and tabs.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader(int startPage) const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    PageFactory pages_;
};

} // namespace Velmora::InfoScene
