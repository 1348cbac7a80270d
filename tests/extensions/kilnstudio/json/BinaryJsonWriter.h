/*
 * Collects the parts of a binary JSON document in memory and serialises them for tests. text(),
 * descriptor() and add() append to the string pool, the tables and the node list, and hand back
 * offsets or indices for use in later records. body() lays the parts out one after the other and
 * notes where each area starts; document() calls it first and then writes those starts into the
 * header before the plain or compressed body. Nothing is validated, which lets tests describe
 * broken files too.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

namespace kilnstudio::testing
{

// Writes binary JSON documents: descriptors, attributes, node records and a string pool, stored or
// compressed behind the 88-byte header.
class BinaryJsonWriter
{
public:
    // Marks a record without an entry in an attribute table; such an object is named by its own
    // descriptor.
    static constexpr std::uint16_t NoAttribute = 0x8000;

    struct Node
    {
        std::int16_t descriptor = -1;
        std::uint16_t attribute = NoAttribute;
        // For an array element without a descriptor this holds the type code instead of a count.
        std::uint8_t childCount = 0;
        std::uint32_t value = 0;
        std::uint32_t child = 0; // node-area byte offset, or a key's string offset
    };

    // Equal strings are not merged, so each call appends. With 10 bytes in the pool, "ab" gets
    // offset 10 and the next string starts at 13, after the terminator.
    std::uint32_t text(const std::string& value)
    {
        const auto offset = static_cast<std::uint32_t>(pool.size());
        pool += value;
        pool.push_back('\0');
        return offset;
    }
    // A descriptor with its attributes (type letter, name); returns its index.
    std::int16_t descriptor(const std::string& name, const std::vector<std::pair<char, std::string>>& members)
    {
        // The table offset is taken before the entries are added and counts from the start of the
        // attribute area, 8 bytes an entry. A descriptor made after eight attributes gets 64.
        descriptors.push_back({text(name), static_cast<std::uint32_t>(attributes.size() * 8)});
        for (const auto& [letter, key] : members)
            attributes.push_back({letter, text(key)});
        return static_cast<std::int16_t>(descriptors.size() - 1);
    }
    std::uint32_t add(const Node& node)
    {
        nodes.push_back(node);
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }
    // A serialised record takes 16 bytes: 2 descriptor, 2 attribute, 1 count, 3 padding, 4 value
    // and 4 child. This must change together with body().
    static std::uint32_t at(std::uint32_t nodeIndex) { return nodeIndex * 16; }

    // Two descriptors of 12 bytes, eight attributes of 8 and eleven records of 16 put the
    // attribute area at 24, the node area at 88 and the string pool at 264.
    std::vector<unsigned char> body() const
    {
        std::vector<unsigned char> out;
        for (const auto& [name, table] : descriptors)
        {
            put(out, 0);
            put(out, name);
            put(out, table);
        }
        attributeArea = static_cast<std::uint32_t>(out.size());
        for (const auto& [letter, name] : attributes)
        {
            out.push_back(static_cast<unsigned char>(letter));
            // Pads the letter to four bytes, so the name offset is aligned and the entry is 8
            // bytes long.
            out.insert(out.end(), 3, 0);
            put(out, name);
        }
        nodeArea = static_cast<std::uint32_t>(out.size());
        for (const Node& node : nodes)
        {
            // Written byte by byte, low byte first, so the host's byte order and struct padding
            // play no part. A descriptor of -1 becomes FF FF.
            out.push_back(static_cast<unsigned char>(node.descriptor & 0xFF));
            out.push_back(static_cast<unsigned char>((node.descriptor >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>(node.attribute & 0xFF));
            out.push_back(static_cast<unsigned char>(node.attribute >> 8));
            out.push_back(node.childCount);
            out.insert(out.end(), 3, 0);
            put(out, node.value);
            put(out, node.child);
        }
        stringPool = static_cast<std::uint32_t>(out.size());
        out.insert(out.end(), pool.begin(), pool.end());
        return out;
    }

    std::vector<unsigned char> document(bool compressed) const
    {
        // Has to come before the header is written, since it sets the three area offsets used
        // below.
        const std::vector<unsigned char> plain = body();
        std::vector<unsigned char> stored = plain;
        if (compressed)
        {
            // compress() needs room for the worst case and replaces length with the size it used;
            // the second resize cuts off the rest.
            uLongf length = compressBound(static_cast<uLong>(plain.size()));
            stored.resize(length);
            compress(stored.data(), &length, plain.data(), static_cast<uLong>(plain.size()));
            stored.resize(length);
        }
        // 64 filler bytes come first. The words behind them are the plain length at 64, the
        // compressed length at 68, a zero at 72, then the attribute, node and string areas at 76,
        // 80 and 84.
        std::vector<unsigned char> out(64, 0xAB);
        put(out, static_cast<std::uint32_t>(plain.size()));
        // A compressed length of 0 marks a stored body.
        put(out, compressed ? static_cast<std::uint32_t>(stored.size()) : 0u);
        put(out, 0);
        put(out, attributeArea);
        put(out, nodeArea);
        put(out, stringPool);
        out.insert(out.end(), stored.begin(), stored.end());
        return out;
    }

    static void put(std::vector<unsigned char>& out, std::uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(word >> shift));
    }
    // Replaces four bytes without changing the size, so offset + 3 must lie inside the buffer.
    static void patch(std::vector<unsigned char>& out, std::size_t offset, std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
            out[offset + i] = static_cast<unsigned char>(word >> (8 * i));
    }

    std::string pool;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> descriptors;
    std::vector<std::pair<char, std::uint32_t>> attributes;
    // Public so that a converter can reserve records and fill them later.
    std::vector<Node> nodes;
    // Mutable because body() is const; these hold 0 until it has run.
    mutable std::uint32_t attributeArea = 0;
    mutable std::uint32_t nodeArea = 0;
    mutable std::uint32_t stringPool = 0;
};

// A record of the audio component in the binary form: members by position (1 class name, 2 component
// name, 4 file data with path, plist and resource type, 5 loop).
inline BinaryJsonWriter audioRecord(const std::string& className, const std::string& name,
                                    const std::string& path, const std::string& resourceType,
                                    const std::string& loop)
{
    BinaryJsonWriter writer;
    const auto record = writer.descriptor("ComAudio", {{'S', "__type"},
                                                       {'S', "classname"},
                                                       {'S', "name"},
                                                       {'P', "enabled"},
                                                       {'Q', "fileData"},
                                                       {'T', "loop"}});
    const auto file =
        writer.descriptor("fileData", {{'S', "path"}, {'S', "plistFile"}, {'T', "resourceType"}});
    const std::uint32_t empty = writer.text("");
    writer.add({record, BinaryJsonWriter::NoAttribute, 6, empty, BinaryJsonWriter::at(1)});
    writer.add({record, 0, 0, writer.text("ComAudio"), 0});
    writer.add({record, 1, 0, writer.text(className), 0});
    writer.add({record, 2, 0, writer.text(name), 0});
    writer.add({record, 3, 0, writer.text("1"), 0});
    // Record 5 is the file data. Its three children follow the six members, at records 7 to 9.
    writer.add({record, 4, 3, empty, BinaryJsonWriter::at(7)});
    writer.add({record, 5, 0, writer.text(loop), 0});
    writer.add({file, 0, 0, writer.text(path), 0});
    writer.add({file, 1, 0, empty, 0});
    writer.add({file, 2, 0, writer.text(resourceType), 0});
    return writer;
}

} // namespace kilnstudio::testing
