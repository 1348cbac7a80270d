/*
 * Points the resource root and documents directory at temporary folders and rebuilds the FileUtils
 * singleton around each test, so search paths and cached names do not carry over.
 */
#pragma once

#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace kiln::testing
{

// A fresh file layer over a temporary bundle and a temporary writable folder.
class FileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::filesystem::setResourceRoot(bundle.path());
        platform::filesystem::setDocumentsDirectory(documents.path());
        // Any instance left from earlier is dropped once both folders are set, so the new one
        // starts with them.
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        ASSERT_NE(files, nullptr);
    }
    void TearDown() override
    {
        FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        platform::filesystem::setDocumentsDirectory("");
    }

    TempFolder bundle;
    TempFolder documents;
    TempFolder scratch;
    FileUtils* files = nullptr;
};

} // namespace kiln::testing
