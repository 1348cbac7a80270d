// The SAX front end over the in-place XML scanner (engine/platform/XmlScanner.h): the front end copies
// a file or a borrowed buffer before parsing and turns the scanner's five events into the delegator's
// three operations. A parser is used by one thread at a time.

#include "engine/platform/SAXParser.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/XmlScanner.h"

#include <vector>

namespace kiln
{
namespace xsxml
{
namespace
{
// Delivers the scanner's events through the five callbacks of a handler record.
struct HandlerReceiver
{
    // Held by reference, so the record must outlive the scan.
    const handler& callbacks;

    void startElement(char* name, std::size_t length)
    {
        callbacks.start_element(callbacks.user, name, length);
    }
    void attribute(char* name, std::size_t nameLength, char* value, std::size_t valueLength)
    {
        callbacks.attribute(callbacks.user, name, nameLength, value, valueLength);
    }
    void endAttributes() { callbacks.end_attributes(callbacks.user); }
    void endElement(char* name, std::size_t length) { callbacks.end_element(callbacks.user, name, length); }
    void text(char* text, std::size_t length) { callbacks.text(callbacks.user, text, length); }
};
} // namespace

// All five callbacks are called without a null test, so the record must be filled in completely.
bool parse(char* data, std::size_t size, int option, const handler& callbacks, parse_error* error,
           bool keepBlankText)
{
    HandlerReceiver receiver{callbacks};
    return scan(data, size, option, receiver, error, keepBlankText);
}

} // namespace xsxml

SAX2Hander::SAX2Hander(SAXParser* parser) : _parser(parser)
{
    _attributes.reserve(64);
    // The record points back at this object; a copy of the handler would still send its events to
    // the original.
    _callbacks.user = this;
    _callbacks.start_element = &SAX2Hander::onStartElement;
    _callbacks.attribute = &SAX2Hander::onAttribute;
    _callbacks.end_attributes = &SAX2Hander::onEndAttributes;
    _callbacks.end_element = &SAX2Hander::onEndElement;
    _callbacks.text = &SAX2Hander::onText;
}

// The name is only kept here, because the delegator wants it together with the attributes, which
// arrive one at a time afterwards.
void SAX2Hander::onStartElement(void* user, char* name, std::size_t length)
{
    auto* self = static_cast<SAX2Hander*>(user);
    self->_name = name;
    self->_nameLength = length;
}

void SAX2Hander::onAttribute(void* user, char* name, std::size_t, char* value, std::size_t)
{
    auto* self = static_cast<SAX2Hander*>(user);
    // Name and value go in as neighbours: a="1" b="2" becomes a, 1, b, 2 and, at the end, a null
    // pointer.
    self->_attributes.push_back(name);
    self->_attributes.push_back(value);
}

// Ends the collecting begun in onStartElement and makes the single startElement call. The array
// belongs to this handler and is emptied straight after, so a delegator must copy what it wants to
// keep.
void SAX2Hander::onEndAttributes(void* user)
{
    auto* self = static_cast<SAX2Hander*>(user);
    self->_attributes.push_back(nullptr);
    // The delegator is looked up again for each event, so it may be changed or removed during a
    // parse; without one, events are dropped.
    if (SAXDelegator* delegator = self->_parser->getDelegator())
        delegator->startElement(self->_parser, self->_name, self->_attributes.data());
    // Runs even without a delegator, or the next element would inherit these attributes.
    self->_attributes.clear();
}

void SAX2Hander::onEndElement(void* user, char* name, std::size_t)
{
    auto* self = static_cast<SAX2Hander*>(user);
    if (SAXDelegator* delegator = self->_parser->getDelegator())
        delegator->endElement(self->_parser, name);
}

void SAX2Hander::onText(void* user, char* text, std::size_t length)
{
    auto* self = static_cast<SAX2Hander*>(user);
    if (SAXDelegator* delegator = self->_parser->getDelegator())
        delegator->characters(self->_parser, text, length);
}

// The encoding is ignored.
bool SAXParser::init(const char*)
{
    return true;
}

bool SAXParser::parse(std::string_view path, int option)
{
    _lastError = nullptr;
    _lastErrorOffset = -1;
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr)
        return false;
    // Holds the bytes until the parse returns; the strings given to the delegator point into it
    // and die with it.
    Data data = files->getDataFromFile(path);
    if (data.isNull())
    {
        _lastError = "file cannot be read";
        return false;
    }
    return parseInPlace(reinterpret_cast<char*>(data.getBytes()), static_cast<std::size_t>(data.getSize()),
                        option);
}

bool SAXParser::parseBuffer(const char* data, std::size_t size, int option)
{
    _lastError = nullptr;
    _lastErrorOffset = -1;
    if (data == nullptr || size == 0)
        return false;
    // The scanner writes into its input, hence the copy, which lives only for this call.
    std::vector<char> copy(data, data + size);
    return parseInPlace(copy.data(), copy.size(), option);
}

// Both other parses end here. A new SAX2Hander per call means that attributes half collected by a
// failed parse cannot leak into the next.
bool SAXParser::parseInPlace(char* data, std::size_t size, int option)
{
    _lastError = nullptr;
    _lastErrorOffset = -1;
    if (data == nullptr || size == 0)
        return false;
    SAX2Hander handler(this);
    xsxml::parse_error error;
    const bool ok = xsxml::parse(data, size, option, handler.callbacks(), &error, _keepBlankText);
    if (!ok)
    {
        _lastError = error.message;
        // An offset is given only for a position inside the buffer or just past its end; otherwise
        // it stays -1.
        if (error.where >= data && error.where <= data + size)
            _lastErrorOffset = error.where - data;
    }
    return ok;
}

} // namespace kiln
