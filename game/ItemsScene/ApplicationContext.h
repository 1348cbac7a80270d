#pragma once

#include "framework/Utils/List.h"
#include "game/ItemsScene/Sections.h"

#include <array>
#include <memory>
#include <string_view>

namespace QethGames::Kiln
{
class ISpriteAtlas;
} // namespace QethGames::Kiln

namespace Velmora
{
class ApplicationContext;
} // namespace Velmora

namespace Velmora::Kiln
{
template <class T> class NodeCache;
} // namespace Velmora::Kiln

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::ItemsScene
{

class Settings;
class TextContext;

using IdList = QethGames::Utils::IList<std::string_view>;

// One entry per section, in section order; entry k carries section k.
template <class T> struct SectionEntry
{
    Section section = Section::Marital;
    std::shared_ptr<T> value;
};
template <class T> using SectionTable = std::array<SectionEntry<T>, kSectionCount>;

// What the items screen needs beyond the game model for the whole run: its texts and settings, the
// catalogue, the ids each list section shows in display order, and each section's icon atlas. Built once
// with the application's services; never changed afterwards. The services, texts, settings and catalogue
// are never null.
class ApplicationContext
{
public:
    // Reads the tables and texts of the application's services; missing services, tables, texts, catalogue
    // or balance throw FullVersion::MissingService naming them.
    explicit ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> application);
    ~ApplicationContext();

    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The atlas of a row's icon: the section's premium atlas for a premium id when the section has one,
    // else its icon atlas; null for an id without section.
    std::shared_ptr<QethGames::Kiln::ISpriteAtlas> GetRowAtlas(std::string_view id) const;
    // The section's dialog atlas, else its icon atlas; null for an id without section.
    std::shared_ptr<QethGames::Kiln::ISpriteAtlas> GetDialogAtlas(std::string_view id) const;
    // The ids of a section; null for a section without a list.
    const std::shared_ptr<const IdList>& GetIds(Section section) const;

    std::shared_ptr<TextContext> texts;
    const std::shared_ptr<Velmora::ApplicationContext> application;
    std::shared_ptr<const Velmora::Settings::Library> library;
    SectionTable<const IdList> ids;
    SectionTable<QethGames::Kiln::ISpriteAtlas> iconAtlases;
    SectionTable<QethGames::Kiln::ISpriteAtlas> dialogAtlases;
    SectionTable<QethGames::Kiln::ISpriteAtlas> premiumAtlases;
    std::shared_ptr<Settings> settings;
};

// What a play-through's items screens share: the pool of requirement lines of their dialogs.
class Cache
{
public:
    Cache();
    ~Cache();

    SectionTable<QethGames::Kiln::ISpriteAtlas> iconAtlases;
    SectionTable<QethGames::Kiln::ISpriteAtlas> dialogAtlases;
    SectionTable<QethGames::Kiln::ISpriteAtlas> premiumAtlases;
    SectionTable<QethGames::Kiln::ISpriteAtlas> extraAtlases;
    // Made with the cache; never null.
    std::shared_ptr<Kiln::NodeCache<kiln::Node>> requirementLines;
};

// The job table cut into its seven pages: page i runs from where page i - 1 stopped up to the first job
// of a group above i + 1; the last page takes the rest.
std::array<std::vector<std::string_view>, 7> SplitJobPages(const std::vector<std::string_view>& ids,
                                                           const std::vector<int>& groups);

} // namespace Velmora::ItemsScene
