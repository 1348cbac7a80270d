#pragma once

// The game as the program puts it together over the bundle and a test application (the shipped tables,
// the English texts): the application's composition and a new play-through with the tutorial opened on
// it, and the loader the composition records for each layout of the bundle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/Install.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/ComposedRootTest.h"

namespace Velmora::Bundle::testing
{

// The loader a layout loads with, and the pattern it is recorded under ("" for the scene context's
// loader, which every screen's loader descends from and which loads what no feature records).
struct RecordedLoader
{
    std::string pattern;
    std::shared_ptr<const QethGames::KilnStudio::NodeLoader> loader;
};

class ComposedGame : public Velmora::Testing::ComposedRootTest
{
protected:
    void SetUp() override
    {
        ComposedRootTest::SetUp();
        if (HasFatalFailure())
            return;
        playThrough = OpenNewGame("Ada Bundle");
        ASSERT_NE(playThrough, nullptr) << "the new game is opened";
    }

    void TearDown() override
    {
        playThrough.reset();
        ComposedRootTest::TearDown();
    }

    // The play-through's record first, then the application's, then the scene context's loader.
    RecordedLoader LoaderFor(std::string_view layout) const
    {
        for (const FullVersion::LayoutLoaders* layouts :
             {&playThrough->GetLayoutLoaders(), &composition->GetLayoutLoaders()})
            if (const FullVersion::LayoutLoaders::Entry* entry = layouts->For(layout))
                return {entry->pattern, entry->loader()};
        return {"", composition->GetApplicationContext()->sceneContext->nodeLoader};
    }

    // The patterns of every record, the play-through's and the application's.
    std::vector<std::string> RecordedPatterns() const
    {
        std::vector<std::string> patterns;
        for (const FullVersion::LayoutLoaders* layouts :
             {&playThrough->GetLayoutLoaders(), &composition->GetLayoutLoaders()})
            for (const FullVersion::LayoutLoaders::Entry& entry : layouts->Entries())
                patterns.push_back(entry.pattern);
        return patterns;
    }

    std::shared_ptr<FullVersion::GameContext> playThrough;
};

} // namespace Velmora::Bundle::testing
