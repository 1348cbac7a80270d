/*
 * Turns a saved sound record into the file path and loop flag of a ComAudio. The record arrives as
 * JSON or as binary JSON; readJson and readBinary bring either form into one AudioRecord, and
 * deserialize then applies that to the component. A record that cannot be read therefore leaves
 * the component as it was. The factory record carries createByName, which makes the component by
 * way of create.
 */
#include "extensions/kilnstudio/components/ComAudio.h"

#include <cstdlib>

#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"

namespace kilnstudio
{

namespace
{
kiln::Ref* createByName()
{
    return ComAudio::create();
}

constexpr std::string_view RegisteredName = "ComAudio";
// The name given here differs from ComAudio::Name, which the constructor sets and deserialize
// compares with a record's class name, so neither constant can stand in for the other.
const kiln::ObjectFactory::TypeRecord registration{RegisteredName.data(), RegisteredName.size(),
                                                   createByName};

constexpr std::string_view BackgroundAudio = "KLBackgroundAudio";

// What a record holds, before it is applied.
struct AudioRecord
{
    std::string className;
    std::string componentName;
    // Keeps an empty name apart from a missing one: only for a missing one does the class name
    // step in.
    bool hasComponentName = false;
    std::string path;
    bool loop = false;
};

// The JSON form: false when a required value is missing or the resource is no plain file.
bool readJson(const rapidjson::Value& json, AudioRecord& record)
{
    const JsonReadHelper* helper = JsonReadHelper::getInstance();
    const char* className = helper->getString(json, "classname");
    if (className == nullptr)
        return false;
    record.className = className;
    if (const char* name = helper->getString(json, "name"))
    {
        record.componentName = name;
        record.hasComponentName = true;
    }
    const rapidjson::Value& fileData = helper->getObject(json, "fileData");
    if (!helper->isNotNull(fileData))
        return false;
    const char* path = helper->getString(fileData, "path");
    // The default of -1 makes a missing or non-integer resourceType fail this test, just as any
    // type other than 0 does.
    if (path == nullptr || helper->getInt(fileData, "resourceType", -1) != 0)
        return false;
    record.path = path;
    record.loop = helper->getInt(json, "loop", 0) != 0;
    return true;
}

// The binary form, members by position: false when a required member is missing or the resource is no
// plain file.
bool readBinary(const BinaryJsonNode* members, BinaryJsonDocument* document, AudioRecord& record)
{
    // The member array of the record: the document's own reads check every position.
    auto valueAt = [&](const BinaryJsonNode* array, int index) -> const char*
    {
        // getValue does not return null, so a null from this lambda means there was no such child
        // to read.
        const BinaryJsonNode* node = array->getChild(document, index);
        return node != nullptr ? node->getValue(document) : nullptr;
    };
    const char* className = valueAt(members, 1);
    if (className == nullptr)
        return false;
    record.className = className;
    if (const char* name = valueAt(members, 2))
    {
        record.componentName = name;
        record.hasComponentName = true;
    }
    const BinaryJsonNode* fileData = members->getChild(document, 4);
    if (fileData == nullptr)
        return false;
    const char* path = valueAt(fileData, 0);
    if (path == nullptr)
        return false;
    const char* resourceType = valueAt(fileData, 2);
    if (resourceType == nullptr || std::atoi(resourceType) != 0)
        return false;
    record.path = path;
    const char* loop = valueAt(members, 5);
    record.loop = loop != nullptr && std::atoi(loop) != 0;
    return true;
}

} // namespace

ComAudio::ComAudio()
{
    _name = Name;
}

ComAudio* ComAudio::create()
{
    auto* component = new ComAudio();
    if (!component->init())
    {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

bool ComAudio::deserialize(void* data)
{
    const auto* load = static_cast<const ComponentLoadData*>(data);
    if (load == nullptr || (load->json == nullptr && load->members == nullptr))
        return false;
    const bool json = load->json != nullptr;
    if (!json && load->document == nullptr)
        return false;

    AudioRecord record;
    const bool read =
        json ? readJson(*load->json, record) : readBinary(load->members, load->document, record);
    if (!read)
        return false;

    // Set ahead of the path and class checks, so the name changes even when those make the call
    // report failure. A JSON record with class KLComAudio, no name and an empty path names the
    // component KLComAudio and returns false.
    setName(record.hasComponentName ? record.componentName : record.className);
    // The two forms differ in what they report for an empty path and an unknown class.
    if (record.path.empty())
        return !json;
    const std::string resolved = kiln::FileUtils::getInstance()->fullPathForFilename(record.path);
    if (record.className == BackgroundAudio)
    {
        _filePath = resolved;
        _loop = record.loop;
        return true;
    }
    if (record.className == Name)
    {
        _filePath = resolved;
        // The record's loop value is ignored for this class: a record with loop 1 still ends with
        // false here, unlike the background class above.
        _loop = false;
        return true;
    }
    // The class is neither of the two: file and loop stay as they were, and only the name has
    // changed.
    return !json;
}

} // namespace kilnstudio
