#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace Velmora::Bundle
{

// A JSON table of the bundle's sources, read strictly: every lookup that fails throws a BundleError that
// names the file and the key path.
class JsonTable
{
public:
    // Reads and parses the file; a missing file or a parse error throws.
    explicit JsonTable(const std::filesystem::path& file);

    const rapidjson::Value& root() const { return _document; }
    const std::string& name() const { return _name; }

    // Typed reads of a member of an object; `where` names the object in messages ("frames[3]").
    const rapidjson::Value& member(const rapidjson::Value& object, std::string_view key,
                                   std::string_view where) const;
    const rapidjson::Value* optionalMember(const rapidjson::Value& object, std::string_view key,
                                           std::string_view where) const;
    std::string string(const rapidjson::Value& object, std::string_view key, std::string_view where) const;
    std::string string(const rapidjson::Value& object, std::string_view key, std::string_view where,
                       std::string_view fallback) const;
    double number(const rapidjson::Value& object, std::string_view key, std::string_view where) const;
    double number(const rapidjson::Value& object, std::string_view key, std::string_view where,
                  double fallback) const;
    int integer(const rapidjson::Value& object, std::string_view key, std::string_view where) const;
    int integer(const rapidjson::Value& object, std::string_view key, std::string_view where,
                int fallback) const;
    bool boolean(const rapidjson::Value& object, std::string_view key, std::string_view where,
                 bool fallback) const;
    // An array of numbers of exactly `count` elements.
    std::vector<double> numbers(const rapidjson::Value& object, std::string_view key, std::string_view where,
                                std::size_t count) const;
    // Refuses members of the object that are not among `known` (a misspelt key would be dropped).
    void allowOnly(const rapidjson::Value& object, const std::vector<std::string_view>& known,
                   std::string_view where) const;

    // A value's compact JSON text (what a row's key hashes).
    static std::string text(const rapidjson::Value& value);

    // The one list of a table whose root holds nothing else: {"<key>": [...]}.
    const rapidjson::Value& rootList(std::string_view key) const;

    [[noreturn]] void fail(std::string_view where, std::string_view message) const;

private:
    std::string _name;
    rapidjson::Document _document;
};

} // namespace Velmora::Bundle
