/*
 * Turns JSON text into the binary form by walking the parsed tree and filling a BinaryJsonWriter.
 * Objects and arrays reserve a run of records for their direct children before descending, so
 * siblings stay adjacent and deeper levels land behind them. object() and array() produce such
 * runs, while member() and element() build the single record that points to one; the two pairs
 * call each other until they reach plain values. The finished writer then serialises the result,
 * compressed on request.
 */
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "tests/extensions/kilnstudio/json/BinaryJsonWriter.h"

namespace kilnstudio::testing
{

// The binary twin of a JSON text: one descriptor per object, members and elements as node records, numbers
// and booleans ("1", "0") as their texts. The root must be an object of at most 255 members.
class BinaryJsonFromJson
{
public:
    static std::vector<unsigned char> convert(const std::string& jsonText, bool compressed = false)
    {
        rapidjson::Document document;
        document.Parse(jsonText.c_str());
        BinaryJsonFromJson converter;
        const std::uint32_t root = converter.reserve(1);
        // The right side of an assignment is evaluated first since C++17. That matters here,
        // because element() grows the node vector and would invalidate a reference to the root
        // record taken earlier.
        converter._writer.nodes[root] = converter.element(document, "root");
        return converter._writer.document(compressed);
    }

private:
    using Node = BinaryJsonWriter::Node;

    // Returns the index of the first new record. A count of 0 adds nothing and returns the current
    // size, which is harmless as an offset because the child count is then 0 too.
    std::uint32_t reserve(std::size_t count)
    {
        const auto first = static_cast<std::uint32_t>(_writer.nodes.size());
        _writer.nodes.resize(_writer.nodes.size() + count);
        return first;
    }

    static char letterOf(const rapidjson::Value& value)
    {
        if (value.IsObject())
            return 'Q';
        if (value.IsArray())
            return 'R';
        if (value.IsString())
            return 'S';
        if (value.IsNumber())
            return 'T';
        // Booleans have two letters, so the value is already part of the type; textOf() writes the
        // matching "1" or "0".
        if (value.IsBool())
            return value.GetBool() ? 'P' : 'O';
        return 'N';
    }

    static std::string textOf(const rapidjson::Value& value)
    {
        if (value.IsString())
            return value.GetString();
        if (value.IsBool())
            return value.GetBool() ? "1" : "0";
        // Integers are tested before general numbers so that they keep all their digits:
        // 1234567890123 stays as it is, while "%.9g" would give 1.23456789e+12.
        if (value.IsInt64())
            return std::to_string(value.GetInt64());
        if (value.IsNumber())
        {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", value.GetDouble());
            return buffer;
        }
        return "";
    }

    // The object's descriptor and the first of its member records.
    std::pair<std::int16_t, std::uint32_t> object(const rapidjson::Value& value, const std::string& name)
    {
        std::vector<std::pair<char, std::string>> members;
        for (const auto& member : value.GetObject())
            members.emplace_back(letterOf(member.value), member.name.GetString());
        // The descriptor is written before descending, so the attributes of this object are one
        // unbroken run. Both loops walk the members in the same order, which makes index match the
        // attribute's position.
        const std::int16_t descriptor = _writer.descriptor(name, members);
        const std::uint32_t first = reserve(members.size());
        std::uint16_t index = 0;
        for (const auto& member : value.GetObject())
        {
            // The loop variable hides the method of the same name, hence this->. The record is
            // held in a local because the call may reallocate the node vector.
            const Node record = this->member(descriptor, index, member.value, member.name.GetString());
            _writer.nodes[first + index++] = record;
        }
        return {descriptor, first};
    }

    std::uint32_t array(const rapidjson::Value& value)
    {
        const std::uint32_t first = reserve(value.Size());
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        {
            const Node record = element(value[i], "element");
            _writer.nodes[first + i] = record;
        }
        return first;
    }

    Node member(std::int16_t descriptor, std::uint16_t index, const rapidjson::Value& value,
                const std::string& name)
    {
        const std::uint32_t empty = _writer.text("");
        if (value.IsObject())
        {
            // The record of a nested object keeps the parent's descriptor and index, which supply
            // its key and type. The object's own descriptor is needed by its children alone, so it
            // is dropped here.
            const std::uint32_t first = object(value, name).second;
            // The count is one byte, so nested objects and arrays are bound to 255 entries as
            // well.
            return {descriptor, index, static_cast<std::uint8_t>(value.MemberCount()), empty,
                    BinaryJsonWriter::at(first)};
        }
        if (value.IsArray())
        {
            const std::uint32_t first = array(value);
            return {descriptor, index, static_cast<std::uint8_t>(value.Size()), empty,
                    BinaryJsonWriter::at(first)};
        }
        return {descriptor, index, 0, _writer.text(textOf(value)), 0};
    }

    Node element(const rapidjson::Value& value, const std::string& name)
    {
        const std::uint32_t empty = _writer.text("");
        if (value.IsObject())
        {
            const auto [descriptor, first] = object(value, name);
            return {descriptor, BinaryJsonWriter::NoAttribute, static_cast<std::uint8_t>(value.MemberCount()),
                    empty, BinaryJsonWriter::at(first)};
        }
        if (value.IsArray())
        {
            const std::uint32_t first = array(value);
            return {-1, BinaryJsonWriter::NoAttribute, static_cast<std::uint8_t>(value.Size()), empty,
                    BinaryJsonWriter::at(first)};
        }
        // A plain element has no attribute, so its type goes into the count field as the distance
        // from 'N': null 0, false 1, true 2, string 5, number 6. The last field is its key, here
        // empty.
        return {-1, 0, static_cast<std::uint8_t>(letterOf(value) - 'N'), _writer.text(textOf(value)), empty};
    }

    BinaryJsonWriter _writer;
};

} // namespace kilnstudio::testing
