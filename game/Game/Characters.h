#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/List.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{

// A collectable character: its level (0 not owned, 1, 2), the highest level it has had, and
// whether it is the selected one.
struct CharacterItem
{
    std::string id;
    int level = 0;
    bool selected = false;
    int status = 0;
};

// Told after a character was granted.
class ICharacterItemHandler
{
public:
    virtual ~ICharacterItemHandler() = default;
    virtual void OnChanged(const CharacterItem& item) = 0;
};

// The collectable characters, in catalogue order.
class Characters : public QethGames::Utils::IList<const CharacterItem&>
{
public:
    // Levels and statuses are held within 0 to 2.
    explicit Characters(std::vector<CharacterItem> items);

    int GetCount() const override;
    // An index outside the list answers an empty entry.
    const CharacterItem& Get(int index) const override;

    // Raises the character one step, up to level 2, and tells the handlers; unknown ids are ignored.
    void Set(const std::string& id);
    // The first selected character, or an empty view.
    std::string_view GetSelected() const;

    void AddHandler(ICharacterItemHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(ICharacterItemHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<ICharacterItemHandler> handlers_;
    std::vector<CharacterItem> items_;
};

} // namespace Velmora::Game
