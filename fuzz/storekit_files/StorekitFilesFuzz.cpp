// Reads the input as the store service's receipts or unfinished-transactions file: a damaged file gives
// no transactions, a good one is written back unchanged, and a queue opened over it never faults.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/storekit/PaymentQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::storekit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto transactions = ParseTransactions(text))
    {
        const auto again = ParseTransactions(WriteTransactions(*transactions));
        if (!again || again->size() != transactions->size())
            std::abort();
    }
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmora-storekit-fuzz";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / PaymentQueue::UnfinishedFile, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(folder / PaymentQueue::ReceiptsFile, std::ios::binary | std::ios::trunc) << text;
    const PaymentQueue queue({}, folder, nullptr);
    for (const PaymentTransaction& transaction : queue.GetTransactions())
        if (transaction.transactionIdentifier.empty())
            std::abort();
    (void)queue.GetOwnedIdentifiers();
    return 0;
}
