/*
 * Turns atlas text into pages and regions, and passes page images to the texture loader. Both
 * constructors lead to load, which reads line by line: a line without a colon names a page or a
 * region, and a line with one sets a property of whichever is being read. A region's texture
 * coordinates are worked out when the next name or the end of the text closes it, because they
 * need its bounds and its page's size. A page goes to the loader after its last region is closed.
 * Regions point to pages owned by the same atlas.
 */
#include "platform/spine/Atlas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace spine
{

namespace
{
// Returns a narrower view of the same text without copying. '\r' is trimmed too, so lines ending
// in "\r\n" read like those ending in "\n".
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Up to `count` comma-separated integers; missing or malformed ones stay 0.
void readInts(std::string_view text, int* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::size_t comma = text.find(',');
        // The copy gives strtol the terminating null that a view lacks. Without a comma, substr
        // takes all that is left.
        const std::string item(trim(text.substr(0, comma)));
        // strtol sets errno on overflow but does not clear it on success, so an older error would
        // turn a good number into 0.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        // An item without digits leaves `end` at its start, and a long can be wider than an int,
        // hence the range test. With a count of 3, "10, ,30" gives 10, 0 and 30.
        values[i] = end != item.c_str() && errno == 0 && value >= INT_MIN && value <= INT_MAX
                        ? static_cast<int>(value)
                        : 0;
        if (comma == std::string_view::npos)
            return;
        text.remove_prefix(comma + 1);
    }
}

TextureFilter filterOf(std::string_view name)
{
    static constexpr std::pair<std::string_view, TextureFilter> kFilters[] = {
        {"Nearest", TextureFilter::Nearest},
        {"Linear", TextureFilter::Linear},
        {"MipMap", TextureFilter::MipMap},
        {"MipMapNearestNearest", TextureFilter::MipMapNearestNearest},
        {"MipMapLinearNearest", TextureFilter::MipMapLinearNearest},
        {"MipMapNearestLinear", TextureFilter::MipMapNearestLinear},
        {"MipMapLinearLinear", TextureFilter::MipMapLinearLinear},
    };
    // Names must match exactly, including case; anything else gives Unknown.
    for (const auto& [text, filter] : kFilters)
    {
        if (text == name)
            return filter;
    }
    return TextureFilter::Unknown;
}

// Page images sit next to the atlas: absolute names and ".." steps are refused.
bool isSafePageName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    std::size_t start = 0;
    // Compares whole steps between separators, so "a/../b.png" is refused while "a..b.png" passes.
    // Either slash separates on every platform.
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// One "key: value" line.
struct Entry
{
    std::string_view key;
    std::string_view value;
};

bool splitEntry(std::string_view line, Entry& entry)
{
    // Splits at the first colon, so later ones stay in the value. The views point into `line`, and
    // `entry` is left as it was when there is no colon.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    entry.key = trim(line.substr(0, colon));
    entry.value = trim(line.substr(colon + 1));
    return true;
}
} // namespace

Atlas::Atlas(const String& path, TextureLoader* textureLoader, bool createTexture)
    : _textureLoader(textureLoader)
{
    int length = 0;
    const OwnedBlock text(SpineExtension::readFile(path, &length));
    if (!text || length <= 0)
        return;
    const std::size_t slash = path.str().find_last_of("/\\");
    // The slash stays on the folder because load joins it directly to the page name:
    // "maps/a.atlas" gives "maps/".
    const String folder(slash == std::string::npos ? std::string() : path.str().substr(0, slash + 1));
    // load copies the names it keeps into Strings, so the block may be freed when the constructor
    // returns.
    load(std::string_view(text.get(), static_cast<std::size_t>(length)), folder, createTexture);
}

Atlas::Atlas(const char* text, int length, const String& folder, TextureLoader* textureLoader,
             bool createTexture)
    : _textureLoader(textureLoader)
{
    if (text != nullptr && length > 0)
        load(std::string_view(text, static_cast<std::size_t>(length)), folder, createTexture);
}

Atlas::~Atlas()
{
    if (_textureLoader == nullptr)
        return;
    // This runs before the members are destroyed, so the pages still hold their textures. A page
    // that was never given one is skipped.
    for (const auto& page : _pages)
    {
        if (page->getRendererObject() != nullptr)
            _textureLoader->unload(page->getRendererObject());
    }
}

AtlasRegion* Atlas::findRegion(const String& name) const
{
    for (const auto& region : _regions)
    {
        if (region->name == name)
            return region.get();
    }
    return nullptr;
}

void Atlas::load(std::string_view text, const String& folder, bool createTexture)
{
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool pageEnded = true; // a name line after a blank line (or at the start) begins a page
    auto finishRegion = [&]
    {
        if (region == nullptr)
            return;
        // Without original sizes the image counts as untrimmed, and its original size is its
        // packed one.
        if (region->originalWidth == 0 && region->originalHeight == 0)
        {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        const float pageWidth = page->width > 0 ? static_cast<float>(page->width) : 0.0f;
        const float pageHeight = page->height > 0 ? static_cast<float>(page->height) : 0.0f;
        // `width` and `height` describe the upright image, so a rotated region swaps them on the
        // page. With x 32, width 64, height 16 and a page 128 wide, u is 0.25 and u2 is 48 / 128 =
        // 0.375.
        const int packedWidth = region->rotate ? region->height : region->width;
        const int packedHeight = region->rotate ? region->width : region->height;
        // Guards the divisions: with no page size read, the coordinates stay 0.
        if (pageWidth > 0.0f && pageHeight > 0.0f)
        {
            region->u = static_cast<float>(region->x) / pageWidth;
            region->v = static_cast<float>(region->y) / pageHeight;
            // Added as long long because x plus the width can exceed an int.
            region->u2 = static_cast<float>(static_cast<long long>(region->x) + packedWidth) / pageWidth;
            region->v2 = static_cast<float>(static_cast<long long>(region->y) + packedHeight) / pageHeight;
        }
        region = nullptr;
    };
    auto finishPage = [&]
    {
        // The region must be closed while `page` is still its own page, and before the loader
        // runs, since the loader may write a new page size.
        finishRegion();
        if (page != nullptr && createTexture && _textureLoader != nullptr && !page->texturePath.isEmpty())
            _textureLoader->load(*page, page->texturePath);
    };

    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
        {
            pageEnded = true;
            continue;
        }
        if (line.front() == '#')
            continue;
        Entry entry;
        // Without a colon the line is a name: a page's after a blank line or at the start, a
        // region's otherwise.
        if (!splitEntry(line, entry))
        {
            if (pageEnded)
            {
                finishPage();
                _pages.push_back(makeOwned<AtlasPage>(__FILE__, __LINE__, String(line)));
                // The raw pointer stays valid when the vector grows, because growth moves the
                // owners and not the pages.
                page = _pages.back().get();
                // A refused name still makes a page, so its regions can be found, but the empty
                // path keeps finishPage from loading an image.
                if (isSafePageName(line))
                    page->texturePath = String(folder.str() + std::string(line));
                pageEnded = false;
            }
            else if (page != nullptr)
            {
                finishRegion();
                _regions.push_back(makeOwned<AtlasRegion>(__FILE__, __LINE__));
                region = _regions.back().get();
                region->page = page;
                region->name = String(line);
            }
            continue;
        }
        // Once a region has begun, entries go to it, so page properties count only before the
        // page's first region. Unknown keys are ignored.
        if (region != nullptr)
        {
            int values[4] = {};
            if (entry.key == "bounds")
            {
                readInts(entry.value, values, 4);
                region->x = values[0];
                region->y = values[1];
                // Negative sizes become 0, while x and y are kept as read.
                region->width = values[2] > 0 ? values[2] : 0;
                region->height = values[3] > 0 ? values[3] : 0;
            }
            else if (entry.key == "offsets")
            {
                readInts(entry.value, values, 4);
                region->offsetX = values[0];
                region->offsetY = values[1];
                region->originalWidth = values[2] > 0 ? values[2] : 0;
                region->originalHeight = values[3] > 0 ? values[3] : 0;
            }
            else if (entry.key == "rotate")
            {
                region->rotate = entry.value == "true" || entry.value == "90";
            }
        }
        else if (page != nullptr)
        {
            if (entry.key == "size")
            {
                int values[2] = {};
                readInts(entry.value, values, 2);
                page->width = values[0] > 0 ? values[0] : 0;
                page->height = values[1] > 0 ? values[1] : 0;
            }
            else if (entry.key == "filter")
            {
                const std::size_t comma = entry.value.find(',');
                page->minFilter = filterOf(trim(entry.value.substr(0, comma)));
                // A single name serves for both filters.
                page->magFilter = comma == std::string_view::npos
                                      ? page->minFilter
                                      : filterOf(trim(entry.value.substr(comma + 1)));
            }
            else if (entry.key == "repeat")
            {
                const bool x = entry.value == "x" || entry.value == "xy";
                const bool y = entry.value == "y" || entry.value == "xy";
                page->uWrap = x ? TextureWrap::Repeat : TextureWrap::ClampToEdge;
                page->vWrap = y ? TextureWrap::Repeat : TextureWrap::ClampToEdge;
            }
        }
    }
    // No name line follows the last page, so it is closed here. For text without any page this
    // does nothing.
    finishPage();
}

} // namespace spine
