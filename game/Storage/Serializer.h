#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{
class FileUtils;
} // namespace kiln

namespace Velmora::Storage
{
// A damaged save document that a read found.
struct DamagedDocument
{
    std::string reason;   // what was found, as logged ("NUL byte inside the document at byte 57")
    std::string copyPath; // the full path of the copy kept; empty when no copy could be made then
};

// Where the save document is kept.
class ISerializer
{
public:
    virtual ~ISerializer() = default;
    // True when there is no saved document at all.
    virtual bool IsEmpty() = 0;
    // What could be read of the saved document (empty when nothing).
    [[nodiscard]] virtual kiln::ValueMap Read() = 0;
    // Replaces the saved document; false when it could not be written, and the previous one stays.
    [[nodiscard]] virtual bool Write(const kiln::ValueMap& document) = 0;
    // The damaged documents the reads found, in the order found (none for a backend that cannot tell).
    virtual std::vector<DamagedDocument> GetDamagedDocuments() const { return {}; }
};

// The save document as an XML property list in one file. A name that is not an absolute path is taken
// inside the writable folder. Writes replace the file atomically.
//
// A file that exists but is not a whole dictionary-rooted property list (malformed, cut short, holding
// a NUL byte, an array or other XML at its root, or anything after the root element, such as a second
// document) is damaged: when it is read its bytes are copied to "<name>.damaged.<n>" beside it, n one
// above the highest number kept (without a ceiling), and only the last three copies stay (a copy of the
// same bytes is not made twice). Until that copy is made the file is not overwritten. Each damaged
// document is logged with what was found and listed by GetDamagedDocuments.
// A folder, a FIFO, a socket or a device in the file's place is no save: IsEmpty is true, reads give
// nothing (and never wait on it), and writes fail saying so, while the game goes on.
class FileSerializer : public ISerializer
{
public:
    static constexpr std::size_t kKeptDamagedCopies = 3;

    explicit FileSerializer(std::string_view name, kiln::FileUtils* files = nullptr);

    bool IsEmpty() override;
    kiln::ValueMap Read() override;
    [[nodiscard]] bool Write(const kiln::ValueMap& document) override;
    std::vector<DamagedDocument> GetDamagedDocuments() const override { return damagedDocuments; }

    const std::string& GetPath() const { return path; }
    // The full path of the damaged copy with the number (decimal digits).
    std::string GetDamagedPath(std::string_view number) const
    {
        return path + ".damaged." + std::string(number);
    }
    std::string GetDamagedPath(unsigned long long number) const
    {
        return GetDamagedPath(std::to_string(number));
    }
    // Whether the last Read found a file it could not fully parse.
    bool WasDamaged() const { return damaged; }

private:
    // The path of a copy holding the file's current bytes (an existing one or a new one); empty when
    // none could be made.
    std::string KeepDamaged();
    // What stands where the file should be ("a folder", ...), or null when nothing does.
    const char* InTheWay() const;

    kiln::FileUtils* files;
    std::string path;
    bool damaged = false;
    bool keepPending = false;
    std::vector<DamagedDocument> damagedDocuments;
};
} // namespace Velmora::Storage
