#pragma once

#include "engine/base/Value.h"
#include "engine/platform/SAXParser.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{

// Builds a value map or a value vector from the events of a property-list parse. The entries of an open
// container wait on one shared list and become the container when it closes, so every map and vector
// is made once at its final size; containers a truncated document left open are closed by the first
// rootMap() or rootVector() (or finish()), keeping what was read. Texts are viewed in the parsed buffer
// until the element that holds them ends.
class DictMaker : public SAXDelegator
{
public:
    enum ResultType
    {
        ResultNone = 0,
        ResultDictionary = 1,
        ResultArray = 2,
    };

    enum State
    {
        None = 0,
        Key = 1,
        Dict = 2,
        Integer = 3,
        Real = 4,
        String = 5,
        Array = 6,
    };

    // Open containers beyond this depth are skipped with their content (and the read is reported as
    // damaged).
    explicit DictMaker(int maxNesting = 512) : _maxNesting(maxNesting) {}
    ~DictMaker() override = default;

    void setResultType(ResultType type) { _resultType = type; }
    ValueMap& rootMap()
    {
        finish();
        return _rootDict;
    }
    ValueVector& rootVector()
    {
        finish();
        return _rootArray;
    }
    // Closes every container still open.
    void finish();
    bool nestingExceeded() const { return _nestingExceeded; }
    // The kind of the first outermost container (Dict or Array), None when the document had none.
    State outermostKind() const { return _outermostKind; }
    // Whether a value or container had nowhere to go: outside any container, or in an outermost
    // container of the kind not asked for. Such values are dropped.
    bool valuesMisplaced() const { return _valuesMisplaced; }
    // Whether an element followed the end of the document's root element (a second document written
    // after the first, say). Everything from there on is dropped.
    bool contentAfterRoot() const { return _contentAfterRoot; }
    // The byte where that element starts in the buffer given to parse(); -1 when unknown.
    long long contentAfterRootOffset() const { return _contentAfterRootOffset; }

    // Reads the property list in the `size` bytes at `bytes` in place (the bytes are modified): the same
    // events as through a SAX parser with option 0 and blank text kept, without the delegator's hops.
    // False, with `error` filled when given, when the document is malformed; what was read before stays
    // built.
    [[nodiscard]] bool parse(char* bytes, std::size_t size, xsxml::parse_error* error = nullptr);

    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void characters(void* context, const char* text, std::size_t length) override;

private:
    struct Scan;

    // An open container: its kind, whether its values are kept (false inside a root of the kind not
    // asked for), the key it goes under in a parent dictionary, and where its entries start.
    struct Level
    {
        State kind;
        bool live;
        std::string key;
        std::size_t first;
    };
    struct Entry
    {
        std::string key;
        Value value;
    };

    void start(const char* name, std::size_t length);
    void end(const char* name, std::size_t length);
    void text(const char* text, std::size_t length);
    void openContainer(State kind);
    void closeContainer();
    void store(Value value);

    ResultType _resultType = ResultNone;
    ValueMap _rootDict;
    ValueVector _rootArray;
    // The current key and the text of the open value element, as views of the parsed buffer or, for a
    // text that came in pieces, of the joined copy.
    std::string_view _curKey;
    std::string_view _curValue;
    std::string _joinedKey;
    std::string _joined;
    int _pieces = 0; // text pieces of the element being read
    State _state = None;
    int _openTag = -1; // the tag of the element started last, until an element ends
    std::vector<Level> _levels;
    std::vector<Entry> _entries;

    int _maxNesting;
    int _skippedDepth = 0;
    int _elementDepth = 0; // open elements of every kind
    bool _rootEnded = false;
    bool _contentAfterRoot = false;
    long long _contentAfterRootOffset = -1;
    const char* _buffer = nullptr; // the bytes parse() reads, while it reads them
    bool _nestingExceeded = false;
    State _outermostKind = None;
    bool _valuesMisplaced = false;
};

} // namespace kiln
