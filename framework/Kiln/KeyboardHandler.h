#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/IMEDispatcher.h"
#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"

namespace QethGames::Kiln
{

// Slides one node up, when the on-screen keyboard shows, just far enough for the lowest of its text fields
// to sit on the keyboard's top edge, and back (never below where it rested) when the keyboard goes away.
// Listens to the engine's keyboard notifications for its whole life. Neither the fields nor the moved node
// are owned: the handler lives in a component of the moved node, whose descendants the fields are.
class KeyboardHandler : public kiln::IMEDelegate
{
public:
    KeyboardHandler(std::vector<kiln::Node*> textFields, kiln::Node* movedNode);
    ~KeyboardHandler() override;

protected:
    void keyboardWillShow(kiln::IMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(kiln::IMEKeyboardNotificationInfo& info) override;

private:
    void MoveOutOfTheWay(const kiln::IMEKeyboardNotificationInfo& info);

    kiln::Vec2 restPosition_;
    bool restRecorded_ = false;
    std::vector<kiln::Node*> textFields_;
    kiln::Node* movedNode_;
};

// A keyboard handler on its node. Fields given as nodes or none at all: the handler is made when the
// component is attached (no fields: the node itself is the field). Fields given by name or by a name
// shared by all of them: they are looked up among the node's descendants in the load pass.
class KeyboardHandlerComponent : public Component<KeyboardHandlerComponent>, public ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static KeyboardHandlerComponent* create();
    [[nodiscard]] static KeyboardHandlerComponent* create(std::vector<std::string> textFieldNames);

    // Before attaching: the fields themselves (not owned), or the name every field carries.
    void SetTextFields(std::vector<kiln::Node*> textFields) { textFieldNodes_ = std::move(textFields); }
    void SetSharedFieldName(std::string name) { sharedFieldName_ = std::move(name); }

    void onAdd() override;
    void OnLoad() override;

    // The handler, once made (borrowed).
    const KeyboardHandler* GetHandler() const { return handler_.get(); }

private:
    KeyboardHandlerComponent() = default;

    std::unique_ptr<KeyboardHandler> handler_;
    std::vector<std::string> textFieldNames_;
    std::vector<kiln::Node*> textFieldNodes_;
    std::string sharedFieldName_;
};

} // namespace QethGames::Kiln
