#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}

namespace kiln::ui
{

class RelativeLayoutParameter;
class Widget;

// What a layout manager sees of its container.
class LayoutProtocol
{
public:
    virtual ~LayoutProtocol() = default;
    // An autoreleased manager for the container's type, or null (absolute placement).
    virtual class LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const Vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

// Places the widget children of a container whose current parameter is of the manager's kind.
class LayoutManager : public Ref
{
public:
    virtual void doLayout(LayoutProtocol* layout) = 0;

protected:
    LayoutManager() = default;
};

// Children from the top down; positions set without touching the children's position percent.
class LinearVerticalLayoutManager : public LayoutManager
{
public:
    [[nodiscard]] static LinearVerticalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

// Children from the left; positions set through the widget, which updates their position percent.
class LinearHorizontalLayoutManager : public LayoutManager
{
public:
    [[nodiscard]] static LinearHorizontalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

// A vertical column centred in the container's height.
class LinearCenterVerticalLayoutManager : public LayoutManager
{
public:
    [[nodiscard]] static LinearCenterVerticalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

// A horizontal row centred in the container's width.
class LinearCenterHorizontalLayoutManager : public LayoutManager
{
public:
    [[nodiscard]] static LinearCenterHorizontalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

// Children against the container's edges or against named siblings, over as many passes as there are
// children; a child whose sibling is never placed (a cycle) stays where it was.
class RelativeLayoutManager : public LayoutManager
{
public:
    [[nodiscard]] static RelativeLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;

private:
    Vector<Widget*> getAllWidgets(LayoutProtocol* layout);
    // Borrowed: the collected child whose relative name is the child's relative-to name, or null.
    Widget* getRelativeWidget(Widget* widget);
    // False when the child waits for its sibling in a later pass.
    bool calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout);
    void calculateFinalPositionWithRelativeAlign();

    long long _unlayoutChildCount = 0;
    Vector<Widget*> _widgetChildren;
    Widget* _widget = nullptr;
    float _finalPositionX = 0.0f;
    float _finalPositionY = 0.0f;
    RelativeLayoutParameter* _relativeWidgetLP = nullptr;
};

} // namespace kiln::ui
