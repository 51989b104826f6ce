#include "Platform/Services/Plugins/StoreKitPlugin.h"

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
    return *standIn;
}

extern "C" {
int _storeKitCanMakePayments()
{
    return StoreKitStandIn().Call("_storeKitCanMakePayments", {}).Bool();
}

char* _storeKitGetAppStoreReceiptUrl()
{
    return StoreKitStandIn().Call("_storeKitGetAppStoreReceiptUrl", {}).Text();
}

void _storeKitRequestProductData(const char* productIdentifiers)
{
    StoreKitStandIn().Call("_storeKitRequestProductData", {PluginText(productIdentifiers)});
}

void _storeKitPurchaseProduct(const char* productIdentifier, int quantity)
{
    StoreKitStandIn().Call("_storeKitPurchaseProduct", {PluginText(productIdentifier), PluginInt(quantity)});
}

void _storeKitFinishPendingTransactions()
{
    StoreKitStandIn().Call("_storeKitFinishPendingTransactions", {});
}

void _storeKitFinishPendingTransaction(const char* transactionIdentifier)
{
    StoreKitStandIn().Call("_storeKitFinishPendingTransaction", {PluginText(transactionIdentifier)});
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
}

char* _storeKitGetAllSavedTransactions()
{
    return StoreKitStandIn().Call("_storeKitGetAllSavedTransactions", {}).Text();
}

void _storeKitDisplayStoreWithProductId(const char* productIdentifier)
{
    StoreKitStandIn().Call("_storeKitDisplayStoreWithProductId", {PluginText(productIdentifier)});
}
}
