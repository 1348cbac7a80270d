/*
 * Fills a hash map from a FlatBuffers file of key/text pairs and answers text lookups from it. A
 * load clears the map, reads and verifies the file, then copies the strings out, so nothing points
 * into the file's bytes afterwards. A lookup that finds no entry returns its key, so after a
 * failed load the keys themselves appear as text.
 */
#include "extensions/kilnstudio/LocalizationManager.h"

#include <flatbuffers/flatbuffers.h>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/schema/Localization_generated.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

BinLocalizationManager::BinLocalizationManager()
{
    _table.max_load_factor(1.0f);
}

BinLocalizationManager* BinLocalizationManager::getInstance()
{
    static auto* instance = new BinLocalizationManager();
    return instance;
}

bool BinLocalizationManager::load(std::string_view fileName)
{
    _table.clear();
    const kiln::Data data = kiln::FileUtils::getInstance()->getDataFromFile(fileName);
    if (data.isNull())
    {
        logger.warning("localization table {} refused: it cannot be read", fileName);
        return false;
    }
    flatbuffers::Verifier verifier(data.getBytes(), static_cast<std::size_t>(data.getSize()));
    // The generated accessors follow the offsets in the bytes unchecked, so verification has to
    // come before the first of them.
    if (!schema::VerifyLocalizationTableBuffer(verifier))
    {
        logger.warning("localization table {} refused: it does not verify", fileName);
        return false;
    }
    const auto* entries = schema::GetLocalizationTable(data.getBytes())->entries();
    if (entries == nullptr)
    {
        logger.warning("localization table {} refused: it has no entries", fileName);
        return false;
    }
    for (const schema::LocalizationEntry* entry : *entries)
    {
        if (entry->key() == nullptr || entry->key()->size() == 0)
            continue;
        const auto* text = entry->text();
        // A later entry replaces an earlier one with the same key. An entry without text is stored
        // as an empty string, so its lookup gives "" and not the key.
        _table.insert_or_assign(entry->key()->str(), text != nullptr ? text->str() : std::string());
    }
    return true;
}

std::string BinLocalizationManager::getText(std::string_view key) const
{
    auto found = _table.find(key);
    return found != _table.end() ? found->second : std::string(key);
}

ILocalizationManager* getCurrentLocalizationManager()
{
    static ILocalizationManager* current = BinLocalizationManager::getInstance();
    return current;
}

} // namespace kilnstudio
