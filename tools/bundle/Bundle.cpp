// The bundle program: reads the tables of "resources/", decides which pieces of the bundle are out of
// date (a piece's key hashes everything it is made from, this program included) and makes those on a few
// worker threads, each with its own fonts. The cache folder keeps one line per piece: its key and the
// files it wrote; files of pieces that are gone are removed. Failures stop the run with one log line.
#include "tools/bundle/Bundle.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <xxhash.h>

#include "engine/base/Log.h"
#include "game/Game/CharacterModel.h"
#include "game/Settings/Balance.h"
#include "game/Text/Localization.h"
#include "tools/bundle/ArtKit.h"
#include "tools/bundle/BundleError.h"
#include "tools/bundle/Files.h"
#include "tools/bundle/Fonts.h"
#include "tools/bundle/Glyphs.h"
#include "tools/bundle/IconCatalogue.h"
#include "tools/bundle/ItemEffects.h"
#include "tools/bundle/Json.h"
#include "tools/bundle/Pictures.h"
#include "tools/bundle/Sheet.h"
#include "tools/bundle/Sounds.h"

namespace
{
// Takes a command line to a finished bundle: runBundleTool parses the options, locks the cache and
// calls buildBundle, which turns the tables into a flat list of Piece values. A Piece pairs a key,
// computed at once, with a closure that runs only if the Manifest of the last run doesn't vouch
// for it. Worker threads take stale pieces from a shared counter and record results under one
// lock. The order at the end matters: join the threads, throw a failure, remove old files, and
// only then write the new manifest.
constexpr kiln::Logger logger{"BUNDLE"};
} // namespace

namespace Velmora::Bundle
{

namespace
{

namespace fs = std::filesystem;

// A key built from the texts it is fed.
class Key
{
public:
    Key() { XXH3_64bits_reset(_state.get()); }
    Key& add(std::string_view text)
    {
        // The length goes in before the text, so the split between texts counts: "ab" then "c"
        // gives another key than "a" then "bc", and an empty text counts too.
        const std::uint64_t size = text.size();
        XXH3_64bits_update(_state.get(), &size, sizeof(size));
        XXH3_64bits_update(_state.get(), text.data(), text.size());
        return *this;
    }
    // A Debian file by its size and time, which an upgrade changes.
    Key& addFileStamp(const fs::path& path)
    {
        // The error_code forms don't throw. A missing file is stamped with size 0 and a fixed
        // time, so the key changes when the file appears; the contents aren't read.
        std::error_code error;
        const auto size = fs::file_size(path, error);
        const auto time = fs::last_write_time(path, error).time_since_epoch().count();
        return add(path.string() + ":" + std::to_string(error ? 0 : size) + ":" + std::to_string(time));
    }
    std::string text() const
    {
        char buffer[17];
        std::snprintf(buffer, sizeof(buffer), "%016llx",
                      static_cast<unsigned long long>(XXH3_64bits_digest(_state.get())));
        return buffer;
    }

private:
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> _state{XXH3_createState(),
                                                                           &XXH3_freeState};
};

// What the last run made: piece name to its key and files (relative to the bundle).
struct Manifest
{
    struct Entry
    {
        std::string key;
        std::vector<std::string> files;
    };
    std::map<std::string, Entry> pieces;

    // A manifest that can't be opened reads as an empty one, so a first run or a cleared cache
    // makes everything again instead of failing.
    static Manifest read(const fs::path& path)
    {
        Manifest manifest;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string name, key, file;
            // A line is the name, the key and then the files, split by tabs. A line with nothing
            // after the name's tab is skipped; a copy that listed no files ends up like this, and
            // nothing is lost, as copies run each time.
            if (!std::getline(fields, name, '\t') || !std::getline(fields, key, '\t'))
                continue;
            Entry entry{key, {}};
            while (std::getline(fields, file, '\t'))
                entry.files.push_back(file);
            manifest.pieces[name] = std::move(entry);
        }
        return manifest;
    }

    // The map is sorted by name, so equal results give equal text. Names and paths must hold no
    // tab or line break, since read splits on them.
    void write(const fs::path& path) const
    {
        std::string text;
        for (const auto& [name, entry] : pieces)
        {
            text += name + "\t" + entry.key;
            for (const std::string& file : entry.files)
                text += "\t" + file;
            text += "\n";
        }
        writeFile(path, text);
    }
};

// One piece of the bundle: its name, its key and how it is made (returning the files it wrote).
struct Piece
{
    std::string name;
    std::string key;
    // Runs on a worker thread with that worker's Glyphs, at the same time as other pieces, so no
    // two pieces may write the same file.
    std::function<std::vector<std::string>(const Glyphs&)> make;
};

// The tables, loaded together before any piece is planned. buildBundle keeps them until the
// threads are joined, because the sound pieces read sources.sounds while they are made.
struct Sources
{
    fs::path root;
    JsonTable style, kit, emoji, sounds, fonts;

    explicit Sources(const fs::path& folder)
        : root(folder), style(folder / "Art/Style.json"), kit(folder / "Art/Kit.json"),
          emoji(folder / "Art/Emoji.json"), sounds(folder / "Sounds/Sounds.json"),
          fonts(folder / "Fonts/Fonts.json")
    {
    }
};

// The art of every icon (IconArt's words): the identifier's own, else its kind's, else none (a labelled
// tile).
std::map<std::string, std::string> iconEmoji(const JsonTable& table, const std::vector<IconEntry>& entries,
                                             const Glyphs& glyphs)
{
    const rapidjson::Value& root = table.root();
    table.allowOnly(root, {"groups", "items", "rims"}, "emoji");
    // The names the table may use. A key outside them is an error, so a misspelt identifier
    // doesn't silently leave its icon as a tile.
    std::set<std::string> ids, kinds;
    for (const IconEntry& entry : entries)
        ids.insert(entry.id);
    for (const IconKind& kind : IconKinds())
        kinds.insert(std::string(kind.name));
    // Checks the text against the font here, on the calling thread, so a missing glyph is reported
    // with its table key and before a piece is made.
    const auto emojiOf = [&](const rapidjson::Value& value, const std::string& key, const std::string& name)
    {
        if (!value.IsString() || !glyphs.hasEmoji(value.GetString()))
            table.fail(key, "\"" + name + "\": the emoji font has no single glyph for this text");
        return std::string(value.GetString());
    };
    const auto read = [&](const char* key, const std::set<std::string>& known, const char* what)
    {
        std::map<std::string, std::string> out;
        const rapidjson::Value& object = table.member(root, key, "emoji");
        if (!object.IsObject())
            table.fail(key, "is not an object");
        for (const auto& member : object.GetObject())
        {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            if (!known.contains(name))
                table.fail(key, "\"" + name + "\" is no " + what);
            // An emoji, or an object of an emoji and how it is changed: the paint its red takes, mirrored,
            // lowered, with a badge.
            if (!member.value.IsObject())
            {
                out[name] = emojiOf(member.value, key, name);
                continue;
            }
            const rapidjson::Value& entry = member.value;
            table.allowOnly(entry, {"emoji", "paint", "flip", "low", "badge"}, name);
            // Builds one text of words in a fixed order: the emoji, the paint, flip, low and the
            // badge. A flipped emoji lowered to 0.8 becomes the emoji followed by " flip
            // low=0.800000". This text is both what Glyphs::icon is given and part of the pieces'
            // keys.
            std::string art = emojiOf(table.member(entry, "emoji", name), key, name);
            if (table.optionalMember(entry, "paint", name) != nullptr)
            {
                const std::string paint = table.string(entry, "paint", name);
                (void)Colour::parse(paint);
                art += ' ' + paint;
            }
            if (table.boolean(entry, "flip", name, false))
                art += " flip";
            if (table.optionalMember(entry, "low", name) != nullptr)
            {
                const double low = table.number(entry, "low", name);
                if (low < 0.3 || low > 1.0)
                    table.fail(name, "\"low\" is not a share from 0.3 to 1");
                art += " low=" + std::to_string(low);
            }
            if (const rapidjson::Value* badge = table.optionalMember(entry, "badge", name))
                art += " +" + emojiOf(*badge, key, name);
            out[name] = std::move(art);
        }
        return out;
    };
    const std::map<std::string, std::string> groups = read("groups", kinds, "icon kind");
    const std::map<std::string, std::string> items = read("items", ids, "identifier of the content tables");
    std::map<std::string, std::string> chosen;
    // An entry found in neither map stays out of the result, which buildBundle turns into an empty
    // text and so a labelled tile. The kind indexes IconKinds(), so it has to lie within that
    // table.
    for (const IconEntry& entry : entries)
    {
        if (const auto own = items.find(entry.id); own != items.end())
            chosen[entry.id] = own->second;
        else if (const auto group =
                     groups.find(std::string(IconKinds()[static_cast<std::size_t>(entry.kind)].name));
                 group != groups.end())
            chosen[entry.id] = group->second;
    }
    return chosen;
}

// The colour of the rim round each kind's icons: the kind's own, else the style's.
std::map<std::string, std::string> iconRims(const JsonTable& table, const Style& style)
{
    std::map<std::string, std::string> rims;
    // Filling in every kind first does two jobs: rims.at can't miss later, and the map itself
    // tells a known kind from a misspelt one.
    for (const IconKind& kind : IconKinds())
        rims[std::string(kind.name)] = style.iconRimColour;
    const rapidjson::Value* own = table.optionalMember(table.root(), "rims", "emoji");
    if (own == nullptr)
        return rims;
    if (!own->IsObject())
        table.fail("rims", "is not an object");
    for (const auto& member : own->GetObject())
    {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (!rims.contains(name))
            table.fail("rims", "\"" + name + "\" is no icon kind");
        const std::string colour = table.string(*own, name, "rims");
        (void)style.colour(colour);
        rims[name] = colour;
    }
    return rims;
}

Canvas labelledTile(const Style& style, const Glyphs& glyphs, const std::string& label, int size, float scale)
{
    Canvas tile(size, size);
    const float s = static_cast<float>(size);
    // At scale 1.5 a tile of 192 pixels gets a body at 6 that is 180 wide. The label then starts
    // at 12 and may be 168 wide, which keeps 4 points clear inside both edges.
    const Rect body{scale * 4, scale * 4, s - scale * 8, s - scale * 8};
    const Colour fill = style.colour("track");
    fillRoundedRect(tile, body, style.iconRadius * scale, fill.mixed(Colour{1, 1, 1, 1}, 0.2f), fill);
    strokeRoundedRect(tile, body, style.iconRadius * scale, style.outlineWidth * scale,
                      fill.scaled(style.outlineDarken));
    tile.draw(glyphs.text(label, static_cast<int>(body.width - 8 * scale), size, style.iconLabelSize * scale,
                          style.colour("ink")),
              static_cast<int>(body.x + 4 * scale), 0);
    return tile;
}

// Copies the files of the tree but those that `skip` names (which other pieces write).
std::vector<std::string> copyTree(const fs::path& from, const fs::path& to, const fs::path& bundle,
                                  std::string_view skip = {})
{
    std::vector<std::string> files;
    const auto copyOne = [&](const fs::path& source, const fs::path& target)
    {
        const std::string text = readFile(source);
        std::error_code error;
        // An unchanged file isn't written again, so its time stays, yet it is still listed below:
        // a path left out of the list could be removed as stale at the end of the run.
        if (!fs::exists(target, error) || readFile(target) != text)
            writeFile(target, text);
        files.push_back(fs::relative(target, bundle).string());
    };
    if (!fs::exists(from))
        throw BundleError(from.string() + " is missing");
    // A single file is copied to the target path itself, and skip isn't looked at. In a folder,
    // skip is compared with the bare file name, so it applies at any depth.
    if (fs::is_regular_file(from))
        copyOne(from, to);
    else if (fs::is_directory(from))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
            if (entry.is_regular_file() && (skip.empty() || entry.path().filename() != skip))
                copyOne(entry.path(), to / fs::relative(entry.path(), from));
    return files;
}

} // namespace

// Reads and checks the tables first, even if no piece turns out to be stale, so an error in them
// ends the run before a file is written.
BundleReport buildBundle(const BundleOptions& options)
{
    const Sources sources(options.source);
    const Style style = Style::read(sources.style);
    const ArtKit kit(sources.kit, style);
    const std::vector<FontRow> fonts = readFontRows(sources.fonts);
    const std::vector<SoundRow> sounds = readSoundRows(sources.sounds);
    const auto label =
        std::find_if(fonts.begin(), fonts.end(),
                     [](const FontRow& row) { return row.name == "Fonts/RobotoCondensed-Bold.ttf"; });
    if (label == fonts.end())
        throw BundleError("the fonts table lacks \"Fonts/RobotoCondensed-Bold.ttf\", the labels' font");
    for (const FontRow& row : fonts)
        requireFontFile(row);
    const fs::path labelFont = label->file;
    const Glyphs checkGlyphs(options.emojiFont, labelFont);

    // This program is an input of every piece it draws or synthesizes.
    Key programKey;
    // Linux gives the running program's file under this path. Its bytes are hashed once and the
    // 16-digit result goes into the keys below, so a rebuilt program makes its drawings, sounds
    // and item texts again. Fonts and copies don't take it.
    programKey.add(readFile("/proc/self/exe"));
    const std::string program = programKey.text();
    // The raw text and not the parsed values, so even an edit that changes no value makes the
    // drawn pieces again.
    const std::string styleText = readFile(options.source / "Art/Style.json");
    const fs::path& out = options.output;
    // The closures stored here capture what belongs to a loop's turn by value and longer-lived
    // locals by reference. A loop variable captured by reference would be gone by the time a
    // worker runs the closure.
    std::vector<Piece> pieces;

    // The art kit: one piece per sheet (or picture file) and density.
    std::map<std::string, std::vector<const KitRow*>> bySheet;
    // A row without a sheet becomes a group of its own under "file:" and its name. The kit has
    // checked that such names differ, so each of these groups holds one row. The pointers stay
    // valid because kit is const and outlives the workers.
    for (const KitRow& row : kit.rows())
        bySheet[row.sheet.empty() ? "file:" + row.name : row.sheet].push_back(&row);
    for (const auto& group : bySheet)
        for (const Density& density : kDensities)
        {
            const std::string& sheet = group.first;
            const std::vector<const KitRow*>& rows = group.second;
            Key key;
            // The rows are fed in table order, so moving a row within its sheet gives a new key
            // just as editing it does.
            key.add(program).add(styleText).add(density.folder);
            for (const KitRow* row : rows)
                key.add(row->source);
            key.addFileStamp(options.emojiFont).addFileStamp(labelFont);
            pieces.push_back(
                {"art:" + sheet + ":" + density.folder, key.text(),
                 [&, sheet, rows, density](const Glyphs& glyphs)
                 {
                     const fs::path folder = out / density.folder;
                     std::vector<SheetFrame> frames;
                     for (const KitRow* row : rows)
                         for (SheetFrame& frame : kit.draw(*row, density.scale, glyphs))
                             frames.push_back(std::move(frame));
                     if (sheet.starts_with("file:"))
                     {
                         const SheetFrame& frame = frames.front();
                         writePng(folder / frame.name, frame.picture.width(), frame.picture.height(),
                                  frame.picture.rgba8());
                         return std::vector<std::string>{std::string(density.folder) + "/" + frame.name};
                     }
                     writeSheet(folder, sheet, frames);
                     return std::vector<std::string>{std::string(density.folder) + "/" + sheet + ".png",
                                                     std::string(density.folder) + "/" + sheet + ".plist"};
                 }});
        }

    // The icon sheets: every identifier of its kind, from its emoji or as a labelled tile.
    const std::vector<IconEntry>& entries = options.icons;
    const std::map<std::string, std::string> chosen = iconEmoji(sources.emoji, entries, checkGlyphs);
    const std::map<std::string, std::string> rims = iconRims(sources.emoji, style);
    for (int kind = 0; kind < kIconKindCount; ++kind)
    {
        const IconKind& iconKind = IconKinds()[static_cast<std::size_t>(kind)];
        std::vector<std::pair<std::string, std::string>> icons; // frame name, emoji or "" for a tile
        std::vector<std::string> ids;
        for (const IconEntry& entry : entries)
            if (entry.kind == kind)
            {
                const auto found = chosen.find(entry.id);
                const std::string emoji = found != chosen.end() ? found->second : "";
                icons.emplace_back(IconFrameName(iconKind, entry.id), emoji);
                // ids runs in step with icons: ids[i] is the label if icons[i] becomes a tile.
                // Both lists have to grow together.
                ids.push_back(entry.id);
                // The items screens show clothes as each model wears them: one frame per model.
                if (iconKind.name == "Clothes")
                    for (std::size_t model = 0; model < kCharacterModelNames.Size(); ++model)
                    {
                        // The model's name goes in front of the identifier, while the emoji stays
                        // that of the garment, so a model's frame differs only in its name or, for
                        // a tile, in its label.
                        const std::string worn =
                            kCharacterModelNames.Name(static_cast<CharacterModel>(model)) + entry.id;
                        icons.emplace_back(IconFrameName(iconKind, worn), emoji);
                        ids.push_back(worn);
                    }
            }
        const std::string sheet(iconKind.sheet.substr(0, iconKind.sheet.rfind('.')));
        for (const Density& density : kDensities)
        {
            Key key;
            const std::string rim = rims.at(std::string(iconKind.name));
            key.add(program).add(styleText).add(density.folder).add(sheet).add(rim);
            for (const auto& [frame, emoji] : icons)
                key.add(frame).add(emoji);
            key.addFileStamp(options.emojiFont).addFileStamp(labelFont);
            pieces.push_back(
                {"icons:" + sheet + ":" + density.folder, key.text(),
                 [&, sheet, icons, ids, density, rim,
                  itemFolder = std::string(iconKind.folder)](const Glyphs& glyphs)
                 {
                     // A size of 128 points at density 1.5 is 192 pixels, and a fill of 0.86 gives
                     // an inner side of 165. The offset (192 - 165) / 2 is 13, so 13 pixels stay
                     // free on the left and 14 on the right.
                     const int size = static_cast<int>(std::lround(style.iconSize * density.scale));
                     const int inner = static_cast<int>(std::lround(size * style.iconFill));
                     std::vector<SheetFrame> frames;
                     for (std::size_t i = 0; i < icons.size(); ++i)
                     {
                         Canvas picture(size, size);
                         if (icons[i].second.empty())
                             picture = labelledTile(style, glyphs, ids[i], size, density.scale);
                         else
                             picture.draw(glyphs.icon(icons[i].second, inner, style.rim(density.scale, rim)),
                                          (size - inner) / 2, (size - inner) / 2);
                         frames.push_back({icons[i].first, std::move(picture)});
                     }
                     const fs::path folder = out / density.folder;
                     const std::vector<Placement> placements = writeSheet(folder, sheet, frames);
                     std::vector<std::string> files{std::string(density.folder) + "/" + sheet + ".png",
                                                    std::string(density.folder) + "/" + sheet + ".plist"};
                     // The message screen finds a kind's sheet in the kind's folder, its frames named
                     // without the folder: a description there of the same texture.
                     if (!itemFolder.empty())
                     {
                         // The copy drops as many characters from each name as the folder has,
                         // relying on the frame names to begin with the folder. The placements of
                         // the main sheet stay as they are.
                         std::vector<Placement> inFolder = placements;
                         for (Placement& placement : inFolder)
                             placement.name.erase(0, itemFolder.size());
                         // The sheet's size is taken from the file just written, since writeSheet
                         // hands back only the placements.
                         const std::string png = readFile(folder / (sheet + ".png"));
                         const auto number = [&png](std::size_t at)
                         {
                             // PNG stores numbers with the high byte first. The casts to unsigned
                             // char keep bytes above 127 from turning negative. The bytes 0, 0, 4,
                             // 0 give 1024.
                             return static_cast<int>(static_cast<unsigned char>(png[at]) << 24 |
                                                     static_cast<unsigned char>(png[at + 1]) << 16 |
                                                     static_cast<unsigned char>(png[at + 2]) << 8 |
                                                     static_cast<unsigned char>(png[at + 3]));
                         };
                         // Width sits at byte 16 and height at byte 20 of a PNG, four bytes each,
                         // so byte 23 is the last one read and 24 bytes are enough.
                         if (png.size() < 24)
                             throw BundleError(sheet + ".png: no PNG header");
                         writeFile(
                             folder / itemFolder / (sheet + ".plist"),
                             sheetPropertyList("../" + sheet + ".png", number(16), number(20), inFolder));
                         // The folder is joined to the name directly, so iconKind.folder has to
                         // end in a slash.
                         files.push_back(std::string(density.folder) + "/" + itemFolder + sheet + ".plist");
                     }
                     return files;
                 }});
        }
    }

    // The item pictures of the five inventory categories, each a file of its own ("<folder><id>.png",
    // the accommodations as ".jpg"), drawn as their icons.
    for (int kind = 0; kind < 5; ++kind)
    {
        // Relies on the inventory categories being the first five rows of IconKinds(); the
        // character's clothes below are likewise picked by kind 4.
        const IconKind& iconKind = IconKinds()[static_cast<std::size_t>(kind)];
        const bool jpeg = iconKind.name == "Accommodation";
        std::vector<std::pair<std::string, std::string>> pictures; // identifier, emoji or ""
        for (const IconEntry& entry : entries)
            if (entry.kind == kind)
            {
                const auto found = chosen.find(entry.id);
                pictures.emplace_back(entry.id, found != chosen.end() ? found->second : "");
            }
        for (const Density& density : kDensities)
        {
            Key key;
            const std::string rim = rims.at(std::string(iconKind.name));
            key.add(program).add(styleText).add(density.folder).add(iconKind.name).add(rim);
            for (const auto& [id, emoji] : pictures)
                key.add(id).add(emoji);
            key.addFileStamp(options.emojiFont).addFileStamp(labelFont);
            pieces.push_back(
                {"pictures:" + std::string(iconKind.name) + ":" + density.folder, key.text(),
                 [&, iconKind, jpeg, pictures, density, rim](const Glyphs& glyphs)
                 {
                     const int size = static_cast<int>(std::lround(style.iconSize * density.scale));
                     const int inner = static_cast<int>(std::lround(size * style.iconFill));
                     std::vector<std::string> files;
                     for (const auto& [id, emoji] : pictures)
                     {
                         Canvas picture(size, size);
                         if (emoji.empty())
                             picture = labelledTile(style, glyphs, id, size, density.scale);
                         else
                             picture.draw(glyphs.icon(emoji, inner, style.rim(density.scale, rim)),
                                          (size - inner) / 2, (size - inner) / 2);
                         const std::string name =
                             std::string(iconKind.folder) + id + (jpeg ? ".jpg" : ".png");
                         const fs::path path = out / density.folder / name;
                         // JPEG has no transparency, so this writer is also given a colour, the
                         // palette's "card".
                         if (jpeg)
                             writeJpeg(path, picture, style.colour("card"));
                         else
                             writePng(path, picture.width(), picture.height(), picture.rgba8());
                         files.push_back(std::string(density.folder) + "/" + name);
                     }
                     return files;
                 }});
        }
    }

    // The character: its sheet "Character.plist" and each of its frames as a file of its own.
    std::map<std::string, std::string> clothesEmoji;
    for (const IconEntry& entry : entries)
        if (entry.kind == 4)
        {
            const auto found = chosen.find(entry.id);
            clothesEmoji[entry.id] = found != chosen.end() ? found->second : "";
        }
    for (const Density& density : kDensities)
    {
        Key key;
        key.add(program).add(styleText).add(density.folder).add("character");
        for (const auto& [id, emoji] : clothesEmoji)
            key.add(id).add(emoji);
        key.addFileStamp(options.emojiFont).addFileStamp(labelFont);
        pieces.push_back({std::string("character:") + density.folder, key.text(),
                          [&, clothesEmoji, density](const Glyphs& glyphs)
                          {
                              const fs::path folder = out / density.folder;
                              const std::vector<SheetFrame> frames =
                                  drawCharacterFrames(style, glyphs, density.scale, clothesEmoji);
                              // The sheet is packed with transparent margins trimmed, while the
                              // files written below come from the untrimmed pictures in frames.
                              writeSheet(folder, "Character", frames, Trim::TransparentMargins);
                              std::vector<std::string> files = {
                                  std::string(density.folder) + "/Character.png",
                                  std::string(density.folder) + "/Character.plist"};
                              for (const SheetFrame& frame : frames)
                              {
                                  writePng(folder / frame.name, frame.picture.width(), frame.picture.height(),
                                           frame.picture.rgba8());
                                  files.push_back(std::string(density.folder) + "/" + frame.name);
                              }
                              return files;
                          }});
    }

    // Fonts: copies (or one face of a collection, or a merge) of the Debian files.
    for (const FontRow& row : fonts)
    {
        Key key;
        // The program isn't part of this key, so rebuilding it leaves the fonts alone. The source
        // files count by their stamps, and the merge script counts only for fonts that are merged.
        key.add(row.name).add(std::to_string(row.face)).addFileStamp(row.file);
        for (const FontSource& source : row.merge)
            key.add(source.ranges).addFileStamp(source.file);
        if (!row.merge.empty())
            key.addFileStamp(VELMORA_MERGE_FONTS_SCRIPT);
        pieces.push_back({"font:" + row.name, key.text(),
                          [&out, row](const Glyphs&)
                          {
                              writeFile(out / row.name, fontBytes(row));
                              return std::vector<std::string>{row.name};
                          }});
    }

    // Sounds.
    for (const SoundRow& row : sounds)
    {
        Key key;
        key.add(program).add(row.name).add(JsonTable::text(*row.spec));
        // A sound that names a theme also depends on that theme's file, which the row's text alone
        // doesn't show: a replaced .oga with another size or time gives a new key.
        if (const rapidjson::Value* theme = sources.sounds.optionalMember(*row.spec, "theme", row.where);
            theme != nullptr && theme->IsString())
            key.addFileStamp(options.soundTheme / (std::string(theme->GetString()) + ".oga"));
        pieces.push_back({"sound:" + row.name, key.text(),
                          [&, row](const Glyphs&)
                          {
                              writeSound(out / row.name, makeSound(sources.sounds, row, options.soundTheme));
                              return std::vector<std::string>{row.name};
                          }});
    }

    // What the items do, in every language that has its templates: written from the content tables (part
    // of this program) and the language's texts, in place of the templates.
    const fs::path localization = options.source / "Localization";
    std::map<std::string, std::string> languageTexts; // code: every text file of the language, in order
    if (fs::is_directory(localization))
        for (const fs::directory_entry& entry : fs::directory_iterator(localization))
            if (entry.is_directory())
            {
                std::vector<fs::path> files;
                for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
                    if (file.is_regular_file() && file.path().extension() == ".json")
                        files.push_back(file.path());
                // The order of a directory_iterator is unspecified, so without sorting the same
                // texts could give another key on the next run.
                std::sort(files.begin(), files.end());
                std::string& texts = languageTexts[entry.path().filename().string()];
                for (const fs::path& file : files)
                    texts += file.filename().string() + "\n" + readFile(file) + "\n";
            }
    for (const auto& [code, texts] : languageTexts)
    {
        if (!fs::exists(localization / code / kItemEffectsFile))
            continue;
        Key key;
        const auto english = languageTexts.find("en");
        // The English texts are part of each language's key, so a change to them makes the other
        // languages' files again. For English itself they are added twice, which only makes the
        // hashed text longer.
        key.add(program).add(code).add(texts).add(english != languageTexts.end() ? english->second : "");
        const std::string file = "Localization/" + code + "/" + std::string(kItemEffectsFile);
        pieces.push_back({"texts:" + file, key.text(),
                          [&, language = code, file](const Glyphs&)
                          {
                              Text::Localization merged;
                              loadLanguage(merged, localization, language);
                              const Settings::Balance balance(Settings::kBuiltIn);
                              writeFile(out / file, itemEffectsDocument(itemEffectTexts(merged, balance)));
                              return std::vector<std::string>{file};
                          }});
    }

    // Copies: the texts (but the templates above), the tower table, the particle systems and the
    // configuration, checked against the bundle's own copy.
    for (const char* copy : {"Localization", "Settings", "Particles", "Info.plist"})
    {
        // An empty key makes a piece stale on each run. copyTree compares the files itself, so an
        // unchanged tree costs only the reading, and the report's counts leave these pieces out.
        pieces.push_back({std::string("copy:") + copy, "", [&, copy](const Glyphs&) {
                              return copyTree(options.source / copy, out / copy, out, kItemEffectsFile);
                          }});
    }

    // Make what is out of date.
    const fs::path manifestPath = options.cache / "pieces";
    const Manifest previous = Manifest::read(manifestPath);
    Manifest next;
    // Points into pieces, which must not grow or move from here on.
    std::vector<const Piece*> stale;
    BundleReport report;
    for (const Piece& piece : pieces)
    {
        const auto found = previous.pieces.find(piece.name);
        // A piece is kept only if the last run knew it, its key is neither empty nor changed, and
        // its files are still there. One deleted file thus brings back its whole piece. The files
        // are looked for, not read.
        const bool present = found != previous.pieces.end() && !piece.key.empty() &&
                             found->second.key == piece.key &&
                             std::all_of(found->second.files.begin(), found->second.files.end(),
                                         [&](const std::string& file) { return fs::exists(out / file); });
        if (present)
        {
            next.pieces[piece.name] = found->second;
            ++report.kept;
        }
        else
            stale.push_back(&piece);
    }
    // Guards next.pieces and failure, which the workers share. report is touched by this thread
    // alone and needs no lock.
    std::mutex lock;
    // Each cursor++ hands out an index once. With three stale pieces and two threads, they take 0
    // and 1, the first to finish takes 2, and both stop on an index past the end.
    std::atomic<std::size_t> cursor{0};
    std::string failure;
    const auto work = [&]
    {
        // An exception that left a thread's function would end the program, so the whole body, the
        // making of the Glyphs included, is inside the try.
        try
        {
            const Glyphs glyphs(options.emojiFont, labelFont);
            for (std::size_t i = cursor++; i < stale.size(); i = cursor++)
            {
                {
                    // After a failure the other workers finish the piece they are on and take no
                    // further one.
                    const std::lock_guard<std::mutex> guard(lock);
                    if (!failure.empty())
                        return;
                }
                // Made outside the lock, since holding it here would let only one piece run at a
                // time.
                std::vector<std::string> files = stale[i]->make(glyphs);
                const std::lock_guard<std::mutex> guard(lock);
                next.pieces[stale[i]->name] = {stale[i]->key, std::move(files)};
            }
        }
        catch (const std::exception& error)
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (failure.empty())
                failure = error.what();
        }
    };
    std::vector<std::thread> workers;
    const int jobs = std::clamp(options.jobs, 1, 16);
    // Counts from 1 because this thread works as well. With 8 jobs and 3 stale pieces two threads
    // are started; with nothing stale this thread alone looks and stops.
    for (int j = 1; j < std::min<int>(jobs, static_cast<int>(stale.size())); ++j)
        workers.emplace_back(work);
    work();
    // Has to come before failure and next are read and before the locals that the closures refer
    // to go away. Destroying a thread that is still joinable would end the program.
    for (std::thread& worker : workers)
        worker.join();
    // Throws before old files are removed and the manifest is written. The last manifest stays, so
    // pieces whose keys changed are made again in the next run.
    if (!failure.empty())
        throw BundleError(failure);
    for (const Piece* piece : stale)
        if (!piece->key.empty())
            ++report.written;

    // Files of the last run that no piece wrote this time.
    std::set<std::string> current;
    // Gathers the files of the whole run instead of comparing piece by piece, so a file that moved
    // from one piece to another isn't deleted.
    for (const auto& [name, entry] : next.pieces)
        current.insert(entry.files.begin(), entry.files.end());
    // fs::remove returns false for a file that is already gone, so only real deletions are
    // counted. Folders left empty stay.
    for (const auto& [name, entry] : previous.pieces)
        for (const std::string& file : entry.files)
            if (!current.contains(file) && fs::remove(out / file))
                ++report.removed;
    fs::create_directories(options.cache);
    // Written last: a run cut short before this leaves the old manifest, and the next run goes
    // through the removals again.
    next.write(manifestPath);
    return report;
}

namespace
{
// Held while a run reads and writes its cache; the kernel lets it go with the process.
class CacheLock
{
public:
    // LOCK_EX waits until another holder lets go. O_CLOEXEC keeps the descriptor out of programs
    // started meanwhile, which could otherwise hold the lock on after this run had closed it.
    explicit CacheLock(const char* path) : fd_(open(path, O_CREAT | O_RDWR | O_CLOEXEC, 0644))
    {
        if (fd_ >= 0 && flock(fd_, LOCK_EX) == 0)
            return;
        // Taken before close, which may change errno. The destructor doesn't run when the
        // constructor throws, so the descriptor has to be closed here.
        const std::string why = std::strerror(errno);
        if (fd_ >= 0)
            close(fd_);
        throw BundleError(std::string("cannot lock the cache's ") + path + ": " + why);
    }
    ~CacheLock()
    {
        // Closing the descriptor releases the lock; the file itself stays for the next run.
        if (fd_ >= 0)
            close(fd_);
    }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

private:
    int fd_;
};
} // namespace

// Returns 0 for a finished bundle, 1 for a failed run and 2 for wrong arguments. The loop starts
// at index 0, so arguments must not hold the program's name.
int runBundleTool(const std::vector<std::string>& arguments)
{
    BundleOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // An option at the end without its value matches no branch and ends in the usage message.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--source" && hasValue)
            options.source = arguments[++i];
        else if (argument == "--output" && hasValue)
            options.output = arguments[++i];
        else if (argument == "--cache" && hasValue)
            options.cache = arguments[++i];
        else if (argument == "--jobs" && hasValue)
        {
            char* end = nullptr;
            const long jobs = std::strtol(arguments[++i].c_str(), &end, 10);
            // "8x" stops strtol at the x and is refused. An empty text gives 0 and fails the
            // range, and so does a number too big for a long, which strtol clamps to the largest
            // one.
            if (end == nullptr || *end != '\0' || jobs < 1 || jobs > 16)
            {
                logger.warning("--jobs takes a number from 1 to 16");
                return 2;
            }
            options.jobs = static_cast<int>(jobs);
        }
        else
        {
            logger.warning("usage: velmora_make_bundle --source DIR --output DIR --cache DIR [--jobs N]");
            return 2;
        }
    }
    if (options.source.empty() || options.output.empty() || options.cache.empty())
    {
        logger.warning("usage: velmora_make_bundle --source DIR --output DIR --cache DIR [--jobs N]");
        return 2;
    }
    try
    {
        // One run at a time over a cache: a second waits, then finds the pieces current.
        fs::create_directories(options.cache);
        // Made inside the try, so a lock that can't be had ends in the error line and exit code 1.
        // It is held until the result is logged. The temporary path lives to the end of this
        // statement, which is long enough as only the constructor reads it.
        const CacheLock lock((options.cache / "lock").c_str());
        // Starts after the lock is held, so time spent waiting for another run isn't counted.
        const auto start = std::chrono::steady_clock::now();
        const BundleReport report = buildBundle(options);
        const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        logger.info("{} pieces made, {} kept, {} stale files removed in {} ms", report.written, report.kept,
                    report.removed, milliseconds);
        return 0;
    }
    catch (const std::exception& error)
    {
        logger.error("{}", error.what());
        return 1;
    }
}

} // namespace Velmora::Bundle
