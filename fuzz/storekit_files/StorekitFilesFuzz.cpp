// Reads the input as the store service's receipts or unfinished-transactions file: every transaction
// read has an identifier and is read once, the records read are written back to a file that reads the
// same without a problem, and a queue opened over it never faults.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "platform/storekit/PaymentQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::storekit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TransactionsRead read = ReadTransactions(text);
    std::set<std::string> identifiers;
    for (const PaymentTransaction& transaction : read.transactions)
        if (transaction.transactionIdentifier.empty() ||
            !identifiers.insert(transaction.transactionIdentifier).second)
            std::abort();
    const auto again = ParseTransactions(WriteTransactions(read.transactions));
    if (!again || again->size() != read.transactions.size())
        std::abort();
    for (std::size_t i = 0; i < again->size(); ++i)
        if ((*again)[i].transactionIdentifier != read.transactions[i].transactionIdentifier ||
            (*again)[i].productIdentifier != read.transactions[i].productIdentifier ||
            (*again)[i].state != read.transactions[i].state ||
            (*again)[i].error != read.transactions[i].error)
            std::abort();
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
