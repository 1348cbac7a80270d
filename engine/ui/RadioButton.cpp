// Radio buttons and their group: taps select, the group keeps one selected (or none when allowed) and
// reports the change; indexes from callers are checked against the list.

#include "engine/ui/RadioButton.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/RefPtr.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{

// The creator casts the button to Ref*, so whoever asks for one by name receives it as a plain
// Ref. It is null when the button's init fails.
const ObjectFactory::TypeRecord s_radioButtonType("RadioButton",
                                                  [] { return static_cast<Ref*>(RadioButton::create()); });

} // namespace

RadioButton* RadioButton::create()
{
    // A failed button is deleted before it has reached the autorelease pool. On success
    // autorelease hands over the creation reference, so a caller that keeps the button must retain
    // it or give it to an owner.
    auto* button = new RadioButton();
    if (!button->init())
    {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

RadioButton* RadioButton::create(const std::string& backGround, const std::string& backGroundSelected,
                                 const std::string& cross, const std::string& backGroundDisabled,
                                 const std::string& frontCrossDisabled, TextureResType texType)
{
    auto* button = new RadioButton();
    if (!button->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType))
    {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

RadioButton::~RadioButton()
{
    _radioButtonEventCallback = nullptr;
    _group = nullptr;
}

std::string RadioButton::getDescription() const
{
    return "RadioButton";
}

void RadioButton::notifyRelease()
{
    // The callbacks run below may drop the last outside reference to this button; the local one
    // keeps it alive until the method returns.
    const RefPtr<Ref> alive(this);
    AbstractCheckButton::notifyRelease();
    // A tap on a selected button ends here, which is why a tap can select but not deselect.
    // Otherwise the flag is set first, so the callbacks already see the button as selected.
    if (!_isSelected)
    {
        setSelected(true);
        dispatchSelectChangedEvent(true);
    }
}

void RadioButton::dispatchSelectChangedEvent(bool selected)
{
    // This method can be reached without notifyRelease, for instance from the group's deselect, so
    // it holds its own reference during the callbacks.
    const RefPtr<Ref> alive(this);
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (_radioButtonEventCallback)
        _radioButtonEventCallback(this, type);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(type));
    // The group hears last, so the button's own callbacks still find the former selection in the
    // group. With A selected, a tap on B gives SELECTED on B, UNSELECTED on A, then the group's
    // report with B. UNSELECTED is not passed on, since the group itself causes it in deselect.
    if (selected && _group != nullptr)
        _group->onChangedRadioButtonSelect(this);
}

Widget* RadioButton::createCloneInstance()
{
    return RadioButton::create();
}

void RadioButton::copySpecialProperties(Widget* widget)
{
    // A widget of another type leaves this button as it is.
    auto* model = dynamic_cast<RadioButton*>(widget);
    if (model == nullptr)
        return;
    AbstractCheckButton::copySpecialProperties(widget);
    _radioButtonEventCallback = model->_radioButtonEventCallback;
    _eventCallback = model->_eventCallback;
    _group = model->_group;
}

// ---- Group ----------------------------------------------------------------------------------------------

RadioButtonGroup* RadioButtonGroup::create()
{
    auto* group = new RadioButtonGroup();
    if (!group->init())
    {
        delete group;
        return nullptr;
    }
    group->autorelease();
    return group;
}

RadioButtonGroup::~RadioButtonGroup()
{
    _radioButtonGroupEventCallback = nullptr;
    _selectedRadioButton = nullptr;
    // Buttons can outlive the group through references held elsewhere, so their back pointers are
    // cleared before the list lets them go.
    for (RadioButton* button : _radioButtons)
        button->_group = nullptr;
    _radioButtons.clear();
}

std::string RadioButtonGroup::getDescription() const
{
    return "RadioButtonGroup";
}

int RadioButtonGroup::getSelectedButtonIndex() const
{
    // A selected button that is not in the list gives -1 as well; the third button in the list
    // gives 2.
    const auto found = std::find(_radioButtons.begin(), _radioButtons.end(), _selectedRadioButton);
    return _selectedRadioButton == nullptr || found == _radioButtons.end()
               ? -1
               : static_cast<int>(found - _radioButtons.begin());
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const
{
    // The negative test must come before the cast to an unsigned type, which would turn -1 into a
    // huge index. Unlike indexInRange this writes no log line.
    if (index < 0 || index >= static_cast<int>(_radioButtons.size()))
        return nullptr;
    return _radioButtons.at(static_cast<std::size_t>(index));
}

bool RadioButtonGroup::indexInRange(int index, const char* operation) const
{
    // The size is cast to int so that a negative index is compared as a signed number. The
    // operation text only names the refused call in the log.
    KILN_CHECK_RETURN(index >= 0 && index < static_cast<int>(_radioButtons.size()), false, logger,
                      "{} with index {} of a group of {} radio buttons refused", operation, index,
                      _radioButtons.size());
    return true;
}

void RadioButtonGroup::setSelectedButton(int index)
{
    if (indexInRange(index, "setSelectedButton"))
        setSelectedButton(_radioButtons.at(static_cast<std::size_t>(index)));
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index)
{
    if (indexInRange(index, "setSelectedButtonWithoutEvent"))
        setSelectedButtonWithoutEvent(_radioButtons.at(static_cast<std::size_t>(index)));
}

void RadioButtonGroup::deselect()
{
    // The pointer still names the old button on return, so each caller must set
    // _selectedRadioButton right afterwards. The old button reports UNSELECTED to its own
    // callbacks, not to the group's.
    if (_selectedRadioButton == nullptr)
        return;
    RadioButton* previous = _selectedRadioButton;
    previous->setSelected(false);
    previous->dispatchSelectChangedEvent(false);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* radioButton)
{
    // Null means an empty selection and passes only where that is allowed. A button that is
    // already selected or not in the list changes nothing.
    if (radioButton == nullptr && !_allowedNoSelection)
        return;
    if (radioButton == _selectedRadioButton)
        return;
    if (radioButton != nullptr && !_radioButtons.contains(radioButton))
        return;
    // Only the group's callbacks stay silent here; the button losing the selection still reports
    // UNSELECTED.
    deselect();
    _selectedRadioButton = radioButton;
    if (radioButton != nullptr)
        radioButton->setSelected(true);
}

void RadioButtonGroup::setSelectedButton(RadioButton* radioButton)
{
    setSelectedButtonWithoutEvent(radioButton);
    // The report carries the button selected now, so it also goes out when the call above kept the
    // selection. By this point the argument equals _selectedRadioButton, and the deselecting
    // branch is skipped.
    onChangedRadioButtonSelect(_selectedRadioButton);
}

void RadioButtonGroup::onChangedRadioButtonSelect(RadioButton* radioButton)
{
    // This holds after a tap, when the button has selected itself but the group still points to
    // the former one.
    if (radioButton != _selectedRadioButton)
    {
        deselect();
        _selectedRadioButton = radioButton;
    }
    const RefPtr<Ref> alive(this);
    // The index is worked out before the callbacks run, as they may change the list.
    const auto found = std::find(_radioButtons.begin(), _radioButtons.end(), radioButton);
    const int index = radioButton == nullptr || found == _radioButtons.end()
                          ? -1
                          : static_cast<int>(found - _radioButtons.begin());
    if (_radioButtonGroupEventCallback)
        _radioButtonGroupEventCallback(_selectedRadioButton, index, EventType::SELECT_CHANGED);
    if (_eventCallback)
        _eventCallback(this, static_cast<int>(EventType::SELECT_CHANGED));
}

void RadioButtonGroup::addRadioButton(RadioButton* radioButton)
{
    if (radioButton == nullptr)
        return;
    radioButton->_group = this;
    _radioButtons.pushBack(radioButton);
    // The first button of a group that needs a selection is selected without calling the group's
    // callbacks.
    if (!_allowedNoSelection && _selectedRadioButton == nullptr)
        setSelectedButtonWithoutEvent(radioButton);
}

void RadioButtonGroup::removeRadioButton(RadioButton* radioButton)
{
    if (radioButton == nullptr || !_radioButtons.contains(radioButton))
        return;
    // Erasing drops the group's reference, which may be the last one.
    const RefPtr<RadioButton> keep(radioButton);
    radioButton->_group = nullptr;
    if (radioButton == _selectedRadioButton)
    {
        // The button is still in the list but no longer points to the group, so its UNSELECTED
        // callback sees a null getGroup.
        deselect();
        _selectedRadioButton = nullptr;
    }
    _radioButtons.eraseObject(radioButton);
    // The literal 0 picks the int overload, so this selects the first remaining button and not a
    // null one.
    if (!_allowedNoSelection && _selectedRadioButton == nullptr && !_radioButtons.empty())
        setSelectedButtonWithoutEvent(0);
}

void RadioButtonGroup::removeAllRadioButtons()
{
    // Where a selection is required, it moves on as buttons go: removing A, B and C with A
    // selected makes each in turn report UNSELECTED.
    while (!_radioButtons.empty())
        removeRadioButton(_radioButtons.at(0));
}

void RadioButtonGroup::setAllowedNoSelection(bool allowedNoSelection)
{
    _allowedNoSelection = allowedNoSelection;
    // Requiring a selection again selects the first button and, unlike addRadioButton, tells the
    // group's callbacks.
    if (!allowedNoSelection && _selectedRadioButton == nullptr && !_radioButtons.empty())
        setSelectedButton(_radioButtons.at(0));
}

Widget* RadioButtonGroup::createCloneInstance()
{
    return RadioButtonGroup::create();
}

void RadioButtonGroup::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<RadioButtonGroup*>(widget);
    if (model == nullptr)
        return;
    _radioButtonGroupEventCallback = model->_radioButtonGroupEventCallback;
    _eventCallback = model->_eventCallback;
    _selectedRadioButton = model->_selectedRadioButton;
    _allowedNoSelection = model->_allowedNoSelection;
    _radioButtons = model->_radioButtons;
}

} // namespace kiln::ui
