#include "platform/storekit/PaymentQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
