/*
 * Reads property lists into value maps and vectors and writes such containers back out as XML
 * text. A checked read sets up a DictMaker for the root kind it wants, passes the bytes through
 * parseInto and returns a status with an optional problem; the plain reads call the checked ones
 * and drop the status. For writing, buildDocument fills a pugixml tree by recursing through
 * writeMap, writeVector and writeValue, and the finished text goes to writeStringToFile. Reading
 * and writing apply the same nesting limit, kMaxPlistNesting.
 */
#include "engine/platform/DictMaker.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

#include <pugixml.hpp>

namespace kiln
{
namespace
{
constexpr const char* kPlistTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                       "<plist></plist>";

// A null problem means the caller wants no details, so nothing is stored. An offset of -1 stands
// for a problem with no known position in the bytes.
void describe(PlistReadProblem* problem, std::string reason, long long offset = -1)
{
    if (problem != nullptr)
    {
        problem->reason = std::move(reason);
        problem->offset = offset;
    }
}

const char* kindName(DictMaker::State kind)
{
    return kind == DictMaker::Dict ? "a dictionary" : "an array";
}

// Runs the parse and turns the maker's findings into one status. The order of the checks decides
// what is reported when several apply: malformed input comes first, then a missing or wrong root,
// then stray values.
PlistReadStatus parseInto(DictMaker& maker, DictMaker::State wanted, char* bytes, std::size_t size,
                          PlistReadProblem* problem)
{
    xsxml::parse_error error;
    if (!maker.parse(bytes, size, &error))
    {
        // The position is kept only when it points into the buffer, its end included; a pointer to
        // bytes + 10 gives 10. Anything else becomes -1 rather than a meaningless difference.
        const long long offset =
            error.where >= bytes && error.where <= bytes + size ? error.where - bytes : -1;
        describe(problem, error.message != nullptr ? error.message : "unreadable XML", offset);
        return PlistReadStatus::Malformed;
    }
    if (maker.nestingExceeded())
    {
        describe(problem, "containers nested deeper than " + std::to_string(FileUtils::kMaxPlistNesting));
        return PlistReadStatus::Malformed;
    }
    if (maker.contentAfterRoot())
    {
        describe(problem, "content after the root element", maker.contentAfterRootOffset());
        return PlistReadStatus::Malformed;
    }
    const char* wantedName = wanted == DictMaker::Dict ? "dictionary" : "array";
    // None means that no container was met, so there is no root kind to name in the message; the
    // mismatch check below needs a real kind.
    if (maker.outermostKind() == DictMaker::None)
    {
        describe(problem, std::string("no ") + wantedName + " in the document");
        return PlistReadStatus::WrongRoot;
    }
    if (maker.outermostKind() != wanted)
    {
        describe(problem,
                 std::string(kindName(maker.outermostKind())) + " at the root, not " + kindName(wanted));
        return PlistReadStatus::WrongRoot;
    }
    if (maker.valuesMisplaced())
    {
        describe(problem, std::string("values outside the root ") + wantedName);
        return PlistReadStatus::WrongRoot;
    }
    return PlistReadStatus::Ok;
}

// The maker belongs to the caller because the parsed values outlive this call, while the file's
// bytes go when data leaves scope.
PlistReadStatus readFile(const FileUtils& files, std::string_view name, DictMaker& maker,
                         DictMaker::State wanted, PlistReadProblem* problem)
{
    const std::string path = files.fullPathForFilename(name);
    if (path.empty())
    {
        describe(problem, "not found");
        return PlistReadStatus::Unreadable;
    }
    Data data = files.getDataFromFile(path);
    if (data.isNull())
    {
        describe(problem, "empty or unreadable");
        return PlistReadStatus::Unreadable;
    }
    return parseInto(maker, wanted, reinterpret_cast<char*>(data.getBytes()),
                     static_cast<std::size_t>(data.getSize()), problem);
}

// Precision counts significant digits, not decimals: 0.1 gives "0.1" with 7 and
// "0.10000000000000001" with 17. The longest 17-digit result has about 24 characters, well within
// the buffer.
std::string formatNumber(double value, int precision)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    return buffer;
}

// The text is stored raw; pugixml escapes characters such as & and < when the document is saved.
void appendText(pugi::xml_node node, const std::string& text)
{
    node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Declared ahead because writeMap and writeVector call it and it calls them.
bool writeValue(pugi::xml_node parent, const Value& value, int depth);

// Passes depth on unchanged, since writeValue is where a nested container is checked and counted.
// Stops at the first value that fails.
bool writeMap(pugi::xml_node node, const ValueMap& map, int depth)
{
    for (const auto& [key, value] : map)
    {
        appendText(node.append_child("key"), key);
        if (!writeValue(node, value, depth))
            return false;
    }
    return true;
}

bool writeVector(pugi::xml_node node, const ValueVector& vector, int depth)
{
    for (const Value& value : vector)
        if (!writeValue(node, value, depth))
            return false;
    return true;
}

// Appends the element for one value. False when containers nest deeper than the limit.
bool writeValue(pugi::xml_node parent, const Value& value, int depth)
{
    // The masked part picks the case, while the whole word is still needed inside Int to tell the
    // unsigned widths from the signed integers.
    const std::uint32_t type = value.getType();
    switch (type & Value::KindMask)
    {
    case Value::Int:
        // 18446744073709551615 fits no signed 64-bit integer, so the unsigned 64-bit word is read
        // through its own accessor.
        if (type == Value::UnsignedInt64Word)
            appendText(parent.append_child("integer"), std::to_string(value.asUint64()));
        else if (type == Value::UnsignedInt32Word)
            appendText(parent.append_child("integer"), std::to_string(value.asUnsignedInt()));
        else
            appendText(parent.append_child("integer"), std::to_string(value.asInt64()));
        return true;
    case Value::Float:
        appendText(parent.append_child("real"), formatNumber(static_cast<double>(value.asFloat()), 7));
        return true;
    case Value::Double:
        // Seventeen significant digits are enough for a double to be read back as the same value.
        appendText(parent.append_child("real"), formatNumber(value.asDouble(), 17));
        return true;
    case Value::Bool:
        parent.append_child(value.asBool() ? "true" : "false");
        return true;
    case Value::String:
        appendText(parent.append_child("string"), std::string(value.asStringView()));
        return true;
    case Value::Vector:
        // depth is the number of containers already open, the root being 1. At the limit a further
        // one is refused before its element is appended, so the root counts towards the limit.
        if (depth >= FileUtils::kMaxPlistNesting)
            return false;
        return writeVector(parent.append_child("array"), value.asValueVector(), depth + 1);
    case Value::Map:
        if (depth >= FileUtils::kMaxPlistNesting)
            return false;
        return writeMap(parent.append_child("dict"), value.asValueMap(), depth + 1);
    default:
        return true; // no element for kinds None and IntKeyMap
    }
}

// The whole document as text; false when it cannot be built.
bool buildDocument(std::string& out, const ValueMap* map, const ValueVector* vector)
{
    // One of map and vector must be set: vector is dereferenced whenever map is null.
    pugi::xml_document document;
    // parse_full keeps the XML declaration and the DOCTYPE as nodes, which pugixml's default
    // options drop; without it the saved text would lack the DOCTYPE.
    if (!document.load_string(kPlistTemplate, pugi::parse_full))
        return false;
    pugi::xml_node plist = document.document_element();
    const bool ok = map != nullptr ? writeMap(plist.append_child("dict"), *map, 1)
                                   : writeVector(plist.append_child("array"), *vector, 1);
    // Returns before out is assigned, so a failed build leaves the caller's string as it was.
    if (!ok)
        return false;
    std::ostringstream stream;
    pugi::xml_writer_stream writer(stream);
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_auto);
    out = stream.str();
    return true;
}
} // namespace

// out is replaced on every path, including failure, with whatever the maker gathered. Callers who
// need a complete map must look at the status.
PlistReadStatus FileUtils::readValueMapChecked(std::string_view filename, ValueMap& out,
                                               PlistReadProblem* problem) const
{
    DictMaker maker(kMaxPlistNesting);
    maker.setResultType(DictMaker::ResultDictionary);
    const PlistReadStatus status = readFile(*this, filename, maker, DictMaker::Dict, problem);
    out = std::move(maker.rootMap());
    return status;
}

PlistReadStatus FileUtils::readValueMapFromDataChecked(const char* bytes, std::size_t size, ValueMap& out,
                                                       PlistReadProblem* problem) const
{
    DictMaker maker(kMaxPlistNesting);
    maker.setResultType(DictMaker::ResultDictionary);
    PlistReadStatus status = PlistReadStatus::Unreadable;
    if (bytes != nullptr && size > 0)
    {
        // parseInto takes writable bytes, so the const input is copied and the caller's buffer
        // stays unchanged.
        std::string copy(bytes, size);
        status = parseInto(maker, DictMaker::Dict, copy.data(), copy.size(), problem);
    }
    else
        describe(problem, "no bytes");
    out = std::move(maker.rootMap());
    return status;
}

// The array twin of readValueMapChecked: ResultArray and the wanted kind Array go together, and
// the result comes from rootVector.
PlistReadStatus FileUtils::readValueVectorChecked(std::string_view filename, ValueVector& out,
                                                  PlistReadProblem* problem) const
{
    DictMaker maker(kMaxPlistNesting);
    maker.setResultType(DictMaker::ResultArray);
    const PlistReadStatus status = readFile(*this, filename, maker, DictMaker::Array, problem);
    out = std::move(maker.rootVector());
    return status;
}

ValueMap FileUtils::readValueMapFromFile(std::string_view filename) const
{
    // What was read, whole or not: the checked read tells the two apart.
    ValueMap map;
    (void)readValueMapChecked(filename, map);
    return map;
}

ValueMap FileUtils::readValueMapFromData(const char* bytes, std::size_t size) const
{
    ValueMap map;
    (void)readValueMapFromDataChecked(bytes, size, map);
    return map;
}

ValueVector FileUtils::readValueVectorFromFile(std::string_view filename) const
{
    ValueVector vector;
    (void)readValueVectorChecked(filename, vector);
    return vector;
}

bool FileUtils::writeToFile(const ValueMap& dict, std::string_view fullPath) const
{
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, std::string_view fullPath) const
{
    std::string text;
    // The text is complete before the file is touched, so a map nested too deeply leaves an
    // existing file as it was.
    if (!buildDocument(text, &dict, nullptr))
        return false;
    return writeStringToFile(text, fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, std::string_view fullPath) const
{
    std::string text;
    // The null map selects the branch that writes an array as the root.
    if (!buildDocument(text, nullptr, &vector))
        return false;
    return writeStringToFile(text, fullPath);
}

} // namespace kiln
