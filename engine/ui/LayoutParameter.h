#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace kiln::ui
{

// Distances kept around a widget by the layout managers, in points.
struct Margin
{
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool equals(const Margin& other) const;

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    static const Margin ZERO;
};

// The base of the placement records a widget carries for its layout container; one per type on a widget.
class LayoutParameter : public Ref
{
public:
    enum class Type
    {
        NONE = 0,
        LINEAR = 1,
        RELATIVE = 2,
    };

    // An autoreleased parameter of type none.
    [[nodiscard]] static LayoutParameter* create();

    // An autoreleased copy: `createCloneInstance`, then `copyProperties` from this one.
    [[nodiscard]] LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }

protected:
    LayoutParameter() = default;

    Margin _margin;
    Type _layoutParameterType = Type::NONE;
};

// Placement in a vertical or horizontal layout: margin and gravity.
class LinearLayoutParameter : public LayoutParameter
{
public:
    // The values layout files store.
    enum class LinearGravity
    {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6,
    };

    [[nodiscard]] static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
    LinearGravity getGravity() const { return _linearGravity; }

    LayoutParameter* createCloneInstance() override;
    // The margin; the gravity too when the model is a linear parameter.
    void copyProperties(LayoutParameter* model) override;

protected:
    LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }

    LinearGravity _linearGravity = LinearGravity::NONE;
};

// Placement in a relative layout: against the parent or against a named sibling.
class RelativeLayoutParameter : public LayoutParameter
{
public:
    // The values layout files store.
    enum class RelativeAlign
    {
        NONE = 0,
        PARENT_TOP_LEFT = 1,
        PARENT_TOP_CENTER_HORIZONTAL = 2,
        PARENT_TOP_RIGHT = 3,
        PARENT_LEFT_CENTER_VERTICAL = 4,
        CENTER_IN_PARENT = 5,
        PARENT_RIGHT_CENTER_VERTICAL = 6,
        PARENT_LEFT_BOTTOM = 7,
        PARENT_BOTTOM_CENTER_HORIZONTAL = 8,
        PARENT_RIGHT_BOTTOM = 9,
        LOCATION_ABOVE_LEFTALIGN = 10,
        LOCATION_ABOVE_CENTER = 11,
        LOCATION_ABOVE_RIGHTALIGN = 12,
        LOCATION_LEFT_OF_TOPALIGN = 13,
        LOCATION_LEFT_OF_CENTER = 14,
        LOCATION_LEFT_OF_BOTTOMALIGN = 15,
        LOCATION_RIGHT_OF_TOPALIGN = 16,
        LOCATION_RIGHT_OF_CENTER = 17,
        LOCATION_RIGHT_OF_BOTTOMALIGN = 18,
        LOCATION_BELOW_LEFTALIGN = 19,
        LOCATION_BELOW_CENTER = 20,
        LOCATION_BELOW_RIGHTALIGN = 21,
    };

    [[nodiscard]] static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align) { _relativeAlign = align; }
    RelativeAlign getAlign() const { return _relativeAlign; }
    // The name of the sibling this widget is placed against.
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    // This widget's own name, by which siblings refer to it.
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }

    LayoutParameter* createCloneInstance() override;
    // The margin; align and both names too when the model is a relative parameter.
    void copyProperties(LayoutParameter* model) override;

    // Placed in the current pass of the relative manager.
    bool isPut() const { return _put; }
    void setPut(bool put) { _put = put; }

protected:
    RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }

    RelativeAlign _relativeAlign = RelativeAlign::NONE;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
    bool _put = false;
};

} // namespace kiln::ui
