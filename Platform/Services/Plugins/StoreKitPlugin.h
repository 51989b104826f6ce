#pragma once
// The store: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "storeKitPlugin", receiver "StoreKitManager".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& StoreKitStandIn();

extern "C" {
int _storeKitCanMakePayments();
char* _storeKitGetAppStoreReceiptUrl();
void _storeKitRequestProductData(const char* productIdentifiers);
void _storeKitPurchaseProduct(const char* productIdentifier, int quantity);
void _storeKitFinishPendingTransactions();
void _storeKitFinishPendingTransaction(const char* transactionIdentifier);
void _storeKitPauseDownloads();
void _storeKitResumeDownloads();
void _storeKitCancelDownloads();
void _storeKitRestoreCompletedTransactions();
char* _storeKitGetAllSavedTransactions();
void _storeKitDisplayStoreWithProductId(const char* productIdentifier);
}
