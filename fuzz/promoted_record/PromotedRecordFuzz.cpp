// Reads the input as the "PromotedKey" record (an XML property list) and starts the purchase postponer
// on it: every kept name is a text of the "PromotedInappsKey" list, in its order; the list is written
// back as texts only and read again unchanged, the record's other keys stay as they were, and granting
// takes each kept product exactly once and leaves an empty list.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Storage.h"

namespace
{
using Velmora::FullVersion::PurchasePostponer;
using Velmora::FullVersion::PurchasePostponerTrigger;

// The texts of the list under the postponer's key, in order; none when the key holds no list.
std::vector<std::string> TextsOfTheList(const kiln::ValueMap& document)
{
    std::vector<std::string> texts;
    const auto found = document.find(PurchasePostponer::Key);
    if (found == document.end() || found->second.getType() != kiln::Value::Vector)
        return texts;
    for (const kiln::Value& entry : found->second.asValueVector())
        if (entry.getType() == kiln::Value::String)
            texts.push_back(entry.asString());
    return texts;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kiln::ValueMap document;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    document) != kiln::PlistReadStatus::Ok)
        return 0;
    auto record = std::make_shared<Velmora::Storage::KeptRecord>(document);
    auto postponer = std::make_shared<PurchasePostponer>(nullptr, record);
    const std::vector<std::string> kept = postponer->GetProductNames();
    if (kept != TextsOfTheList(document))
        std::abort();

    const kiln::ValueMap written = Velmora::Storage::MakeDocument(*record);
    const kiln::Value& list = Velmora::Storage::Get(written, PurchasePostponer::Key);
    if (list.getType() != kiln::Value::Vector || list.asValueVector().size() != kept.size())
        std::abort();
    for (const auto& [key, value] : document)
        if (key != PurchasePostponer::Key &&
            Velmora::Storage::Get(written, key).getDescription() != value.getDescription())
            std::abort();
    auto reread = std::make_shared<Velmora::Storage::KeptRecord>(written);
    if (PurchasePostponer(nullptr, reread).GetProductNames() != kept)
        std::abort();

    std::vector<std::string> granted;
    PurchasePostponerTrigger trigger([&granted](const std::string& name) { granted.push_back(name); },
                                     postponer, [](const std::string&) { return true; });
    if (trigger.Perform() != kept || granted != kept || postponer->Count() != 0 ||
        !trigger.Perform().empty() || granted != kept)
        std::abort();
    return 0;
}
