#include "Platform/Services/Plugins/StoreKitPlugin.h"

#include "Platform/Services/Plugins/StoreKitClient.h"

PluginStandIn& StoreKitStandIn()
{
    static PluginStandIn* standIn = new PluginStandIn("storeKitPlugin", "StoreKitManager", true, {
        {"_storeKitCanMakePayments", PluginResultKind::kBool},
        {"_storeKitGetAppStoreReceiptUrl", PluginResultKind::kText},
        {"_storeKitRequestProductData", PluginResultKind::kNone},
        {"_storeKitPurchaseProduct", PluginResultKind::kNone},
        {"_storeKitFinishPendingTransactions", PluginResultKind::kNone},
        {"_storeKitFinishPendingTransaction", PluginResultKind::kNone},
        {"_storeKitPauseDownloads", PluginResultKind::kNone},
        {"_storeKitResumeDownloads", PluginResultKind::kNone},
        {"_storeKitCancelDownloads", PluginResultKind::kNone},
        {"_storeKitRestoreCompletedTransactions", PluginResultKind::kNone},
        {"_storeKitGetAllSavedTransactions", PluginResultKind::kText},
        {"_storeKitDisplayStoreWithProductId", PluginResultKind::kNone},
    });
    standIn->SetOwnVerbs({"product", "outcome", "productsFail", "restoreFail", "noPayments", "folder"});
    return *standIn;
}

extern "C" {
int _storeKitCanMakePayments()
{
    const PluginResult result = StoreKitStandIn().Call("_storeKitCanMakePayments", {});
    if (!result.Scripted() && StoreKitClient::Get().Active())
        return StoreKitClient::Get().CanMakePayments() ? 1 : 0;
    return result.Bool();
}

char* _storeKitGetAppStoreReceiptUrl()
{
    return StoreKitStandIn().Call("_storeKitGetAppStoreReceiptUrl", {}).Text();
}

void _storeKitRequestProductData(const char* productIdentifiers)
{
    StoreKitStandIn().Call("_storeKitRequestProductData", {PluginText(productIdentifiers)});
    if (StoreKitClient::Get().Active())
        StoreKitClient::Get().RequestProductData(productIdentifiers);
}

void _storeKitPurchaseProduct(const char* productIdentifier, int quantity)
{
    StoreKitStandIn().Call("_storeKitPurchaseProduct", {PluginText(productIdentifier), PluginInt(quantity)});
    if (StoreKitClient::Get().Active())
        StoreKitClient::Get().PurchaseProduct(productIdentifier, quantity);
}

void _storeKitFinishPendingTransactions()
{
    StoreKitStandIn().Call("_storeKitFinishPendingTransactions", {});
    if (StoreKitClient::Get().Active())
        StoreKitClient::Get().FinishPendingTransactions();
}

void _storeKitFinishPendingTransaction(const char* transactionIdentifier)
{
    StoreKitStandIn().Call("_storeKitFinishPendingTransaction", {PluginText(transactionIdentifier)});
    if (StoreKitClient::Get().Active())
        StoreKitClient::Get().FinishPendingTransaction(transactionIdentifier);
}

void _storeKitPauseDownloads()
{
    StoreKitStandIn().Call("_storeKitPauseDownloads", {});
}

void _storeKitResumeDownloads()
{
    StoreKitStandIn().Call("_storeKitResumeDownloads", {});
}

void _storeKitCancelDownloads()
{
    StoreKitStandIn().Call("_storeKitCancelDownloads", {});
}

void _storeKitRestoreCompletedTransactions()
{
    StoreKitStandIn().Call("_storeKitRestoreCompletedTransactions", {});
    if (StoreKitClient::Get().Active())
        StoreKitClient::Get().RestoreCompletedTransactions();
}

char* _storeKitGetAllSavedTransactions()
{
    const PluginResult result = StoreKitStandIn().Call("_storeKitGetAllSavedTransactions", {});
    if (!result.Scripted() && StoreKitClient::Get().Active())
        return PluginResult(StoreKitClient::Get().SavedTransactionsJson()).Text();
    return result.Text();
}

void _storeKitDisplayStoreWithProductId(const char* productIdentifier)
{
    StoreKitStandIn().Call("_storeKitDisplayStoreWithProductId", {PluginText(productIdentifier)});
}
}
