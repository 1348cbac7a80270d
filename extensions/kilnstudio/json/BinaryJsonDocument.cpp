// The binary JSON document: header and body checked once at load, every later read through offsets that
// are checked against the body. The body is an owned copy (inflated or stored) with a NUL after it.

#include "extensions/kilnstudio/json/BinaryJsonDocument.h"

#include <zlib.h>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"BINARYJSON"};
} // namespace

namespace kilnstudio
{

namespace
{

// Builds the value byte by byte, so neither the host's byte order nor the alignment of the address
// matters. The bytes 10 01 00 00 (hex) give 0x110, which is 272. The caller makes sure that four
// bytes can be read.
std::uint32_t readWord(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Descriptors lie from body offset 0 on, with the name offset at byte 4 and the offset of their
// attributes at byte 8. An attribute record has its type letter at byte 0 and its name offset at
// byte 4.
constexpr std::size_t DescriptorSize = 12;
constexpr std::size_t AttributeSize = 8;
// zlib's deflate never shrinks data by more than about 1032:1.
constexpr std::uint64_t MaxInflateRatio = 1032;

} // namespace

// ---- Loading --------------------------------------------------------------------------------------------

bool BinaryJsonDocument::load(const unsigned char* bytes, std::size_t size)
{
    if (_root != nullptr)
        return true;
    KILN_CHECK_RETURN(bytes != nullptr && size >= HeaderSize, false, logger,
                      "document of {} bytes is shorter than its header", size);

    // A compressed length of 0 marks a stored body, which is copied as it is. The size check above
    // already covers these header words.
    const std::uint32_t bodyLength = readWord(bytes + 64);
    const std::uint32_t compressedLength = readWord(bytes + 68);
    const std::size_t available = size - HeaderSize;
    KILN_CHECK_RETURN(bodyLength != 0, false, logger, "document has an empty body");
    if (compressedLength == 0)
    {
        KILN_CHECK_RETURN(bodyLength <= available, false, logger,
                          "body of {} bytes does not fit the {} bytes after the header", bodyLength,
                          available);
    }
    else
    {
        KILN_CHECK_RETURN(compressedLength <= available, false, logger,
                          "compressed body of {} bytes does not fit the {} bytes after the header",
                          compressedLength, available);
        // Tested before the buffer is allocated, so that a small file cannot ask for a huge one.
        // Ten compressed bytes allow at most 10 * 1032 + 64 = 10384. The constant is 64 bits wide,
        // so the product does not wrap.
        KILN_CHECK_RETURN(bodyLength <= compressedLength * MaxInflateRatio + 64, false, logger,
                          "body of {} bytes cannot come from {} compressed bytes", bodyLength,
                          compressedLength);
    }

    std::vector<unsigned char> body(static_cast<std::size_t>(bodyLength) + 1, 0);
    if (compressedLength == 0)
    {
        std::memcpy(body.data(), bytes + HeaderSize, bodyLength);
    }
    else
    {
        // Goes in as the room available and comes back as the length written. The room leaves out
        // the extra last byte, so the NUL survives. A body that ends early still gives Z_OK, which
        // is why the length is compared as well.
        uLongf inflated = bodyLength;
        const int result = uncompress(body.data(), &inflated, bytes + HeaderSize, compressedLength);
        KILN_CHECK_RETURN(result == Z_OK && inflated == bodyLength, false, logger,
                          "body does not inflate to its {} bytes (zlib {}, {} bytes)", bodyLength, result,
                          inflated);
    }

    const std::uint32_t attributeAreaOffset = readWord(bytes + 76);
    const std::uint32_t nodeAreaOffset = readWord(bytes + 80);
    const std::uint32_t stringPoolOffset = readWord(bytes + 84);
    // The attribute area and the string pool may start right at the end of the body, but the node
    // area must hold at least the root record: in a body of 100 bytes it starts at 84 or earlier.
    // The sum is taken in 64 bits so that a large offset cannot wrap past the test.
    KILN_CHECK_RETURN(attributeAreaOffset <= bodyLength && stringPoolOffset <= bodyLength &&
                          std::uint64_t{nodeAreaOffset} + BinaryJsonNode::RecordSize <= bodyLength,
                      false, logger, "areas lie outside the body of {} bytes", bodyLength);

    // Members change only from here on, after the last check, so a failed load leaves the document
    // empty. The root pointer is taken from the body after the move and also serves as the loaded
    // flag.
    _body = std::move(body);
    _bodyLength = bodyLength;
    _attributeAreaOffset = attributeAreaOffset;
    _nodeAreaOffset = nodeAreaOffset;
    _stringPoolOffset = stringPoolOffset;
    _root = reinterpret_cast<const BinaryJsonNode*>(_body.data() + nodeAreaOffset);
    return true;
}

// ---- Checked access -------------------------------------------------------------------------------------

std::uint32_t BinaryJsonDocument::word(std::uint64_t offset) const
{
    // Does no check of its own: callers first pass the whole enclosing record through inBody.
    return readWord(_body.data() + offset);
}

const char* BinaryJsonDocument::stringAt(std::uint32_t offset) const
{
    // With the pool at 60 and a body of 100 bytes, offset 39 is the last one accepted; offset 40
    // gives the empty text. A text that starts inside the body ends at the latest at the NUL
    // behind it.
    const std::uint64_t at = std::uint64_t{_stringPoolOffset} + offset;
    if (_root == nullptr || at >= _bodyLength)
        return "";
    return reinterpret_cast<const char*>(_body.data() + at);
}

// Gives null for a bad offset, where stringAt gives a literal, because the caller may write
// through the result.
char* BinaryJsonDocument::mutableStringAt(std::uint32_t offset)
{
    const std::uint64_t at = std::uint64_t{_stringPoolOffset} + offset;
    if (_root == nullptr || at >= _bodyLength)
        return nullptr;
    return reinterpret_cast<char*>(_body.data() + at);
}

const char* BinaryJsonDocument::descriptorName(int index) const
{
    // A negative index gives a meaningless offset here, but the test below rejects it before the
    // offset is used.
    const std::uint64_t at = static_cast<std::uint64_t>(index) * DescriptorSize;
    if (_root == nullptr || index < 0 || !inBody(at, DescriptorSize))
        return "";
    return stringAt(word(at + 4));
}

char BinaryJsonDocument::attributeLetter(int descriptor, unsigned int attribute) const
{
    const std::uint64_t table = static_cast<std::uint64_t>(descriptor) * DescriptorSize;
    if (_root == nullptr || descriptor < 0 || !inBody(table, DescriptorSize))
        return 0;
    // The descriptor's own offset is relative to the attribute area. With the area at 40, an
    // offset of 16 and attribute 2, the record starts at 40 + 16 + 2 * 8 = 72.
    const std::uint64_t at =
        std::uint64_t{_attributeAreaOffset} + word(table + 8) + std::uint64_t{attribute} * AttributeSize;
    return inBody(at, AttributeSize) ? static_cast<char>(_body[at]) : 0;
}

const char* BinaryJsonDocument::attributeName(int descriptor, unsigned int attribute) const
{
    const std::uint64_t table = static_cast<std::uint64_t>(descriptor) * DescriptorSize;
    if (_root == nullptr || descriptor < 0 || !inBody(table, DescriptorSize))
        return "";
    const std::uint64_t at =
        std::uint64_t{_attributeAreaOffset} + word(table + 8) + std::uint64_t{attribute} * AttributeSize;
    return inBody(at, AttributeSize) ? stringAt(word(at + 4)) : "";
}

// Checks the whole run at once, so a caller may step through all `count` records without further
// tests. Three records at offset 32 need bytes 32 to 79 of the node area to lie in the body.
const BinaryJsonNode* BinaryJsonDocument::nodesAt(std::uint32_t offset, unsigned int count) const
{
    const std::uint64_t at = std::uint64_t{_nodeAreaOffset} + offset;
    if (_root == nullptr || count == 0 || !inBody(at, std::uint64_t{count} * BinaryJsonNode::RecordSize))
        return nullptr;
    return reinterpret_cast<const BinaryJsonNode*>(_body.data() + at);
}

// ---- Node records ---------------------------------------------------------------------------------------

std::int16_t BinaryJsonNode::descriptorIndex() const
{
    // Read as signed, so the bytes FF FF give -1, and hasDescriptor takes a negative index as
    // none.
    return static_cast<std::int16_t>(_bytes[0] | _bytes[1] << 8);
}

std::uint16_t BinaryJsonNode::attributeIndex() const
{
    return static_cast<std::uint16_t>(_bytes[2] | _bytes[3] << 8);
}

std::uint32_t BinaryJsonNode::valueOffset() const
{
    return readWord(_bytes + 8);
}

std::uint32_t BinaryJsonNode::childOffset() const
{
    return readWord(_bytes + 12);
}

int BinaryJsonNode::storedType(const BinaryJsonDocument* document) const
{
    // Which of the two indexes are present decides the kind: neither is an array, a descriptor
    // alone an object, an attribute alone a leaf with its type in byte 4. With both, the letter
    // counts from 'N', so 'S' gives 5, a string. A missing attribute gives letter 0, thus -78,
    // which the range test turns into null.
    int type = BinaryJsonNull;
    if (!hasDescriptor())
        type = hasAttribute() ? int{_bytes[4]} : int{BinaryJsonArray};
    else if (!hasAttribute())
        type = BinaryJsonObject;
    else
        type = document->attributeLetter(descriptorIndex(), attributeIndex()) - 'N';
    return type >= BinaryJsonNull && type <= BinaryJsonNumber ? type : BinaryJsonNull;
}

int BinaryJsonNode::getType(const BinaryJsonDocument* document) const
{
    const int type = storedType(document);
    // The text overrides the stored code, so a node stored as true with the text "0" reads as
    // false, and an empty text reads as true.
    if (type == BinaryJsonFalse || type == BinaryJsonTrue)
        return document->stringAt(valueOffset())[0] == '0' ? BinaryJsonFalse : BinaryJsonTrue;
    return type;
}

const char* BinaryJsonNode::getValue(BinaryJsonDocument* document) const
{
    const int type = storedType(document);
    if (type == BinaryJsonNull)
        return "null";
    char* text = document->mutableStringAt(valueOffset());
    if (text == nullptr)
        return "";
    // Writes into the shared string pool, so every node whose offset leads to this text reads it
    // as empty afterwards. This is why the document is not const here.
    if (type == BinaryJsonString && std::strcmp(text, "null") == 0)
        text[0] = '\0';
    return text;
}

const char* BinaryJsonNode::getName(const BinaryJsonDocument* document) const
{
    // A leaf without a descriptor has no children, so its child offset holds the key instead; an
    // array keeps its key at the value offset.
    if (!hasDescriptor())
        return hasAttribute() ? document->stringAt(childOffset()) : document->stringAt(valueOffset());
    if (!hasAttribute())
    {
        // An object's own key comes first; the descriptor's name serves only when that key is
        // empty.
        const char* value = document->stringAt(valueOffset());
        return value[0] != '\0' ? value : document->descriptorName(descriptorIndex());
    }
    return document->attributeName(descriptorIndex(), attributeIndex());
}

const BinaryJsonNode* BinaryJsonNode::getChildArray(const BinaryJsonDocument* document) const
{
    // Meant for containers: in a leaf without a descriptor, byte 4 is the type code and the child
    // offset leads to its key.
    return document->nodesAt(childOffset(), _bytes[4]);
}

const BinaryJsonNode* BinaryJsonNode::getChild(const BinaryJsonDocument* document, int index) const
{
    if (index < 0 || index >= _bytes[4])
        return nullptr;
    // The full array must lie in the body, so one child beyond the end makes its siblings
    // unreachable too.
    const BinaryJsonNode* children = getChildArray(document);
    return children != nullptr ? children + index : nullptr;
}

} // namespace kilnstudio
