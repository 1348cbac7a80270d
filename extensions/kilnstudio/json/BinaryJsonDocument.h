#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Data.h"

namespace kilnstudio
{

class BinaryJsonDocument;

// Node type codes of the binary JSON form.
enum BinaryJsonType : int
{
    BinaryJsonNull = 0,
    BinaryJsonFalse = 1,
    BinaryJsonTrue = 2,
    BinaryJsonObject = 3,
    BinaryJsonArray = 4,
    BinaryJsonString = 5,
    BinaryJsonNumber = 6,
};

// One 16-byte node record inside a document's body, read in place (little-endian, any alignment). Every
// operation takes the document that holds the record and stays inside its body.
class BinaryJsonNode
{
public:
    static constexpr std::size_t RecordSize = 16;

    // The type code; booleans by their text ('0' first: false, else true). Codes the record does not
    // define read as null.
    int getType(const BinaryJsonDocument* document) const;
    // The value text (a pointer into the body, valid while the document lives): "null" for a null node; a
    // string whose text is "null" is emptied in place the first time it is read.
    const char* getValue(BinaryJsonDocument* document) const;
    // The key text.
    const char* getName(const BinaryJsonDocument* document) const;
    // Members or elements of a container; for a leaf without descriptor, its type code.
    int getChildCount(const BinaryJsonDocument*) const { return _bytes[4]; }
    // The first child record; null when the children do not lie within the body.
    const BinaryJsonNode* getChildArray(const BinaryJsonDocument* document) const;
    // Child `index`; null when there is no such child.
    const BinaryJsonNode* getChild(const BinaryJsonDocument* document, int index) const;

private:
    std::int16_t descriptorIndex() const;
    std::uint16_t attributeIndex() const;
    std::uint32_t valueOffset() const;
    std::uint32_t childOffset() const;
    bool hasDescriptor() const { return descriptorIndex() >= 0; }
    bool hasAttribute() const { return (attributeIndex() & 0x8000u) == 0; }
    // The type code before the boolean text decides.
    int storedType(const BinaryJsonDocument* document) const;

    unsigned char _bytes[RecordSize];
};

static_assert(sizeof(BinaryJsonNode) == BinaryJsonNode::RecordSize && alignof(BinaryJsonNode) == 1);

// The binary form of a 1.x JSON document: an 88-byte header, then the body (stored or zlib-compressed)
// with object descriptors, attribute records, node records and a string pool. The document owns its
// inflated body; nodes and texts point into it. Nothing of a damaged file is read outside its buffers.
class BinaryJsonDocument
{
public:
    static constexpr std::size_t HeaderSize = 88;

    BinaryJsonDocument() = default;
    BinaryJsonDocument(const BinaryJsonDocument&) = delete;
    BinaryJsonDocument& operator=(const BinaryJsonDocument&) = delete;

    // Reads the file's header and body; true at once when a body is already loaded. False (logged, the
    // document left empty) for a short or inconsistent header, a body that does not inflate to its stated
    // length, or areas outside the body. The bytes are copied; the caller keeps its buffer.
    [[nodiscard]] bool load(const unsigned char* bytes, std::size_t size);
    [[nodiscard]] bool load(const kiln::Data& file)
    {
        return load(file.getBytes(), file.isNull() ? 0 : static_cast<std::size_t>(file.getSize()));
    }

    bool isLoaded() const { return _root != nullptr; }
    // The first node record; null until a load succeeds.
    const BinaryJsonNode* getRootNode() const { return _root; }

    // ---- Checked access to the body, for the node records --------------------------------------------
    // The text at a string-pool offset; "" when the offset lies outside the body.
    const char* stringAt(std::uint32_t offset) const;
    char* mutableStringAt(std::uint32_t offset);
    // The name of descriptor `index`; "" when there is none.
    const char* descriptorName(int index) const;
    // The type letter of attribute `attribute` of descriptor `descriptor`; 0 when there is none.
    char attributeLetter(int descriptor, unsigned int attribute) const;
    const char* attributeName(int descriptor, unsigned int attribute) const;
    // `count` node records from the node-area offset; null when they leave the body.
    const BinaryJsonNode* nodesAt(std::uint32_t offset, unsigned int count) const;

private:
    // Whether [offset, offset + length) lies within the body.
    bool inBody(std::uint64_t offset, std::uint64_t length) const { return offset + length <= _bodyLength; }
    std::uint32_t word(std::uint64_t offset) const;

    // The body with one NUL after it, so that every text in it ends inside the buffer.
    std::vector<unsigned char> _body;
    std::uint64_t _bodyLength = 0;
    std::uint32_t _attributeAreaOffset = 0;
    std::uint32_t _nodeAreaOffset = 0;
    std::uint32_t _stringPoolOffset = 0;
    const BinaryJsonNode* _root = nullptr;
};

} // namespace kilnstudio
