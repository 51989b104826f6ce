#pragma once
// The store client behind the store's entry points, as a local stand-in of the platform's store:
// a product catalogue, per-product payment outcomes, the pending transactions and the saved
// list, which survive the process. Its messages go to "StoreKitManager" through the plugin
// message queue, frames after the call, as a device's store answers.
//
// It acts once the settings give it a line of its own; without any the entry points are only the
// scripted stand-in (PluginStandIn.h). Lines (settings key storeKitPlugin):
//   product <id> <price> <currency code> <currency symbol> [<title>]
//       a product the store knows (no title: "EMPTY", as the store sends a missing one); the
//       price is a decimal number, written as the JSON number it is
//   outcome <id> purchased | held | cancelled [<text>] | failed [<text>]
//       what paying for the product gives (default purchased): held stays in the payment queue
//       unanswered until the next run starts; cancelled is the user's cancelling (error code 2)
//   productsFail <text>       every products request fails with the text
//   restoreFail <text>        restoring fails with the text
//   noPayments                payments are not allowed
//   folder <path>             where the files are kept (default: the documents folder)
//
// Files, in our own format ("korva-storekit 1", then one tab-separated transaction a line), each
// replaced atomically before what it holds is announced:
//   storeKitReceipts.archive  the saved list: every finished transaction, never removed
//   storeKitPending.archive   the transactions not finished yet, announced again when a run starts
// A file that cannot be read is left as it is: nothing is written over it.
#include <mutex>
#include <string>
#include <vector>

class ServiceSettings;

class StoreKitClient
{
public:
    static StoreKitClient& Get();

    // Reads the store's lines, loads its files and announces what earlier runs left pending.
    void Configure(const ServiceSettings& settings);
    bool Active() const;

    bool CanMakePayments() const;
    void RequestProductData(const char* productIdentifiers);
    void PurchaseProduct(const char* productIdentifier, int quantity);
    void FinishPendingTransactions();
    void FinishPendingTransaction(const char* transactionIdentifier);
    void RestoreCompletedTransactions();
    // The saved list as a JSON array of transactions ("[]" when empty).
    std::string SavedTransactionsJson() const;

private:
    struct Product
    {
        std::string identifier;
        std::string price;
        std::string currencyCode;
        std::string currencySymbol;
        std::string title;
    };
    enum class Outcome
    {
        kPurchased,
        kHeld,
        kCancelled,
        kFailed
    };
    struct ProductOutcome
    {
        std::string identifier;
        Outcome outcome = Outcome::kPurchased;
        std::string text;
    };
    struct Transaction
    {
        std::string state;  // "pending" or "queued" in the pending file, "finished" saved
        std::string product;
        std::string identifier;
        int quantity = 1;
        std::string receipt;
    };

    StoreKitClient() = default;
    static std::string TransactionJson(const Transaction& transaction);
    static std::string ListJson(const std::vector<Transaction>& transactions);
    std::string FilePath(const char* name) const;
    bool Load(const char* name, std::vector<Transaction>& transactions) const;
    bool Save(const char* name, const std::vector<Transaction>& transactions) const;
    Transaction NewTransaction(const std::string& product, int quantity);
    // Under m_Mutex: the payment reached the purchased state; false when it could not be kept.
    bool AddPending(const Transaction& transaction);
    void FinishWhere(const std::string& identifier, bool all);

    mutable std::mutex m_Mutex;
    bool m_Active = false;
    bool m_PaymentsAllowed = true;
    std::string m_Folder;
    std::vector<Product> m_Catalogue;
    std::vector<ProductOutcome> m_Outcomes;
    std::string m_ProductsFailure;
    std::string m_RestoreFailure;
    std::vector<std::string> m_ReceivedProducts;
    bool m_ProductsReceived = false;
    std::vector<Transaction> m_Pending;  // the pending file: pending and queued ones
    std::vector<Transaction> m_Saved;
    bool m_SavedUnreadable = false;
    bool m_PendingUnreadable = false;
    unsigned m_Counter = 0;
};
