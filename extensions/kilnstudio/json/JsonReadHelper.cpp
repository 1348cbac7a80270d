/*
 * Reads typed values out of RapidJSON trees without ever failing: what is absent or of the wrong
 * kind becomes a default or a shared null value. Keyed reads go through member, which does the
 * object and key checks, and the array reads add the index check of getElement. Since the null
 * value can itself be passed in as a root, lookups can be chained without tests in between.
 */
#include "extensions/kilnstudio/json/JsonReadHelper.h"

namespace kilnstudio
{

namespace
{
// A static object, because callers receive a reference that must outlive the call.
const rapidjson::Value& nullValue()
{
    static const rapidjson::Value s_null;
    return s_null;
}
} // namespace

JsonReadHelper* JsonReadHelper::getInstance()
{
    // Created on first use and never deleted, so the pointer also holds while other static objects
    // are being destroyed.
    static JsonReadHelper* const s_instance = new JsonReadHelper();
    return s_instance;
}

const rapidjson::Value* JsonReadHelper::member(const rapidjson::Value& root, const char* key)
{
    // FindMember may be called only on an object, so any other kind of root is turned away first.
    if (key == nullptr || !root.IsObject())
        return nullptr;
    auto found = root.FindMember(key);
    return found != root.MemberEnd() ? &found->value : nullptr;
}

// Tries the number kinds from narrow to wide: 3000000000 is no Int but is a Uint. Large integers
// round to the nearest float, so 16777217 becomes 16777216. Strings and booleans give the default.
float JsonReadHelper::toFloat(const rapidjson::Value& value, float defaultValue)
{
    if (value.IsDouble())
        return static_cast<float>(value.GetDouble());
    if (value.IsInt())
        return static_cast<float>(value.GetInt());
    if (value.IsUint())
        return static_cast<float>(value.GetUint());
    if (value.IsInt64())
        return static_cast<float>(value.GetInt64());
    if (value.IsUint64())
        return static_cast<float>(value.GetUint64());
    return defaultValue;
}

const rapidjson::Value& JsonReadHelper::getObject(const rapidjson::Value& root, const char* key) const
{
    const rapidjson::Value* value = member(root, key);
    return value != nullptr ? *value : nullValue();
}

const rapidjson::Value& JsonReadHelper::getObjectFromArray(const rapidjson::Value& root, const char* key,
                                                           int index) const
{
    const rapidjson::Value* value = member(root, key);
    return value != nullptr ? getElement(*value, index) : nullValue();
}

const rapidjson::Value& JsonReadHelper::getElement(const rapidjson::Value& array, int index) const
{
    // Also covers a value that is no array, so getObjectFromArray can pass on whatever member it
    // found.
    return isValidArrayIndex(array, index) ? array[static_cast<rapidjson::SizeType>(index)] : nullValue();
}

int JsonReadHelper::getInt(const rapidjson::Value& root, const char* key, int defaultValue) const
{
    const rapidjson::Value* value = member(root, key);
    // Nothing is converted: 2.0 is stored as a double and 3000000000 exceeds int, so both give the
    // default.
    return value != nullptr && value->IsInt() ? value->GetInt() : defaultValue;
}

float JsonReadHelper::getFloat(const rapidjson::Value& root, const char* key, float defaultValue) const
{
    const rapidjson::Value* value = member(root, key);
    return value != nullptr ? toFloat(*value, defaultValue) : defaultValue;
}

bool JsonReadHelper::getBool(const rapidjson::Value& root, const char* key, bool defaultValue) const
{
    const rapidjson::Value* value = member(root, key);
    // An explicit null counts as missing and gives the default, while the number 1 gives false
    // even when the default is true.
    if (value == nullptr || value->IsNull())
        return defaultValue;
    return value->IsTrue();
}

const char* JsonReadHelper::getString(const rapidjson::Value& root, const char* key,
                                      const char* defaultValue) const
{
    const rapidjson::Value* value = member(root, key);
    return value != nullptr && value->IsString() ? value->GetString() : defaultValue;
}

int JsonReadHelper::getArrayCount(const rapidjson::Value& root, const char* key, int defaultValue) const
{
    const rapidjson::Value* value = member(root, key);
    return value != nullptr && value->IsArray() ? static_cast<int>(value->Size()) : defaultValue;
}

float JsonReadHelper::getFloatFromArray(const rapidjson::Value& root, const char* key, int index,
                                        float defaultValue) const
{
    const rapidjson::Value& element = getObjectFromArray(root, key, index);
    // A missing element and a stored null look the same here, and both give the default.
    return element.IsNull() ? defaultValue : toFloat(element, defaultValue);
}

const char* JsonReadHelper::getStringFromArray(const rapidjson::Value& root, const char* key, int index,
                                               const char* defaultValue) const
{
    const rapidjson::Value& element = getObjectFromArray(root, key, index);
    return element.IsString() ? element.GetString() : defaultValue;
}

bool JsonReadHelper::hasKey(const rapidjson::Value& root, const char* key) const
{
    // A key whose value is null still counts as present, although isNotNull is false for that
    // value.
    return member(root, key) != nullptr;
}

bool JsonReadHelper::isValidArrayIndex(const rapidjson::Value& value, int index) const
{
    // IsArray comes first because Size may be asked only of an array.
    return value.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < value.Size();
}

} // namespace kilnstudio
