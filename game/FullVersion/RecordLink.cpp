/*
 * Stays registered with the kept record for its whole life and, on SaveState(), merges the feature
 * record's document into it key by key.
 */
#include "game/FullVersion/RecordLink.h"

#include "game/Storage/Storage.h"

#include <utility>

namespace Velmora::FullVersion
{

RecordLink::RecordLink(std::shared_ptr<Storage::KeptRecord> kept, std::shared_ptr<Storage::IState> record)
    : kept_(std::move(kept)), record_(std::move(record))
{
    if (kept_ != nullptr)
        kept_->AddHandler(this);
}

RecordLink::~RecordLink()
{
    if (kept_ != nullptr)
        kept_->RemoveHandler(this);
}

void RecordLink::SaveState()
{
    if (kept_ == nullptr || record_ == nullptr)
        return;
    // Keys that the feature record does not produce keep their present value.
    for (auto& [key, value] : Storage::MakeDocument(*record_))
        kept_->document[key] = std::move(value);
}

} // namespace Velmora::FullVersion
