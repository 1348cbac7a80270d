#pragma once

#include "game/Storage/KeptRecord.h"
#include "game/Storage/State.h"

#include <memory>

namespace Velmora::FullVersion
{

// Copies a feature's record into the kept record it was read from just before that one is written, so
// the save document carries the live values under the same keys.
class RecordLink : public Storage::IStateHandler
{
public:
    RecordLink(std::shared_ptr<Storage::KeptRecord> kept, std::shared_ptr<Storage::IState> record);
    ~RecordLink() override;
    RecordLink(const RecordLink&) = delete;
    RecordLink& operator=(const RecordLink&) = delete;

    void SaveState() override;

private:
    std::shared_ptr<Storage::KeptRecord> kept_;
    std::shared_ptr<Storage::IState> record_;
};

} // namespace Velmora::FullVersion
