/*
 * Turns a path into decoded armature records, reading a path once and passing its contents to the
 * decoder that its extension selects. loadFile notes the path, reads the file, fills a DataInfo
 * with the name and folder, and hands both to the decoder, which adds records to the data manager
 * itself. The rest are helpers the decoders call back: two finish a track once its frames are
 * collected, and two resolve names found inside a file and register sprite sheets.
 */
#include "extensions/kilnstudio/armature/DataReaderHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/DataReaderSupport.h"
#include "extensions/kilnstudio/armature/ReadValues.h"

namespace kilnstudio
{

namespace
{
constexpr kiln::Logger logger{"ARMATURE"};
constexpr double kPi = 3.14159265358979323846;
} // namespace

DataReaderHelper* DataReaderHelper::getInstance()
{
    static auto* reader = new DataReaderHelper();
    return reader;
}

// ---- Files ----------------------------------------------------------------------------------------------

bool DataReaderHelper::hasRead(std::string_view filePath) const
{
    // Paths are compared as passed, not as resolved, so two spellings of one file are two entries.
    return std::find(_filesRead.begin(), _filesRead.end(), filePath) != _filesRead.end();
}

void DataReaderHelper::forgetFile(std::string_view filePath)
{
    // Erasing one match is enough, because loadFile appends a path only when it is not in the list
    // yet.
    if (const auto found = std::find(_filesRead.begin(), _filesRead.end(), filePath);
        found != _filesRead.end())
        _filesRead.erase(found);
}

void DataReaderHelper::loadFile(std::string_view filePath)
{
    if (hasRead(filePath))
        return;
    _filesRead.emplace_back(filePath);

    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string extension = files->getFileExtension(filePath);
    const std::string fullPath = files->fullPathForFilename(filePath);

    kiln::Data bytes;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_fileReadLock);
        if (extension == ".ksb")
        {
            kiln::ResizableBufferAdapter<kiln::Data> buffer(&bytes);
            (void)files->readFileInto(fullPath, &buffer); // a failed read leaves nothing to decode
        }
        else
        {
            text = files->getStringFromFile(fullPath);
        }
    }

    DataInfo dataInfo;
    dataInfo.fileName = std::string(filePath);
    dataInfo.baseFilePath = std::string(kiln::folderOf(filePath));

    // A path with any other extension decodes nothing, yet stays in the list of files read.
    if (extension == ".xml")
        decodeXml(text, dataInfo);
    else if (extension == ".json" || extension == ".exportjson")
        decodeJson(text, dataInfo);
    else if (extension == ".ksb")
        decodeBinary(bytes.getBytes(), bytes.isNull() ? 0 : static_cast<std::size_t>(bytes.getSize()),
                     dataInfo);
}

// ---- Track finishing ------------------------------------------------------------------------------------

void DataReaderHelper::unwrapSkews(MovementBoneData& track)
{
    // Moves only the earlier skew. With later = -3.0 and earlier = 3.0 the difference is -6.0,
    // below -pi, so earlier becomes 3.0 - 6.283 = -3.283 and the tween covers 0.283 instead of
    // nearly a full turn.
    auto unwrap = [](float later, float& earlier)
    {
        const float difference = later - earlier;
        if (static_cast<double>(difference) < -kPi || static_cast<double>(difference) > kPi)
        {
            const double turn = difference > 0.0f ? 2.0 * kPi : -2.0 * kPi;
            earlier = armature_values::toFloat(static_cast<double>(earlier) + turn);
        }
    };
    // Going backwards, each pair compares against a later frame that is already corrected, so a
    // shift carries on towards the start. Tracks of zero or one frame skip the loop.
    for (std::size_t k = track.frames.size(); k-- > 1;)
    {
        FrameData& later = *track.frames[k];
        FrameData& earlier = *track.frames[k - 1];
        unwrap(later.skewX, earlier.skewX);
        unwrap(later.skewY, earlier.skewY);
    }
}

void DataReaderHelper::addClosingFrame(MovementBoneData& track)
{
    if (track.frames.empty())
        return;
    auto closing = makeRecord<FrameData>();
    closing->copy(track.frames.back().get());
    // The track's duration must be final by now, since it becomes the index of the closing frame.
    closing->frameIndex = armature_values::toInt(static_cast<double>(track.duration));
    track.addFrameData(closing.get());
}

// ---- Sprite sheets --------------------------------------------------------------------------------------

std::string data_reader::pathInFileFolder(std::string_view name, const DataReaderHelper::DataInfo& dataInfo)
{
    // An empty result means the name cannot be used. It is logged only when a name was given, so
    // an absent name stays silent.
    std::string path = kiln::joinDataPath(dataInfo.baseFilePath, name);
    if (path.empty() && !name.empty())
        logger.warning("\"{}\" named in {} refused: absolute, or outside the resource folder", name,
                       dataInfo.fileName);
    return path;
}

void data_reader::loadSpriteSheet(std::string_view entry, const DataReaderHelper::DataInfo& dataInfo,
                                  bool checkFiles)
{
    // Only the last extension is cut: "hero.v2.png" gives "hero.v2.plist" and "hero.v2.png".
    // Either file of the pair may therefore be listed.
    const std::size_t dot = entry.rfind('.');
    // An entry without an extension names the sheet as it stands.
    const std::string_view stem = dot == std::string_view::npos ? entry : entry.substr(0, dot);
    const std::string plistPath = pathInFileFolder(std::string(stem) + ".plist", dataInfo);
    const std::string imagePath = pathInFileFolder(std::string(stem) + ".png", dataInfo);
    if (plistPath.empty() || imagePath.empty())
        return;
    // Without the check the pair is registered with no look at the disk.
    if (checkFiles)
    {
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        if (!files->isFileExist(plistPath) || !files->isFileExist(imagePath))
            return;
        const kiln::ValueMap sheet = files->readValueMapFromFile(plistPath);
        // Particle settings are stored as .plist files too; this key marks one, and it must not be
        // registered as a sprite sheet.
        if (sheet.find("particleLifespan") != sheet.end())
            return;
    }
    ArmatureDataManager::getInstance()->addSpriteSheet(plistPath, imagePath, dataInfo.fileName);
}

} // namespace kilnstudio
