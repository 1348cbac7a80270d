#pragma once

#include "engine/math/Vec2.h"

namespace kiln::ui
{
class Widget;
} // namespace kiln::ui

namespace Velmora::Kiln
{

class List;

// What a list's items source tells the list about changes. Indices are the source's.
class IItemsHandler
{
public:
    virtual ~IItemsHandler() = default;
    // The item keeps its top edge; the items below move by the change of height.
    virtual void OnItemResized(int index, const kiln::Size& previousSize) = 0;
    virtual void OnItemsRemoved(int index, int count) = 0;
    virtual void OnItemsInserted(int index, int count) = 0;
    // Everything changed: the list is rebuilt from the index.
    virtual void OnReload(int index) = 0;
};

// The model of a list: a count of items, each made as a widget when it scrolls into view and handed back
// when it leaves it. Main thread only.
class IListItemsSource
{
public:
    virtual ~IListItemsSource() = default;

    // The item the list starts with when it loads.
    virtual int GetFirstIndex(List* /*list*/) { return 0; }
    // On every move of the content: the item nearest the view's top.
    virtual void OnTopItemChanged(int /*index*/) {}
    virtual int GetCount() = 0;
    // The item's widget, sized and laid out, without a parent; autoreleased. Null makes the list stop
    // creating items until its next update.
    virtual kiln::ui::Widget* CreateItem(int index, float width) = 0;
    // The list has removed the item from its parent; the source may pool it.
    virtual void ReleaseItem(kiln::ui::Widget* /*item*/, int /*index*/) {}
    // The height of the items from `from` up to, not including, `to`.
    virtual float GetHeight(int /*from*/, int /*to*/) { return 0.0f; }
    // Sources that change tell their handlers; the defaults are for sources that never do.
    virtual void AddHandler(IItemsHandler* /*handler*/) {}
    virtual void RemoveHandler(IItemsHandler* /*handler*/) {}
};

} // namespace Velmora::Kiln
