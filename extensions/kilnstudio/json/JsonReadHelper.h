#pragma once

#include <rapidjson/document.h>

namespace kilnstudio
{

// Typed reads with defaults from RapidJSON values. A root that is null or no object has no members; a
// member of another kind than asked for gives the default; indexes outside an array give the null value
// or the default. Stateless; one process-wide instance.
class JsonReadHelper
{
public:
    static JsonReadHelper* getInstance();

    // The member; a shared null value when the key is absent.
    const rapidjson::Value& getObject(const rapidjson::Value& root, const char* key) const;
    // Element `index` of the member array; the null value when there is none.
    const rapidjson::Value& getObjectFromArray(const rapidjson::Value& root, const char* key,
                                               int index) const;
    const rapidjson::Value& getArrayElement(const rapidjson::Value& root, const char* key, int index) const
    {
        return getObjectFromArray(root, key, index);
    }
    // Element `index` of the array; the null value when there is none.
    const rapidjson::Value& getElement(const rapidjson::Value& array, int index) const;

    int getInt(const rapidjson::Value& root, const char* key, int defaultValue = 0) const;
    // Doubles narrowed, 32- and 64-bit integers converted.
    float getFloat(const rapidjson::Value& root, const char* key, float defaultValue = 0.0f) const;
    // True only for the literal true; false for any other non-null value.
    bool getBool(const rapidjson::Value& root, const char* key, bool defaultValue = false) const;
    // The member's text inside the document (no copy), or the default pointer itself.
    const char* getString(const rapidjson::Value& root, const char* key,
                          const char* defaultValue = nullptr) const;
    int getArrayCount(const rapidjson::Value& root, const char* key, int defaultValue = 0) const;
    float getFloatFromArray(const rapidjson::Value& root, const char* key, int index,
                            float defaultValue) const;
    const char* getStringFromArray(const rapidjson::Value& root, const char* key, int index,
                                   const char* defaultValue) const;

    bool isNotNull(const rapidjson::Value& value) const { return !value.IsNull(); }
    bool hasKey(const rapidjson::Value& root, const char* key) const;
    bool isValidArrayIndex(const rapidjson::Value& value, int index) const;

private:
    JsonReadHelper() = default;

    // The member, or null when the root has none of that key.
    static const rapidjson::Value* member(const rapidjson::Value& root, const char* key);
    static float toFloat(const rapidjson::Value& value, float defaultValue);
};

} // namespace kilnstudio
