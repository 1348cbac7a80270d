/*
 * Finds the items whose row and dialog say nothing of their effect. GameItemFaces gathers the item
 * ids from the balance tables and gives each the union of the handlers that LayoutHandlers reads
 * from its two layouts' XML sources. CheckItemEffects then asks the caller's text function what
 * the text-showing handlers among them say, and reports an item when no answer counts.
 */
#include "tests/tools/bundle/ItemEffectsCheck.h"

#include <algorithm>
#include <functional>

#include <pugixml.hpp>

#include "game/ItemsScene/Sections.h"
#include "game/Settings/Library.h"

namespace Velmora::Bundle::testing
{

namespace
{

namespace fs = std::filesystem;

// The handlers of one "a;b(c);d" handler string.
void AddHandlers(std::string_view text, std::set<std::string>* handlers)
{
    while (!text.empty())
    {
        // With no ';' left, find gives npos and min turns it into the text's length, so the last
        // handler needs no separator: "Fit;BuffLabel" ends first at 3, then at 9.
        const std::size_t end = std::min(text.find(';'), text.size());
        if (std::string_view handler = text.substr(0, end); !handler.empty())
            handlers->emplace(handler);
        // Steps past the ';' as well, capped at the length: after the last piece, end + 1 is one
        // more than remove_prefix may take.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

bool CarriesAFigure(std::string_view text, const std::vector<std::string>& titles)
{
    // An empty title is skipped because find matches it at position 0, which would pass every
    // text.
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
           std::any_of(titles.begin(), titles.end(),
                       [&](const std::string& title)
                       { return !title.empty() && text.find(title) != std::string_view::npos; });
}

// The handlers that show a text of the item: its description, its premium text, its buff, its income.
constexpr std::string_view kSaying[] = {"InfoLabel(Description)", "InfoLabel(Premium)", "BuffLabel",
                                        "InvestitionPriceLabel"};

} // namespace

std::set<std::string> LayoutHandlers(const fs::path& sources, std::string_view layout)
{
    std::set<std::string> handlers;
    std::set<std::string> seen;
    const std::function<void(std::string_view)> read = [&](std::string_view path)
    {
        fs::path source = sources / path;
        source.replace_extension(".xml");
        // The path is marked before it is read, so a layout held twice is read once and layouts
        // that hold each other end the recursion.
        if (!seen.insert(source.string()).second)
            return;
        pugi::xml_document document;
        if (!document.load_file(source.c_str()))
            return;
        for (const pugi::xpath_node& node : document.select_nodes("//AbstractNodeData | //ObjectData"))
        {
            AddHandlers(node.node().attribute("UserData").value(), &handlers);
            // A layout held in this one.
            if (std::string_view(node.node().attribute("ctype").value()) == "ProjectNodeObjectData")
                read(node.node().child("FileData").attribute("Path").value());
        }
    };
    read(layout);
    return handlers;
}

std::vector<ItemFace> GameItemFaces(const Settings::Balance& balance, const Settings::Library& library,
                                    const fs::path& sources)
{
    std::vector<std::string_view> ids;
    for (const Settings::Balance::WelfareTable& table : balance.WelfareItems)
        for (const Settings::WelfareItem& item : table.Items)
            ids.push_back(item.Id);
    for (const Settings::Balance::InventoryTable& table : balance.InventoryItems)
        for (const Settings::InventoryItem& item : table.Items)
            ids.push_back(item.Id);
    for (const Settings::EducationItem& item : balance.Educations)
        ids.push_back(item.Id);
    for (const Settings::JobItem& item : balance.Jobs)
        ids.push_back(item.Id);
    for (const Settings::InvestitionItem& item : balance.Investitions)
        ids.push_back(item.Id);
    std::vector<ItemFace> faces;
    for (std::string_view id : ids)
    {
        // The category picks the row's layout, so an id without one gets no face and is not
        // checked.
        const std::optional<ItemCategory> category = library.GetCategory(id);
        if (!category)
            continue;
        const bool premium = library.IsPremium(id);
        ItemFace face{std::string(id), {}};
        for (const char* layout :
             {premium ? ItemsScene::GetPremiumItemLayout(*category)
                      : ItemsScene::GetItemLayout(*category, library.IsAdsItem(id)),
              premium ? ItemsScene::GetPremiumItemDialogLayout() : ItemsScene::GetItemDialogLayout()})
        {
            const std::set<std::string> handlers = LayoutHandlers(sources, layout);
            face.handlers.insert(handlers.begin(), handlers.end());
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

std::vector<ItemEffectFinding> CheckItemEffects(const std::vector<ItemFace>& items, const ItemText& text,
                                                const std::vector<std::string>& titles)
{
    std::vector<ItemEffectFinding> findings;
    for (const ItemFace& item : items)
    {
        std::vector<std::string> shown;
        bool says = false;
        for (std::string_view handler : kSaying)
        {
            // A handler that neither layout binds is not asked, so a text that exists but that no
            // node shows does not count.
            if (!item.handlers.contains(std::string(handler)))
                continue;
            const std::string words = text(handler, item.id);
            if (words.empty())
                continue;
            shown.push_back(std::string(handler) + " \"" + words + "\"");
            // A premium text counts as it is, while the others need a figure: "+2%" passes by its
            // digit, "Nice to have" only if it holds a title.
            says = says || handler == "InfoLabel(Premium)" || CarriesAFigure(words, titles);
        }
        if (says)
            continue;
        std::string what = "neither its row nor its dialog says what it does";
        for (const std::string& words : shown)
            what += (words == shown.front() ? ": " : ", ") + words;
        // An empty list means that no bound handler gave any words; otherwise the finding quotes
        // the texts that carried no figure.
        findings.push_back({item.id, what + (shown.empty() ? "" : " (no figure of the game)")});
    }
    return findings;
}

} // namespace Velmora::Bundle::testing
