#pragma once

// Reads armature configuration files into armature records and hands them to the data manager: XML
// (".xml"), JSON (".json", ".exportjson") and the binary JSON document (".ksb"), chosen by the lower-cased
// extension. Each path is read at most once until it is forgotten. The decoders never log: a file that
// does not parse adds nothing, and missing keys give the records' defaults. Records are handed over one by
// one as they are decoded. Names of other files inside a file (sprite sheets, particle lists) are joined
// to the file's folder; absolute names and names climbing out of the resource root are left out.
//
// One process-wide reader and list of files read, created on first use; main thread only (the file read
// itself happens under the reader's lock, nothing else is locked).

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

class BinaryJsonDocument;
class BinaryJsonNode;

class DataReaderHelper : public kiln::Ref
{
public:
    // The reading context of one file.
    struct DataInfo
    {
        // Factor for the positions of JSON and binary records.
        float contentScale = 1.0f;
        // The path as passed to loadFile: the name records are added under.
        std::string fileName;
        // The path up to and including its last '/': the folder names inside the file are joined to.
        std::string baseFilePath;
        // The XML root's "version".
        float formatVersion = 0.0f;
        // The data version of the armature read last (JSON and binary); animations before any armature
        // are read as the armature default, 0.1, has it.
        float dataVersion = 0.1f;
    };

    static DataReaderHelper* getInstance();

    // Reads and decodes the file unless it was read before; it counts as read whatever happens.
    void loadFile(std::string_view filePath);
    // The next loadFile of the path reads it again.
    void forgetFile(std::string_view filePath);
    bool hasRead(std::string_view filePath) const;

    // Whole documents; each adds what it decodes to the data manager under dataInfo.fileName.
    static void decodeXml(std::string_view text, DataInfo& dataInfo);
    static void decodeJson(std::string_view text, DataInfo& dataInfo);
    static void decodeBinary(const unsigned char* bytes, std::size_t size, DataInfo& dataInfo);

    // ---- Track finishing, shared by the three forms -------------------------------------------------
    // Brings each frame's skews within half a turn of its successor's, walking from the last pair back.
    static void unwrapSkews(MovementBoneData& track);
    // Appends a copy of the last frame at the track's duration (nothing for an empty track).
    static void addClosingFrame(MovementBoneData& track);

    // ---- The XML form -------------------------------------------------------------------------------
    static kiln::RefPtr<ArmatureData> decodeArmature(const pugi::xml_node& element, DataInfo& dataInfo);
    static kiln::RefPtr<BoneData> decodeBone(const pugi::xml_node& element, DataInfo& dataInfo);
    static kiln::RefPtr<DisplayData> decodeBoneDisplay(const pugi::xml_node& element, DataInfo& dataInfo);
    static kiln::RefPtr<AnimationData> decodeAnimation(const pugi::xml_node& element, DataInfo& dataInfo);
    static kiln::RefPtr<MovementData> decodeMovement(const pugi::xml_node& element, ArmatureData* armature,
                                                     DataInfo& dataInfo);
    // The parent track element may be empty.
    static kiln::RefPtr<MovementBoneData> decodeMovementBone(const pugi::xml_node& element,
                                                             const pugi::xml_node& parentElement,
                                                             DataInfo& dataInfo);
    // The parent frame element may be empty.
    static kiln::RefPtr<FrameData> decodeFrame(const pugi::xml_node& element,
                                               const pugi::xml_node& parentFrame, DataInfo& dataInfo);
    static kiln::RefPtr<TextureData> decodeTexture(const pugi::xml_node& element, DataInfo& dataInfo);
    static kiln::RefPtr<ContourData> decodeContour(const pugi::xml_node& element, DataInfo& dataInfo);

    // ---- The JSON form ------------------------------------------------------------------------------
    static kiln::RefPtr<ArmatureData> decodeArmature(const rapidjson::Value& json, DataInfo& dataInfo);
    static kiln::RefPtr<BoneData> decodeBone(const rapidjson::Value& json, DataInfo& dataInfo);
    static kiln::RefPtr<DisplayData> decodeBoneDisplay(const rapidjson::Value& json, DataInfo& dataInfo);
    static kiln::RefPtr<AnimationData> decodeAnimation(const rapidjson::Value& json, DataInfo& dataInfo);
    static kiln::RefPtr<MovementData> decodeMovement(const rapidjson::Value& json, DataInfo& dataInfo);
    static kiln::RefPtr<MovementBoneData> decodeMovementBone(const rapidjson::Value& json,
                                                             DataInfo& dataInfo);
    static kiln::RefPtr<FrameData> decodeFrame(const rapidjson::Value& json, DataInfo& dataInfo);
    static kiln::RefPtr<TextureData> decodeTexture(const rapidjson::Value& json);
    static kiln::RefPtr<ContourData> decodeContour(const rapidjson::Value& json);
    static void decodeNode(BaseData& node, const rapidjson::Value& json, const DataInfo& dataInfo);

    // ---- The binary form ----------------------------------------------------------------------------
    // Each takes the open document and a node of it; the display decoder gives null for an element whose
    // member 1 is not "displayType".
    static kiln::RefPtr<ArmatureData> decodeArmature(BinaryJsonDocument& document, const BinaryJsonNode& node,
                                                     DataInfo& dataInfo);
    static kiln::RefPtr<BoneData> decodeBone(BinaryJsonDocument& document, const BinaryJsonNode& node,
                                             DataInfo& dataInfo);
    static kiln::RefPtr<DisplayData> decodeBoneDisplay(BinaryJsonDocument& document,
                                                       const BinaryJsonNode& node, DataInfo& dataInfo);
    static kiln::RefPtr<AnimationData> decodeAnimation(BinaryJsonDocument& document,
                                                       const BinaryJsonNode& node, DataInfo& dataInfo);
    static kiln::RefPtr<MovementData> decodeMovement(BinaryJsonDocument& document, const BinaryJsonNode& node,
                                                     DataInfo& dataInfo);
    static kiln::RefPtr<MovementBoneData> decodeMovementBone(BinaryJsonDocument& document,
                                                             const BinaryJsonNode& node, DataInfo& dataInfo);
    static kiln::RefPtr<FrameData> decodeFrame(BinaryJsonDocument& document, const BinaryJsonNode& node,
                                               DataInfo& dataInfo);
    static kiln::RefPtr<TextureData> decodeTexture(BinaryJsonDocument& document, const BinaryJsonNode& node);
    static kiln::RefPtr<ContourData> decodeContour(BinaryJsonDocument& document, const BinaryJsonNode& node);
    static void decodeNode(BaseData& node, BinaryJsonDocument& document, const BinaryJsonNode& element,
                           const DataInfo& dataInfo);

private:
    DataReaderHelper() = default;

    std::mutex _fileReadLock;
    std::vector<std::string> _filesRead;
};

} // namespace kilnstudio
