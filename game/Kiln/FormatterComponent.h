#pragma once

// A label's formatter: whoever shows a value on the label hands the value to the component, which writes
// the formatter's text into the label. Main thread only.

#include <utility>

#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Text/Formatter.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

template <class... Args>
class FormatterComponent : public QethGames::Kiln::Component<FormatterComponent<Args...>>
{
public:
    using Formatter = QethGames::Text::Formatter<Args...>;

    // Autoreleased; null when allocation or init fails, or for an empty formatter.
    [[nodiscard]] static FormatterComponent* Create(Formatter formatter)
    {
        if (!formatter)
            return nullptr;
        return Initialized(new (std::nothrow) FormatterComponent(std::move(formatter)));
    }

    // Nothing on an owner that is not a text widget.
    void Set(Args... args)
    {
        if (auto* label = dynamic_cast<kiln::ui::Text*>(this->getOwner()))
            label->setString(formatter_(std::forward<Args>(args)...));
    }

    const Formatter& GetFormatter() const { return formatter_; }

private:
    explicit FormatterComponent(Formatter formatter) : formatter_(std::move(formatter)) {}

    Formatter formatter_;
};

} // namespace Velmora::Kiln
