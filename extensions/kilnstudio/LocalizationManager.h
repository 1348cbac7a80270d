#pragma once

#include <string>
#include <string_view>

#include <tsl/robin_map.h>

namespace kilnstudio
{

// Looks up the texts that layout files mark as localized: the stored text is the key.
class ILocalizationManager
{
public:
    ILocalizationManager() = default;
    ILocalizationManager(const ILocalizationManager&) = delete;
    ILocalizationManager& operator=(const ILocalizationManager&) = delete;
    virtual ~ILocalizationManager() = default;

    // Replaces the table with the one read from the file; false (and an empty table) when it cannot.
    [[nodiscard]] virtual bool load(std::string_view fileName) = 0;
    // The text stored under the key, or the key itself.
    virtual std::string getText(std::string_view key) const = 0;
};

// The manager over a FlatBuffers key/text table file ("LocalizationTable").
class BinLocalizationManager : public ILocalizationManager
{
public:
    // The process-wide instance, created on first use and never freed.
    static BinLocalizationManager* getInstance();

    // Empties the table first, so a failed load leaves it empty. A file that is missing, fails
    // verification or has no entries gives false.
    [[nodiscard]] bool load(std::string_view fileName) override;
    std::string getText(std::string_view key) const override;

    BinLocalizationManager();

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Equal
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    tsl::robin_map<std::string, std::string, Hash, Equal> _table;
};

// The current manager: the binary manager, made current on first use.
ILocalizationManager* getCurrentLocalizationManager();

} // namespace kilnstudio
