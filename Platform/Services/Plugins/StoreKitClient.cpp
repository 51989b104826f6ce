#include "Platform/Services/Plugins/StoreKitClient.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "Platform/Services/Plugins/PluginStandIn.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr char kReceiver[] = "StoreKitManager";
constexpr char kSettingKey[] = "storeKitPlugin";
constexpr char kSavedFile[] = "storeKitReceipts.archive";
constexpr char kPendingFile[] = "storeKitPending.archive";
constexpr char kFileHeader[] = "korva-storekit 1";
constexpr char kNotReceived[] = "products have not yet been received. Did you call requestProductData and wait for a return event?";
constexpr char kCannotFind[] = "cannot find product";
constexpr char kCancelledText[] = "The user cancelled the payment.";
constexpr char kUnknownError[] = "Unknown Error";
// A store's answers come a frame after the call at the earliest.
constexpr int kAnswerFrames = 1;

void SendLater(int frames, const std::string& method, const std::string& payload)
{
    ServiceScheduler::Get().Schedule(frames, [method, payload] { PlatformSendMessage(kReceiver, method.c_str(), payload.c_str()); });
}

std::string Base64(const std::string& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (size_t j = 0; j < 3; ++j)
            group = (group << 8) | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (size_t j = 0; j < 4; ++j)
            text += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 0x3f] : '=';
    }
    return text;
}

bool IsDecimalNumber(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    return !text.empty() && read.ec == std::errc() && read.ptr == end && text.find_first_of("eEinfINFaA") == std::string::npos;
}

std::string Trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}
}

StoreKitClient& StoreKitClient::Get()
{
    static StoreKitClient* client = new StoreKitClient();
    return *client;
}

void StoreKitClient::Configure(const ServiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Active = false;
    m_PaymentsAllowed = true;
    m_Folder.clear();
    m_Catalogue.clear();
    m_Outcomes.clear();
    m_ProductsFailure.clear();
    m_RestoreFailure.clear();
    m_ReceivedProducts.clear();
    m_ProductsReceived = false;
    m_Pending.clear();
    m_Saved.clear();
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key != kSettingKey)
            continue;
        std::vector<std::string> words;
        if (!SplitServiceWords(setting.value, 2, words) && !SplitServiceWords(setting.value, 1, words))
            continue;
        const std::string verb = words[0];
        const std::string rest = words.size() > 1 ? words[1] : "";
        if (verb == "product")
        {
            Product product;
            if (!SplitServiceWords(rest, 5, words) && !SplitServiceWords(rest, 4, words))
            {
                ServiceSettings::Reject(setting, "a product is \"product <id> <price> <currency code> <currency symbol> [<title>]\"");
                continue;
            }
            if (!IsDecimalNumber(words[1]))
            {
                ServiceSettings::Reject(setting, "the price \"" + words[1] + "\" is no decimal number");
                continue;
            }
            product.identifier = words[0];
            product.price = words[1];
            product.currencyCode = words[2];
            product.currencySymbol = words[3];
            product.title = words.size() == 5 ? words[4] : "EMPTY";
            m_Catalogue.push_back(product);
        }
        else if (verb == "outcome")
        {
            ProductOutcome outcome;
            if (!SplitServiceWords(rest, 3, words) && !SplitServiceWords(rest, 2, words))
            {
                ServiceSettings::Reject(setting, "an outcome is \"outcome <id> purchased|held|cancelled [<text>]|failed [<text>]\"");
                continue;
            }
            outcome.identifier = words[0];
            const std::string kind = words[1];
            outcome.text = words.size() == 3 ? words[2] : "";
            if (kind == "purchased" || kind == "held")
                outcome.outcome = kind == "held" ? Outcome::kHeld : Outcome::kPurchased;
            else if (kind == "cancelled" || kind == "failed")
            {
                outcome.outcome = kind == "cancelled" ? Outcome::kCancelled : Outcome::kFailed;
                if (outcome.text.empty())
                    outcome.text = kind == "cancelled" ? kCancelledText : kUnknownError;
            }
            else
            {
                ServiceSettings::Reject(setting, "\"" + kind + "\" is no outcome (purchased, held, cancelled, failed)");
                continue;
            }
            if (!outcome.text.empty() && outcome.outcome != Outcome::kCancelled && outcome.outcome != Outcome::kFailed)
            {
                ServiceSettings::Reject(setting, "only a cancelled or failed outcome has a text");
                continue;
            }
            m_Outcomes.push_back(outcome);
        }
        else if (verb == "productsFail" || verb == "restoreFail")
            (verb == "productsFail" ? m_ProductsFailure : m_RestoreFailure) = rest.empty() ? kUnknownError : rest;
        else if (verb == "noPayments" && rest.empty())
            m_PaymentsAllowed = false;
        else if (verb == "folder" && !rest.empty())
            m_Folder = IsAbsolutePath(rest) ? rest : JoinPath(settings.Folder(), rest);
        else
            continue;
        m_Active = true;
    }
    if (!m_Active)
        return;
    if (m_Folder.empty())
        m_Folder = GetPersistentDataFolder();
    else if (!CreateDirectoryRecursive(m_Folder))
        ErrorString(FormatString("The store's folder %s cannot be made; its purchases will not be kept.", m_Folder.c_str()));
    // A file that cannot be read is never written over: what it holds may be paid for.
    m_SavedUnreadable = !Load(kSavedFile, m_Saved);
    m_PendingUnreadable = !Load(kPendingFile, m_Pending);
    // What an earlier run left: the unfinished are announced again, the held payments complete.
    bool released = false;
    for (Transaction& transaction : m_Pending)
    {
        released = released || transaction.state == "queued";
        transaction.state = "pending";
    }
    if (released && !Save(kPendingFile, m_Pending))
        return;
    for (const Transaction& transaction : m_Pending)
        SendLater(kAnswerFrames, "productPurchaseAwaitingConfirmation", TransactionJson(transaction));
}

bool StoreKitClient::Active() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Active;
}

bool StoreKitClient::CanMakePayments() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_PaymentsAllowed;
}

void StoreKitClient::RequestProductData(const char* productIdentifiers)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_ProductsFailure.empty())
    {
        SendLater(kAnswerFrames, "productsRequestDidFail", m_ProductsFailure);
        return;
    }
    std::vector<std::string> requested;
    const std::string text = productIdentifiers != nullptr ? productIdentifiers : "";
    for (size_t start = 0; start <= text.size();)
    {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string identifier = Trimmed(text.substr(start, comma - start));
        if (!identifier.empty())
            requested.push_back(identifier);
        start = comma + 1;
    }
    std::string list = "[";
    m_ReceivedProducts.clear();
    for (const Product& product : m_Catalogue)
    {
        if (std::find(requested.begin(), requested.end(), product.identifier) == requested.end())
            continue;
        m_ReceivedProducts.push_back(product.identifier);
        list += (list.size() > 1 ? "," : "");
        list += "{\"productIdentifier\":" + PluginText(product.identifier.c_str()) +
                ",\"localizedTitle\":" + PluginText(product.title.c_str()) +
                ",\"localizedDescription\":\"EMPTY\",\"price\":" + product.price +
                ",\"currencySymbol\":" + PluginText(product.currencySymbol.c_str()) +
                ",\"currencyCode\":" + PluginText(product.currencyCode.c_str()) +
                ",\"formattedPrice\":" + PluginText((product.currencySymbol + product.price).c_str()) + "}";
    }
    m_ProductsReceived = true;
    SendLater(kAnswerFrames, "productsReceived", list + "]");
}

void StoreKitClient::PurchaseProduct(const char* productIdentifier, int quantity)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string identifier = productIdentifier != nullptr ? productIdentifier : "";
    if (!m_ProductsReceived)
    {
        SendLater(kAnswerFrames, "productPurchaseFailed", kNotReceived);
        return;
    }
    if (std::find(m_ReceivedProducts.begin(), m_ReceivedProducts.end(), identifier) == m_ReceivedProducts.end())
    {
        SendLater(kAnswerFrames, "productPurchaseFailed", kCannotFind);
        return;
    }
    ProductOutcome outcome;
    for (const ProductOutcome& scripted : m_Outcomes)
    {
        if (scripted.identifier == identifier)
            outcome = scripted;
    }
    switch (outcome.outcome)
    {
        case Outcome::kCancelled:
            SendLater(kAnswerFrames, "productPurchaseCancelled", outcome.text);
            return;
        case Outcome::kFailed:
            SendLater(kAnswerFrames, "productPurchaseFailed", outcome.text);
            return;
        case Outcome::kHeld:
        case Outcome::kPurchased:
            break;
    }
    Transaction transaction = NewTransaction(identifier, quantity);
    if (outcome.outcome == Outcome::kHeld)
    {
        transaction.state = "queued";
        m_Pending.push_back(transaction);
        if (!Save(kPendingFile, m_Pending))
            m_Pending.pop_back();
        return;
    }
    // The payment is taken at the answer's frame, as the platform's sheet would take it then.
    ServiceScheduler::Get().Schedule(kAnswerFrames, [this, transaction] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (AddPending(transaction))
            PlatformSendMessage(kReceiver, "productPurchaseAwaitingConfirmation", TransactionJson(transaction).c_str());
    });
}

bool StoreKitClient::AddPending(const Transaction& transaction)
{
    m_Pending.push_back(transaction);
    if (Save(kPendingFile, m_Pending))
        return true;
    m_Pending.pop_back();
    PlatformSendMessage(kReceiver, "productPurchaseFailed", "The purchase cannot be kept on this device.");
    return false;
}

void StoreKitClient::FinishPendingTransactions()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    FinishWhere("", true);
}

void StoreKitClient::FinishPendingTransaction(const char* transactionIdentifier)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    FinishWhere(transactionIdentifier != nullptr ? transactionIdentifier : "", false);
}

// Saved first, then taken off the pending file: a crash between the two leaves the transaction in
// both, and finishing it again next run does not save it twice.
void StoreKitClient::FinishWhere(const std::string& identifier, bool all)
{
    std::vector<Transaction> finished;
    std::vector<Transaction> remaining;
    for (const Transaction& transaction : m_Pending)
    {
        const bool finishes = transaction.state == "pending" && (all || transaction.identifier == identifier);
        (finishes ? finished : remaining).push_back(transaction);
    }
    if (finished.empty())
        return;
    std::vector<Transaction> saved = m_Saved;
    for (Transaction transaction : finished)
    {
        bool known = false;
        for (const Transaction& kept : saved)
            known = known || kept.identifier == transaction.identifier;
        transaction.state = "finished";
        if (!known)
            saved.push_back(transaction);
    }
    if (!Save(kSavedFile, saved) || !Save(kPendingFile, remaining))
        return;
    m_Saved = saved;
    m_Pending = remaining;
    for (const Transaction& transaction : finished)
        SendLater(0, "productPurchased", TransactionJson(transaction));
}

void StoreKitClient::RestoreCompletedTransactions()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_RestoreFailure.empty())
    {
        SendLater(kAnswerFrames, "restoreCompletedTransactionsFailed", m_RestoreFailure);
        return;
    }
    // Each restored transaction is new and names the product of the one it restores.
    std::vector<Transaction> restored;
    for (const Transaction& saved : m_Saved)
        restored.push_back(NewTransaction(saved.product, saved.quantity));
    for (const Transaction& transaction : restored)
    {
        if (AddPending(transaction))
            SendLater(kAnswerFrames, "productPurchaseAwaitingConfirmation", TransactionJson(transaction));
    }
    SendLater(kAnswerFrames, "restoreCompletedTransactionsFinished", "");
}

std::string StoreKitClient::SavedTransactionsJson() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return ListJson(m_Saved);
}

StoreKitClient::Transaction StoreKitClient::NewTransaction(const std::string& product, int quantity)
{
    // Unique across runs: the wall clock's microseconds, and a counter within one.
    const long long now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Transaction transaction;
    transaction.state = "pending";
    transaction.product = product;
    transaction.identifier = FormatString("%lld%04u", now, ++m_Counter % 10000);
    transaction.quantity = quantity;
    transaction.receipt = Base64("{\"product\":" + PluginText(product.c_str()) + ",\"transaction\":\"" + transaction.identifier +
                                 "\",\"quantity\":" + std::to_string(quantity) + "}");
    return transaction;
}

std::string StoreKitClient::TransactionJson(const Transaction& transaction)
{
    return "{\"productIdentifier\":" + PluginText(transaction.product.c_str()) +
           ",\"transactionIdentifier\":" + PluginText(transaction.identifier.c_str()) +
           ",\"base64EncodedReceipt\":" + PluginText(transaction.receipt.c_str()) +
           ",\"quantity\":" + std::to_string(transaction.quantity) + "}";
}

std::string StoreKitClient::ListJson(const std::vector<Transaction>& transactions)
{
    std::string list = "[";
    for (const Transaction& transaction : transactions)
    {
        if (list.size() > 1)
            list += ',';
        list += TransactionJson(transaction);
    }
    return list + "]";
}

std::string StoreKitClient::FilePath(const char* name) const
{
    return JoinPath(m_Folder, name);
}

bool StoreKitClient::Load(const char* name, std::vector<Transaction>& transactions) const
{
    transactions.clear();
    const std::string path = FilePath(name);
    if (m_Folder.empty() || !FileExists(path))
        return true;
    std::string text;
    std::string failure;
    if (!ReadStringFromFile(&text, path, 64 << 20, &failure))
    {
        ErrorString(FormatString("The store's file %s cannot be read (%s); it is left as it is.", path.c_str(), failure.c_str()));
        return false;
    }
    const std::string header = std::string(kFileHeader) + "\n";
    if (text.compare(0, header.size(), header) != 0 && text != kFileHeader)
    {
        ErrorString(FormatString("The store's file %s is not in the store's format; it is left as it is.", path.c_str()));
        return false;
    }
    size_t start = header.size();
    int lineNumber = 1;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        for (size_t from = 0;;)
        {
            const size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        Transaction transaction;
        const char* end5 = fields.size() == 5 ? fields[3].data() + fields[3].size() : nullptr;
        if (fields.size() != 5 || fields[2].empty() || std::from_chars(fields[3].data(), end5, transaction.quantity).ptr != end5)
        {
            ErrorString(FormatString("%s line %d is no transaction; it is skipped.", path.c_str(), lineNumber));
            continue;
        }
        transaction.state = fields[0];
        transaction.product = fields[1];
        transaction.identifier = fields[2];
        transaction.receipt = fields[4];
        transactions.push_back(transaction);
    }
    return true;
}

bool StoreKitClient::Save(const char* name, const std::vector<Transaction>& transactions) const
{
    std::string text = std::string(kFileHeader) + "\n";
    for (const Transaction& transaction : transactions)
        text += transaction.state + "\t" + transaction.product + "\t" + transaction.identifier + "\t" +
                std::to_string(transaction.quantity) + "\t" + transaction.receipt + "\n";
    const std::string path = FilePath(name);
    const bool unreadable = name == kSavedFile ? m_SavedUnreadable : m_PendingUnreadable;
    if (!m_Folder.empty() && !unreadable && WriteFileAtomically(text, path))
        return true;
    ErrorString(FormatString("The store's file %s cannot be written.", path.c_str()));
    return false;
}
