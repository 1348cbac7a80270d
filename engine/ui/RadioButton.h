#pragma once

#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "engine/ui/CheckBox.h"

namespace kiln::ui
{

class RadioButtonGroup;

// A radio button: a tap selects it (never deselects) and tells its group.
class RadioButton : public AbstractCheckButton
{
public:
    enum class EventType
    {
        SELECTED = 0,
        UNSELECTED = 1,
    };
    using RadioButtonCallback = std::function<void(RadioButton*, EventType)>;

    // An autoreleased, unselected radio button; null when `init` fails.
    [[nodiscard]] static RadioButton* create();
    [[nodiscard]] static RadioButton* create(const std::string& backGround,
                                             const std::string& backGroundSelected, const std::string& cross,
                                             const std::string& backGroundDisabled,
                                             const std::string& frontCrossDisabled,
                                             TextureResType texType = TextureResType::LOCAL);

    std::string getDescription() const override;
    using Widget::addEventListener;
    void addEventListener(const RadioButtonCallback& callback) { _radioButtonEventCallback = callback; }
    // Borrowed: the group the button belongs to, or null.
    RadioButtonGroup* getGroup() const { return _group; }

protected:
    RadioButton() = default;
    ~RadioButton() override;

    void notifyRelease() override;
    void dispatchSelectChangedEvent(bool selected) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    RadioButtonCallback _radioButtonEventCallback;
    RadioButtonGroup* _group = nullptr;

    friend class RadioButtonGroup;
};

// Keeps at most one of its radio buttons selected (exactly one unless an empty selection is allowed).
// The group holds a reference on each of its buttons; the buttons point back without owning it.
class RadioButtonGroup : public Widget
{
public:
    enum class EventType
    {
        SELECT_CHANGED = 0,
    };
    using RadioButtonGroupCallback = std::function<void(RadioButton*, int, EventType)>;

    [[nodiscard]] static RadioButtonGroup* create();

    std::string getDescription() const override;
    using Widget::addEventListener;
    void addEventListener(const RadioButtonGroupCallback& callback)
    {
        _radioButtonGroupEventCallback = callback;
    }

    // -1 when nothing is selected.
    virtual int getSelectedButtonIndex() const;
    // Indexes outside the list are refused with a log line.
    virtual void setSelectedButton(int index);
    virtual void setSelectedButton(RadioButton* radioButton);
    virtual void setSelectedButtonWithoutEvent(int index);
    virtual void setSelectedButtonWithoutEvent(RadioButton* radioButton);
    virtual void addRadioButton(RadioButton* radioButton);
    virtual void removeRadioButton(RadioButton* radioButton);
    virtual void removeAllRadioButtons();

    long long getNumberOfRadioButtons() const { return static_cast<long long>(_radioButtons.size()); }
    // Borrowed; null outside the list.
    RadioButton* getRadioButtonByIndex(int index) const;
    void setAllowedNoSelection(bool allowedNoSelection);
    bool isAllowedNoSelection() const { return _allowedNoSelection; }

protected:
    RadioButtonGroup() = default;
    ~RadioButtonGroup() override;

    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    // A button of the group became selected by a tap or a selecting call.
    void onChangedRadioButtonSelect(RadioButton* radioButton);
    void deselect();
    bool indexInRange(int index, const char* operation) const;

    Vector<RadioButton*> _radioButtons;
    RadioButtonGroupCallback _radioButtonGroupEventCallback;
    RadioButton* _selectedRadioButton = nullptr;
    bool _allowedNoSelection = false;

    friend class RadioButton;
};

} // namespace kiln::ui
