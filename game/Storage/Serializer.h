#pragma once

#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace kiln
{
class FileUtils;
} // namespace kiln

namespace Velmora::Storage
{
// Where the save document is kept.
class ISerializer
{
public:
    virtual ~ISerializer() = default;
    // True when there is no saved document at all.
    virtual bool IsEmpty() = 0;
    // What could be read of the saved document (empty when nothing).
    virtual kiln::ValueMap Read() = 0;
    // Replaces the saved document; false when it could not be written, and the previous one stays.
    virtual bool Write(const kiln::ValueMap& document) = 0;
};

// The save document as an XML property list in one file. A name that is not an absolute path is taken
// inside the writable folder. Writes replace the file atomically. A file that exists but does not parse
// is copied to the same path with ".damaged" appended when it is read; until that copy succeeds the
// file is not overwritten.
class FileSerializer : public ISerializer
{
public:
    explicit FileSerializer(std::string_view name, kiln::FileUtils* files = nullptr);

    bool IsEmpty() override;
    kiln::ValueMap Read() override;
    bool Write(const kiln::ValueMap& document) override;

    const std::string& GetPath() const { return path; }
    std::string GetDamagedPath() const { return path + ".damaged"; }
    // Whether the last Read found a file it could not fully parse.
    bool WasDamaged() const { return damaged; }

private:
    bool KeepDamaged();

    kiln::FileUtils* files;
    std::string path;
    bool damaged = false;
    bool keepPending = false;
};
} // namespace Velmora::Storage
