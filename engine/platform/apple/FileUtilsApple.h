#pragma once

#include "engine/platform/FileUtils.h"

namespace kiln
{

// The file layer's platform half: relative names are looked up inside the application's resource
// bundle, and the writable folder is the user's documents folder (platform/filesystem).
class FileUtilsApple : public FileUtils
{
public:
    FileUtilsApple();
    ~FileUtilsApple() override;

    std::string getWritablePath() const override;
    std::string getPlatformWritablePath() const override;
    bool createDirectory(std::string_view dirPath) const override;
    bool removeDirectory(std::string_view dirPath) const override;
    bool platformFileExists(std::string_view path) const override;
    std::string joinSearchPathForDirectory(std::string_view dirPath,
                                           std::string_view searchPath) const override;
    std::string findInDirectory(std::string_view dirPath, std::string_view filename) const override;

    using FileUtils::createDirectory;
    using FileUtils::removeDirectory;
};

} // namespace kiln
