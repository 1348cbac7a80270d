#pragma once

// Text drawn on headless OpenGL: the off-screen pixel fixture over a temporary resource root that holds
// the Debian fonts under the game's names.

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{

class TextPixelTest : public OffscreenPixelTest
{
protected:
    explicit TextPixelTest(int size) : OffscreenPixelTest(size) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        platform::filesystem::setResourceRoot(root.path());
        FileUtils::destroyInstance();
        ASSERT_NE(FileUtils::getInstance(), nullptr);
        installGameFonts(root.path());
        director->setContentScaleFactor(1.f);
        director->getEventDispatcher()->setEnabled(true);
    }

    void TearDown() override
    {
        FontAtlasCache::purgeAll();
        FontFNT::purgeConfigurations();
        drain();
        OffscreenPixelTest::TearDown();
        FontFreeType::releaseFreeType();
        FontFreeType::clearFaceIndices();
        FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    TempFolder root;
};

} // namespace kiln::testing
