#pragma once

// Where the icon of every catalogue item and store product lives: the sprite sheet of its kind, the
// pattern of its frame name and its folder prefix. Built once from the content tables; read-only after.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora
{

struct SettingsContext;

class SharedResources
{
public:
    enum class IconKind : int
    {
        Marital = 0,
        Transport = 1,
        Food = 2,
        Accommodation = 3,
        Clothes = 4,
        Education = 5,
        HeroTower = 6,
        Job1 = 7,
        Job2 = 8,
        Job3 = 9,
        Job4 = 10,
        Job5 = 11,
        Job6 = 12,
        Job7 = 13,
        Health = 14,
        Happiness = 15,
        Invest = 16,
        Collection = 17,
        CharactersCollection = 18,
        Store = 19,
    };
    static constexpr int kIconKindCount = 20;

    // Every identifier of the store's products and the balance tables, each under the first kind that
    // claims it. Null settings give no identifiers.
    explicit SharedResources(const std::shared_ptr<SettingsContext>& settings);

    // The sheet of the item's kind; nothing for an unknown identifier.
    std::optional<std::string> GetAtlas(std::string_view id) const;
    // The frame-name pattern, "$0" standing for the identifier; "$0.png" for an unknown one.
    std::string GetIconFormat(std::string_view id) const;
    // The folder prefix of the item's frames; "" for an unknown identifier.
    std::string GetImageFolder(std::string_view id) const;
    // The item category whose folder the item's frames use; nothing for the health, happiness,
    // investment and collection kinds and for an unknown identifier.
    std::optional<int> GetFolderCategory(std::string_view id) const;
    std::optional<IconKind> GetKind(std::string_view id) const;

    // The identifiers with their kinds, in the order they were first claimed.
    const std::vector<std::pair<std::string, IconKind>>& GetEntries() const { return entries_; }

    // The two textures every screen needs, which the launch screen loads first.
    static std::vector<std::string> GetPreloadTextures();

    // What a kind is: its name, its sheet, its frame-name pattern and its folder prefix (name and sheet
    // empty for a value outside the enumeration).
    static std::string_view GetKindName(IconKind kind);
    static std::string_view GetSheet(IconKind kind);
    static std::string_view GetPattern(IconKind kind);
    static std::string_view GetFolder(IconKind kind);

private:
    void Add(std::string_view id, IconKind kind);

    std::map<std::string, IconKind, std::less<>> kinds_;
    std::vector<std::pair<std::string, IconKind>> entries_;
};

// The folder prefix of an item category: "Marital/", "Transport/", "Food/", "Accommodation/", "Clothes/"
// for 0 to 4, "" for every other value.
std::string GetImageFolder(int category);

} // namespace Velmora
