#pragma once

// The journal of one play-through as rows: each list it makes mirrors the journal index for index,
// composing a row for every entry and following the journal's insertions and removals. Main thread only.

#include <memory>

#include "base/Required.h"
#include "game/JournalScene/ApplicationContext.h"

namespace Velmora::Journal
{
class Journal;
}

namespace Velmora::FullVersion
{

class JournalSceneContext : public JournalScene::GameContext
{
public:
    JournalSceneContext(std::shared_ptr<JournalScene::ApplicationContext> application,
                        std::shared_ptr<Journal::Journal> journal);

    std::shared_ptr<JournalScene::Items> CreateList() const override;

private:
    Required<Journal::Journal> journal_;
};

} // namespace Velmora::FullVersion
