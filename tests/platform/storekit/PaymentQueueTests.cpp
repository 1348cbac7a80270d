#include "platform/storekit/PaymentQueue.h"

#include "platform/filesystem/WritableFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/storekit/ManualQueue.h"

namespace platform::storekit
{
namespace
{

struct Recorder final : TransactionObserver
{
    void OnUpdatedTransactions(const std::vector<PaymentTransaction>& transactions) override
    {
        reports.push_back(transactions);
    }
    void OnRestoreFinished() override { ++restoresFinished; }

    std::vector<std::vector<PaymentTransaction>> reports;
    int restoresFinished = 0;
};

std::vector<ProductInfo> Catalogue()
{
    return CatalogueFromConfiguration(
        {{"Coins1", "demo.coins1"}, {"NoADS", "demo.noads"}, {"Free", "demo.free"}},
        {{"demo.coins1", "Consumable"}, {"demo.noads", "NonConsumable"}},
        {{"demo.coins1", 0.99}, {"demo.noads", 3.99}});
}

class PaymentQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("storekit_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<PaymentQueue> Open()
    {
        auto queue = std::make_unique<PaymentQueue>(
            Catalogue(), folder, main, 0.5, [this](const std::string& line) { logged.push_back(line); });
        queue->AddObserver(&recorder);
        return queue;
    }

    std::filesystem::path folder;
    std::shared_ptr<testing::ManualQueue> main = std::make_shared<testing::ManualQueue>();
    Recorder recorder;
    std::vector<std::string> logged;
};

TEST_F(PaymentQueueTest, CatalogueKeepsPricedProductsOnly)
{
    const std::vector<ProductInfo> catalogue = Catalogue();
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0].identifier, "demo.coins1");
    EXPECT_EQ(catalogue[0].kind, ProductKind::Consumable);
    EXPECT_EQ(catalogue[1].kind, ProductKind::NonConsumable);
    EXPECT_EQ(catalogue[1].currencyCode, "USD");
}

TEST_F(PaymentQueueTest, ProductsAnswerAfterTheDelayAndFailuresAreScripted)
{
    auto queue = Open();
    queue->FailNextProductRequests(1);
    std::vector<std::pair<bool, std::size_t>> answers;
    const auto record = [&](bool success, std::vector<ProductInfo> products)
    { answers.emplace_back(success, products.size()); };
    queue->RequestProducts({"demo.coins1", "demo.unknown"}, record);
    queue->RequestProducts({"demo.coins1", "demo.noads"}, record);
    main->Advance(0.4);
    EXPECT_TRUE(answers.empty());
    main->Advance(0.2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(false, std::size_t{0}));
    EXPECT_EQ(answers[1], std::make_pair(true, std::size_t{2}));
}

TEST_F(PaymentQueueTest, PaymentReportsPurchasingThenPurchasedAndStaysUnfinishedAcrossARestart)
{
    {
        auto queue = Open();
        ASSERT_TRUE(queue->AddPayment("demo.coins1"));
        main->Advance(1.0);
        ASSERT_EQ(recorder.reports.size(), 2u);
        EXPECT_EQ(recorder.reports[0][0].state, TransactionState::Purchasing);
        EXPECT_EQ(recorder.reports[1][0].state, TransactionState::Purchased);
        EXPECT_EQ(recorder.reports[0][0].transactionIdentifier, recorder.reports[1][0].transactionIdentifier);
        EXPECT_EQ(queue->GetTransactions().size(), 1u);
    } // killed before the transaction was finished
    auto restarted = Open();
    ASSERT_EQ(restarted->GetTransactions().size(), 1u);
    EXPECT_EQ(restarted->GetTransactions()[0].state, TransactionState::Purchased);
    restarted->FinishTransaction(restarted->GetTransactions()[0].transactionIdentifier);
    EXPECT_TRUE(restarted->GetTransactions().empty());
    EXPECT_TRUE(Open()->GetTransactions().empty());
}

TEST_F(PaymentQueueTest, ScriptedOutcomes)
{
    struct Case
    {
        Outcome outcome;
        std::vector<std::vector<TransactionState>> reports;
        std::string error;
    };
    const std::vector<Case> cases = {
        {Outcome::Failed, {{TransactionState::Purchasing}, {TransactionState::Failed}}, "failed"},
        {Outcome::Cancelled, {{TransactionState::Purchasing}, {TransactionState::Failed}}, "cancelled"},
        {Outcome::Deferred, {{TransactionState::Purchasing}, {TransactionState::Deferred}}, ""},
        {Outcome::TwoStep, {{TransactionState::Purchasing, TransactionState::Purchased}}, ""},
        {Outcome::Repeated,
         {{TransactionState::Purchasing}, {TransactionState::Purchased}, {TransactionState::Purchased}},
         ""},
    };
    for (const Case& c : cases)
    {
        recorder.reports.clear();
        std::filesystem::remove_all(folder);
        auto queue = Open();
        queue->ScriptOutcome(c.outcome);
        ASSERT_TRUE(queue->AddPayment("demo.noads"));
        main->Advance(5.0);
        std::vector<std::vector<TransactionState>> states;
        for (const auto& report : recorder.reports)
        {
            states.emplace_back();
            for (const PaymentTransaction& transaction : report)
                states.back().push_back(transaction.state);
        }
        EXPECT_EQ(states, c.reports) << static_cast<int>(c.outcome);
        EXPECT_EQ(recorder.reports.back().back().error, c.error);
    }
}

TEST_F(PaymentQueueTest, DeferredPaymentIsResolvedLater)
{
    auto queue = Open();
    queue->ScriptOutcome(Outcome::Deferred);
    queue->AddPayment("demo.noads");
    main->Advance(2.0);
    EXPECT_FALSE(queue->ResolveDeferred("demo.coins1", true));
    ASSERT_TRUE(queue->ResolveDeferred("demo.noads", true));
    main->Advance(1.0);
    EXPECT_EQ(recorder.reports.back()[0].state, TransactionState::Purchased);
    EXPECT_EQ(queue->GetOwnedIdentifiers(), std::vector<std::string>{"demo.noads"});
}

TEST_F(PaymentQueueTest, RestoreReturnsOwnedNonConsumablesWithTheirOriginalIdentifiers)
{
    std::string original;
    {
        auto queue = Open();
        queue->AddPayment("demo.coins1");
        queue->AddPayment("demo.noads");
        main->Advance(2.0);
        original = recorder.reports.back()[0].transactionIdentifier;
        for (const PaymentTransaction& transaction : std::vector(queue->GetTransactions()))
            queue->FinishTransaction(transaction.transactionIdentifier);
    }
    recorder.reports.clear();
    auto queue = Open();
    queue->RestoreCompletedTransactions();
    main->Advance(1.0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    ASSERT_EQ(recorder.reports[0].size(), 1u);
    EXPECT_EQ(recorder.reports[0][0].productIdentifier, "demo.noads");
    EXPECT_EQ(recorder.reports[0][0].state, TransactionState::Restored);
    EXPECT_EQ(recorder.reports[0][0].transactionIdentifier, original);
    EXPECT_EQ(recorder.restoresFinished, 1);

    queue->FailNextRestore();
    queue->RestoreCompletedTransactions();
    main->Advance(1.0);
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.restoresFinished, 2);
}

TEST_F(PaymentQueueTest, UnknownProductsAndLateTasksDoNothing)
{
    auto queue = Open();
    EXPECT_FALSE(queue->AddPayment("demo.free"));
    queue->AddPayment("demo.coins1");
    queue.reset();
    main->Advance(5.0);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(PaymentQueueTest, DamagedFilesGiveNoTransactions)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / PaymentQueue::UnfinishedFile) << "storekit-transactions 1\nid\tdemo.coins1\t9\t\n";
    std::ofstream(folder / PaymentQueue::ReceiptsFile) << "garbage";
    auto queue = Open();
    EXPECT_TRUE(queue->GetTransactions().empty());
    EXPECT_TRUE(queue->GetOwnedIdentifiers().empty());
    EXPECT_EQ(logged.size(), 2u);
}

// A folder's regular files by name.
using Files = std::map<std::string, std::string>;

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Files Snapshot(const std::filesystem::path& folder)
{
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = Contents(entry.path());
    return files;
}

void Materialize(const std::filesystem::path& folder, const Files& files)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::size_t Count(const std::vector<PaymentTransaction>& transactions, const std::string& identifier,
                  TransactionState state)
{
    return static_cast<std::size_t>(std::count_if(
        transactions.begin(), transactions.end(),
        [&](const PaymentTransaction& transaction)
        { return transaction.transactionIdentifier == identifier && transaction.state == state; }));
}

bool Owns(const PaymentQueue& queue, const std::string& product)
{
    const std::vector<std::string> owned = queue.GetOwnedIdentifiers();
    return std::find(owned.begin(), owned.end(), product) != owned.end();
}

// Every state a kill (or a power loss) can leave while a purchase is written: each byte length of each
// file's temporary, then the temporary synced, renamed over the file, the folder synced, for both files
// in the order the queue writes them. Started on any of them, the store either never took the payment
// or hands the purchase over exactly once, with its receipt, and never again once it is finished.
TEST_F(PaymentQueueTest, EveryStateAKillLeavesDuringAPurchaseGrantsItExactlyOnce)
{
    {
        auto queue = Open();
        queue->AddPayment("demo.coins1"); // an earlier purchase, finished: both files exist already
        main->Advance(2.0);
        queue->FinishTransaction(recorder.reports.back()[0].transactionIdentifier);
    }
    std::vector<Files> states{Snapshot(folder)};
    platform::filesystem::setWriteObserver(
        [&](const platform::filesystem::WriteProgress& progress)
        {
            Files now = Snapshot(folder);
            const std::string temporary = std::filesystem::path(progress.temporary).filename().string();
            if (progress.step == platform::filesystem::WriteStep::written)
                for (std::size_t length = 0; length < progress.bytes.size(); ++length)
                {
                    Files cut = now;
                    cut[temporary] = std::string(progress.bytes.substr(0, length));
                    states.push_back(cut);
                }
            states.push_back(now);
        });
    std::string paid;
    {
        auto queue = Open();
        queue->AddPayment("demo.noads");
        main->Advance(2.0);
        paid = recorder.reports.back()[0].transactionIdentifier;
    }
    platform::filesystem::setWriteObserver({});
    states.push_back(Snapshot(folder));
    ASSERT_GT(states.size(), 100u) << "every byte of both files";

    std::size_t grantedStates = 0;
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        Materialize(folder, states[i]);
        logged.clear();
        bool receipt = false;
        {
            auto queue = Open();
            const std::size_t granted = Count(queue->GetTransactions(), paid, TransactionState::Purchased);
            receipt = Owns(*queue, "demo.noads");
            ASSERT_LE(granted, 1u) << "state " << i;
            ASSERT_EQ(receipt, granted == 1) << "state " << i << ": a receipt goes with a purchase to grant";
            grantedStates += granted;
            queue->FinishTransaction(paid); // granted
        }
        auto restarted = Open();
        EXPECT_EQ(Count(restarted->GetTransactions(), paid, TransactionState::Purchased), 0u)
            << "state " << i;
        EXPECT_EQ(Owns(*restarted, "demo.noads"), receipt) << "state " << i << ": the receipt stays";
        for (const std::string& line : logged)
            EXPECT_EQ(line.find("damaged"), std::string::npos) << "state " << i << ": " << line;
    }
    EXPECT_GT(grantedStates, 0u);
    EXPECT_TRUE(Owns(*Open(), "demo.noads")) << "the last state holds the receipt";
}

// A purchase and a deferred payment unfinished, three receipts: the files as the queue writes them.
struct WrittenFiles
{
    std::string unfinished;
    std::string receipts;
    std::vector<std::string> unfinishedIdentifiers;
    std::vector<std::string> receiptIdentifiers;
};

std::vector<std::string> Identifiers(const std::vector<PaymentTransaction>& transactions)
{
    std::vector<std::string> identifiers;
    for (const PaymentTransaction& transaction : transactions)
        identifiers.push_back(transaction.transactionIdentifier);
    return identifiers;
}

// One damaged line in either file loses only what it held: every whole record is read, each
// transaction once, the damaged bytes are kept beside the file, what was skipped is logged, and the
// next write replaces the file with the records read and the new one.
TEST_F(PaymentQueueTest, ADamagedFileKeepsEveryWholeRecordOnce)
{
    const std::vector<PaymentTransaction> unfinished = {
        {"T1", "demo.noads", TransactionState::Purchased, ""},
        {"T2", "demo.coins1", TransactionState::Deferred, ""},
        {"T3", "demo.coins1", TransactionState::Purchased, ""}};
    const std::string good = WriteTransactions(unfinished);
    const std::size_t secondLine = good.find('\n') + 1;
    const std::size_t thirdLine = good.find('\n', secondLine) + 1;
    const std::size_t fourthLine = good.find('\n', thirdLine) + 1;
    std::string crlf;
    for (const char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string flipped = good;
    flipped[thirdLine + 4] ^= 0x01; // in T2's product

    const struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> read;
    } cases[] = {
        {"cut inside the last record", good.substr(0, fourthLine + 10), {"T1", "T2"}},
        {"cut at a line end", good.substr(0, thirdLine), {"T1"}},
        {"cut after the records",
         good.substr(0, fourthLine + good.substr(fourthLine).find('\n') + 1),
         {"T1", "T2", "T3"}},
        {"a flipped bit", flipped, {"T1", "T3"}},
        {"CR LF line ends", crlf, {"T1", "T2", "T3"}},
        {"a byte-order mark", "\xEF\xBB\xBF" + good, {"T1", "T2", "T3"}},
        {"a blank line at the end", good + "\n", {"T1", "T2", "T3"}},
        {"written twice", good + good, {"T1", "T2", "T3"}},
        {"an old file written twice",
         "storekit-transactions 1\nT1\tdemo.noads\t1\t\nT2\tdemo.coins1\t4\t\n"
         "storekit-transactions 1\nT1\tdemo.noads\t1\t\nT3\tdemo.coins1\t1\t\n",
         {"T1", "T2", "T3"}},
    };
    for (const char* file : {PaymentQueue::UnfinishedFile, PaymentQueue::ReceiptsFile})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(file) + ": " + c.name);
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::ofstream(folder / file, std::ios::binary) << c.text;
            logged.clear();
            recorder.reports.clear();
            auto queue = Open();
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find((folder / file).string() + "\" is damaged"), std::string::npos)
                << logged[0];
            EXPECT_EQ(Contents(folder / (std::string(file) + ".damaged.1")), c.text) << "an identical copy";
            const bool unfinishedFile = file == std::string(PaymentQueue::UnfinishedFile);
            if (unfinishedFile)
            {
                EXPECT_EQ(Identifiers(queue->GetTransactions()), c.read);
            }

            queue->AddPayment("demo.coins1");
            main->Advance(2.0);
            const std::optional<std::vector<PaymentTransaction>> rewritten =
                ParseTransactions(Contents(folder / file));
            ASSERT_TRUE(rewritten.has_value()) << "the damaged file is replaced";
            std::vector<std::string> expected = c.read;
            expected.push_back(recorder.reports.back()[0].transactionIdentifier);
            EXPECT_EQ(Identifiers(*rewritten), expected);
        }
}

TEST_F(PaymentQueueTest, FilesWrittenByTheEarlierFormatLoadWithoutDamage)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / PaymentQueue::UnfinishedFile) << "storekit-transactions 1\nA\tdemo.coins1\t1\t\n";
    std::ofstream(folder / PaymentQueue::ReceiptsFile)
        << "storekit-transactions 1\nA\tdemo.coins1\t1\t\nB\tdemo.noads\t1\t\n";
    auto queue = Open();
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(Identifiers(queue->GetTransactions()), std::vector<std::string>{"A"});
    EXPECT_EQ(queue->GetOwnedIdentifiers(), std::vector<std::string>{"demo.noads"});
    EXPECT_FALSE(
        std::filesystem::exists(folder / (std::string(PaymentQueue::UnfinishedFile) + ".damaged.1")));
}

TEST(TransactionFiles, ParseChecksEveryField)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"storekit-transactions 1\n", true},
        {"storekit-transactions 1\nA\tp\t1\t\n", true},
        {"storekit-transactions 1\nA\tp\t2\tcancelled", true},
        {"", false},
        {"storekit-transactions 2\n", false},
        {"storekit-transactions 1\nA\tp\t1\n", false},
        {"storekit-transactions 1\n\tp\t1\t\n", false},
        {"storekit-transactions 1\nA\tp\tx\t\n", false},
        {"storekit-transactions 1\nA\tp\t12\t\n", false},
        {"storekit-transactions 1\nA\tp\t1\t\t\n", false},
        {"storekit-transactions 1\nA\r\tp\t1\t\n", false},
        {"storekit-transactions 2\nA\tp\t1\t\ta3b93e1e\nend\t1\n", true},
        {"storekit-transactions 2\nA\tp\t1\t\ta3b93e1f\nend\t1\n", false},
        {"storekit-transactions 2\nA\tp\t1\t\nend\t1\n", false},
        {"storekit-transactions 2\nA\tp\t1\t\ta3b93e1e\n", false},
        {"storekit-transactions 2\nA\tp\t1\t\ta3b93e1e\nend\t2\n", false},
        {"storekit-transactions 2\nend\t0\n", true},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(ParseTransactions(text).has_value(), valid) << text;

    const std::vector<PaymentTransaction> written = {{"A", "p", TransactionState::Deferred, ""},
                                                     {"B", "q", TransactionState::Failed, "cancelled"},
                                                     {"C\tD", "q", TransactionState::Failed, ""}};
    const auto read = ParseTransactions(WriteTransactions(written));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].error, "cancelled");
    EXPECT_EQ((*read)[0].state, TransactionState::Deferred);
}

TEST(TransactionFiles, IdentifiersAreUnique)
{
    const std::string first = NewTransactionIdentifier();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_NE(first, NewTransactionIdentifier());
}

} // namespace
} // namespace platform::storekit
