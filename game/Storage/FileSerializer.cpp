/*
 * Reads and writes the save document as one file and protects a damaged one from being lost. Read
 * parses the file and, when it is damaged, copies its bytes aside through KeepDamaged. If that
 * copy fails, keepPending stays set, and Write tries the copy again and refuses to overwrite the
 * file until it succeeds. Both check first that nothing other than a regular file stands at the
 * path.
 */
#include "game/Storage/Serializer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/WritableFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
constexpr kiln::Logger logger{"SAVE"};
} // namespace

namespace Velmora::Storage
{
namespace
{
// What a read that did not end Ok found, for the log and the player.
std::string Describe(kiln::PlistReadStatus status, const kiln::PlistReadProblem& problem)
{
    // A negative offset means the reader knows no position, so only the reason is given.
    switch (status)
    {
    case kiln::PlistReadStatus::Malformed:
        return problem.offset >= 0 ? problem.reason + " at byte " + std::to_string(problem.offset)
                                   : problem.reason;
    case kiln::PlistReadStatus::WrongRoot:
        return "not a save document: " + problem.reason;
    default:
        return "the file could not be read";
    }
}

bool SameBytes(const kiln::Data& a, const kiln::Data& b)
{
    // Sizes are compared first, and empty data never reaches memcmp, whose pointers must not be
    // null.
    return a.getSize() == b.getSize() &&
           (a.getSize() == 0 ||
            std::memcmp(a.getBytes(), b.getBytes(), static_cast<std::size_t>(a.getSize())) == 0);
}
} // namespace

FileSerializer::FileSerializer(std::string_view name, kiln::FileUtils* files_)
    : files(files_ != nullptr ? files_ : kiln::FileUtils::getInstance())
{
    path = files->isAbsolutePath(name) ? std::string(name) : files->getWritablePath() + std::string(name);
}

// Gives null also when nothing exists at the path, so a first save can go ahead.
const char* FileSerializer::InTheWay() const
{
    if (files->isDirectoryExist(path))
        return "a folder";
    if (files->isFileExist(path) && !files->isRegularFile(path))
        return "something that is not a file";
    return nullptr;
}

bool FileSerializer::IsEmpty()
{
    return !files->isFileExist(path) || InTheWay() != nullptr;
}

kiln::ValueMap FileSerializer::Read()
{
    // Only this flag starts afresh. keepPending is left alone, so a file not yet copied stays
    // protected even if this read returns early.
    damaged = false;
    kiln::ValueMap document;
    if (!files->isFileExist(path))
        return document;
    if (const char* obstacle = InTheWay())
    {
        logger.error(
            "{} is in the way of the save document {}; the game goes on unsaved until it is moved away",
            obstacle, path);
        return document;
    }
    kiln::PlistReadProblem problem;
    const kiln::PlistReadStatus status = files->readValueMapChecked(path, document, &problem);
    // An empty file (or one gone meanwhile) holds nothing to keep.
    if (status == kiln::PlistReadStatus::Ok || files->getFileSize(path) <= 0)
        return document;

    damaged = true;
    // The copy is made while the record is being built, and its empty path is the sign of failure.
    // Both are used for the flag and the log before the record is moved into the list.
    DamagedDocument found{Describe(status, problem), KeepDamaged()};
    keepPending = found.copyPath.empty();
    if (keepPending)
        logger.error("{} is damaged ({}); no copy of it could be kept, so it is not overwritten", path,
                     found.reason);
    else
        logger.warning("{} is damaged ({}); kept as {}", path, found.reason, found.copyPath);
    damagedDocuments.push_back(std::move(found));
    return document;
}

std::string FileSerializer::KeepDamaged()
{
    const kiln::Data bytes = files->getDataFromFile(path);
    // Bytes that cannot be read cannot be copied; the empty result keeps the file protected from
    // overwriting.
    if (bytes.isNull())
        return {};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".damaged.";

    std::vector<std::string> numbers;
    // Entries may carry a folder part, so only what follows the last slash is matched against the
    // prefix. Names that yield no number are skipped and thus never removed below.
    for (const std::string& entry : files->listFiles(folder.empty() ? "." : folder))
    {
        const std::size_t cut = entry.rfind('/');
        const std::string_view number = platform::filesystem::damagedCopyNumber(
            std::string_view(entry).substr(cut == std::string::npos ? 0 : cut + 1), prefix);
        if (!number.empty())
            numbers.emplace_back(number);
    }
    // The order matters twice: the last number is the base for the next copy, and removal starts
    // from the front.
    std::sort(numbers.begin(), numbers.end(), platform::filesystem::damagedCopyBelow);
    // The same damaged bytes read again (a start that ended before its first save) keep their copy.
    for (const std::string& number : numbers)
        if (SameBytes(files->getDataFromFile(GetDamagedPath(number)), bytes))
            return GetDamagedPath(number);

    const std::string next =
        numbers.empty() ? std::string("1") : platform::filesystem::nextDamagedCopy(numbers.back());
    // The new copy is written before old ones are removed, so a failed write costs none of them.
    if (!files->writeDataToFile(bytes, GetDamagedPath(next)))
        return {};
    numbers.push_back(next);
    // With copies 4, 5 and 6 kept and 7 just added, 0 + 3 < 4 holds for the first index only, and
    // copy 4 goes. Adding on the left avoids an unsigned subtraction wrapping when fewer than
    // three exist.
    for (std::size_t i = 0; i + kKeptDamagedCopies < numbers.size(); ++i)
        (void)files->removeFile(GetDamagedPath(numbers[i]));
    return GetDamagedPath(next);
}

bool FileSerializer::Write(const kiln::ValueMap& document)
{
    if (const char* obstacle = InTheWay())
    {
        logger.error("not saved: {} is in the way of the save document {}", obstacle, path);
        return false;
    }
    // A damaged document that could not be copied aside is not overwritten.
    if (keepPending)
    {
        const std::string copy = KeepDamaged();
        if (copy.empty())
        {
            logger.error("not saved: the damaged document {} could not be copied aside yet", path);
            return false;
        }
        keepPending = false;
        // Read recorded this document with an empty path; the latest entry now learns where its
        // copy is.
        if (!damagedDocuments.empty())
            damagedDocuments.back().copyPath = copy;
        logger.warning("the damaged document {} is kept as {}", path, copy);
    }
    const bool written = files->writeToFile(document, path);
    if (!written)
        logger.warning("writing {} failed; the previous document stays", path);
    return written;
}
} // namespace Velmora::Storage
