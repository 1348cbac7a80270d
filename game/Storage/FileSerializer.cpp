#include "game/Storage/Serializer.h"

#include "engine/platform/FileUtils.h"

#include <cstdio>

namespace Velmora::Storage
{
FileSerializer::FileSerializer(std::string_view name, kiln::FileUtils* files_)
    : files(files_ != nullptr ? files_ : kiln::FileUtils::getInstance())
{
    path = files->isAbsolutePath(name) ? std::string(name) : files->getWritablePath() + std::string(name);
}

bool FileSerializer::IsEmpty()
{
    return !files->isFileExist(path);
}

kiln::ValueMap FileSerializer::Read()
{
    damaged = false;
    kiln::ValueMap document;
    const kiln::PlistReadStatus status = files->readValueMapChecked(path, document);
    if (status == kiln::PlistReadStatus::Ok || !files->isFileExist(path) || files->getFileSize(path) <= 0)
        return document;
    // Keep the damaged bytes before anything new replaces them.
    damaged = true;
    keepPending = !KeepDamaged();
    return document;
}

bool FileSerializer::KeepDamaged()
{
    const kiln::Data bytes = files->getDataFromFile(path);
    if (!bytes.isNull() && files->writeDataToFile(bytes, GetDamagedPath()))
        return true;
    std::fprintf(stderr, "save: could not keep the damaged document %s\n", path.c_str());
    return false;
}

bool FileSerializer::Write(const kiln::ValueMap& document)
{
    // A damaged document that could not be copied aside is not overwritten.
    if (keepPending)
    {
        if (!KeepDamaged())
            return false;
        keepPending = false;
    }
    const bool written = files->writeToFile(document, path);
    if (!written)
        std::fprintf(stderr, "save: writing %s failed; the previous document stays\n", path.c_str());
    return written;
}
} // namespace Velmora::Storage
