#pragma once

// What the items screens' rows and their item dialog say their items do, shared by the visits that meet
// them: a row or dialog says it when its words carry one of the game's figures (a number) or name another
// item (the job or course it leads to).

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/play/Player.h"
#include "engine/2d/Node.h"
#include "game/Application/ApplicationContext.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/play/PlayTestSupport.h"

namespace Velmora::Play::Testing
{

// The names of the game's items in the language played, from the game's own texts.
inline std::vector<std::string> ItemNames(Player& player)
{
    std::vector<std::string> names;
    RootWidget* root = FindRoot(player.GetScene());
    if (root == nullptr || root->GetSceneContext() == nullptr)
        return names;
    for (const auto& [id, name] : *root->GetSceneContext()->applicationContext->text->GetItemsTitles())
        names.emplace_back(name);
    return names;
}

// Whether the words carry one of the game's figures: a number, or the name of an item other than `own`
// (the row's title, which is upper case).
inline bool CarriesAFigure(const std::string& words, const std::vector<std::string>& names,
                           const std::string& own)
{
    if (words.find_first_of("0123456789") != std::string::npos)
        return true;
    const auto upper = [](std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) {
                           return !name.empty() && upper(name) != upper(own) &&
                                  words.find(name) != std::string::npos;
                       });
}

// What the shown item rows under the node say they do, one line a row that says nothing: a health or
// happiness offer its buff, an investment its income, a job its salary (its dialog the rest), any other
// item its description, which names a figure of the game.
inline std::vector<std::string> RowsSayingNothing(kiln::Node* list, const std::vector<std::string>& names)
{
    std::vector<std::string> silent;
    const std::function<void(kiln::Node*)> walk = [&](kiln::Node* at)
    {
        if (at == nullptr || !at->isVisible() || at->getName() == "GarageItem")
            return;
        kiln::Node* title = at->getName() == "Content" ? at->getChildByName("Title") : nullptr;
        if (title == nullptr)
        {
            for (kiln::Node* child : at->getChildren())
                walk(child);
            return;
        }
        const std::string name = Player::Text(title);
        std::vector<kiln::Node*> buffs, prices;
        CollectShown(at, "BuffValue", &buffs);
        CollectShown(at, "Price", &prices);
        std::string says;
        if (!buffs.empty())
            says = Player::Text(buffs.front());
        else if (kiln::Node* income = at->getChildByName("Income"))
            says = Player::Text(income);
        else if (kiln::Node* words = at->getChildByName("Description"))
            says = Player::Text(words);
        else if (!prices.empty())
            says = Player::Text(prices.front());
        if (!CarriesAFigure(says, names, name))
            silent.push_back(name + ": \"" + says + "\"");
    };
    walk(list);
    return silent;
}

// Whether the item of that title (upper case, as the rows and dialogs show it) is a premium one, which
// the store sells.
inline bool IsPremiumTitle(Player& player, const std::string& title)
{
    RootWidget* root = FindRoot(player.GetScene());
    if (root == nullptr || root->GetSceneContext() == nullptr)
        return false;
    const ApplicationContext& application = *root->GetSceneContext()->applicationContext;
    const auto upper = [](std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    for (const auto& [id, name] : *application.text->GetItemsTitles())
        if (upper(std::string(name)) == title && application.settings->library->IsPremium(id))
            return true;
    return false;
}

// What the shown item dialog says its item does (an investment: its income) when that names no figure of
// the game, as "<title> says \"<words>\""; empty when it names one or no item dialog is shown. A premium
// item's dialog gives the item's premium text, which the store's product says itself (as the bundle's
// check of the items' texts has it).
inline std::string DialogSayingNothing(Player& player, const std::vector<std::string>& names)
{
    kiln::Node* dialog = player.Find("ItemDialog");
    if (dialog == nullptr)
        return "";
    std::string words = Player::Text(player.Find("Description", "ItemDialog"));
    std::vector<kiln::Node*> income;
    CollectShown(dialog, "Income", &income);
    if (words.empty() && !income.empty())
        words = Player::Text(income.front());
    const std::string title = Player::Text(player.Find("Title", "ItemDialog"));
    if (CarriesAFigure(words, names, title) || IsPremiumTitle(player, title))
        return "";
    return title + " says \"" + words + "\"";
}

} // namespace Velmora::Play::Testing
