/*
 * Keeps a table that pairs the name of each listed native plugin function with its address, and
 * checks that table against what the running process exports. Scripts bind to such functions by
 * name at run time, so a symbol that was stripped or hidden would otherwise show up only when a
 * script first calls it. One function hands out the table and its length; the other walks it,
 * looks each name up through the dynamic loader, logs the names that do not lead to the expected
 * function and returns how many there were. Nothing is changed by the check, so it can be
 * repeated.
 */
#include "Classes/Plugins/PluginEntryPoints.h"

#include <dlfcn.h>

#include "Classes/Plugins/AdletPlugin.h"
#include "Platform/Services/Plugins/OfferlyPlugin.h"
#include "Platform/Services/Plugins/PlazaPlugin.h"
#include "Platform/Services/Plugins/TrackletPlugin.h"
#include "Platform/Services/Plugins/ReelImpactPlugin.h"
#include "Platform/Services/Plugins/PromoBoardPlugin.h"
#include "Platform/Services/Plugins/ClipcastPlugin.h"
#include "Platform/Services/Plugins/SharingPlugin.h"
#include "Platform/Services/Plugins/MurmurPlugin.h"
#include "Platform/Services/Plugins/StoreKitPlugin.h"
#include "Platform/Shell/Application.h"

// Returns the first row and writes the number of rows to count, which must not be null because it
// is written without a check. The table has no end marker, so callers have to stop at that number.
// The rows live in static storage: the pointer stays valid for the rest of the run, every call
// returns the same one, and the caller must not free it. The length is computed from the array
// itself, so adding or removing a row needs no other edit here.
const PluginEntryPoint* PluginEntryPoints(int* count)
{
    // Each row spells a function twice, once as text and once as an address. The compiler checks
    // only the address: a misspelled function fails to build, a misspelled string does not and is
    // found by ReportMissingPluginEntryPoints. The text must be the plain C name, including any
    // underscore that is part of it in the source, as in "_CreateBannerView" or
    // "UploadCustomEvent_". Taking the addresses also makes the linker resolve every listed
    // function, even one that no other native code calls. The cast to void* drops the parameter
    // types, so code calling through a row must first cast back to the exact signature.
    static const PluginEntryPoint kEntryPoints[] = {
        {"_CreateBannerView", reinterpret_cast<void*>(&_CreateBannerView)},
        {"_CreateBannerViewEx", reinterpret_cast<void*>(&_CreateBannerViewEx)},
        {"_RequestBannerAd", reinterpret_cast<void*>(&_RequestBannerAd)},
        {"_HideBannerView", reinterpret_cast<void*>(&_HideBannerView)},
        {"_ShowBannerView", reinterpret_cast<void*>(&_ShowBannerView)},
        {"_CreateInterstitial", reinterpret_cast<void*>(&_CreateInterstitial)},
        {"_ShowInterstitial", reinterpret_cast<void*>(&_ShowInterstitial)},
        {"_RegisterCallback", reinterpret_cast<void*>(&_RegisterCallback)},
        {"IsInstalledApp", reinterpret_cast<void*>(&IsInstalledApp)},
        {"_SetCallbackHandler", reinterpret_cast<void*>(&_SetCallbackHandler)},
        {"_RequestOfferlyConnect", reinterpret_cast<void*>(&_RequestOfferlyConnect)},
        {"_SetFlagKeyValue", reinterpret_cast<void*>(&_SetFlagKeyValue)},
        {"_EnableLogging", reinterpret_cast<void*>(&_EnableLogging)},
        {"_ActionComplete", reinterpret_cast<void*>(&_ActionComplete)},
        {"_SetUserID", reinterpret_cast<void*>(&_SetUserID)},
        {"_ShowOffers", reinterpret_cast<void*>(&_ShowOffers)},
        {"_ShowOffersWithCurrencyID", reinterpret_cast<void*>(&_ShowOffersWithCurrencyID)},
        {"_GetFullScreenAd", reinterpret_cast<void*>(&_GetFullScreenAd)},
        {"_GetFullScreenAdWithCurrencyID", reinterpret_cast<void*>(&_GetFullScreenAdWithCurrencyID)},
        {"_SetCurrencyMultiplier", reinterpret_cast<void*>(&_SetCurrencyMultiplier)},
        {"_ShowFullScreenAd", reinterpret_cast<void*>(&_ShowFullScreenAd)},
        {"_GetDailyRewardAd", reinterpret_cast<void*>(&_GetDailyRewardAd)},
        {"_GetDailyRewardAdWithCurrencyID", reinterpret_cast<void*>(&_GetDailyRewardAdWithCurrencyID)},
        {"_ShowDailyRewardAd", reinterpret_cast<void*>(&_ShowDailyRewardAd)},
        {"_ShowDefaultEarnedCurrencyAlert", reinterpret_cast<void*>(&_ShowDefaultEarnedCurrencyAlert)},
        {"_GetOfferPoints", reinterpret_cast<void*>(&_GetOfferPoints)},
        {"_SpendOfferPoints", reinterpret_cast<void*>(&_SpendOfferPoints)},
        {"_AwardOfferPoints", reinterpret_cast<void*>(&_AwardOfferPoints)},
        {"_QueryOfferPoints", reinterpret_cast<void*>(&_QueryOfferPoints)},
        {"_GetDisplayAd", reinterpret_cast<void*>(&_GetDisplayAd)},
        {"_ShowDisplayAd", reinterpret_cast<void*>(&_ShowDisplayAd)},
        {"_HideDisplayAd", reinterpret_cast<void*>(&_HideDisplayAd)},
        {"_GetDisplayAdWithCurrencyID", reinterpret_cast<void*>(&_GetDisplayAdWithCurrencyID)},
        {"_SetDisplayAdSize", reinterpret_cast<void*>(&_SetDisplayAdSize)},
        {"_EnableDisplayAdAutoRefresh", reinterpret_cast<void*>(&_EnableDisplayAdAutoRefresh)},
        {"_MoveDisplayAd", reinterpret_cast<void*>(&_MoveDisplayAd)},
        {"_SetTransitionEffect", reinterpret_cast<void*>(&_SetTransitionEffect)},
        {"_SendIAPEvent", reinterpret_cast<void*>(&_SendIAPEvent)},
        {"_CreateEvent", reinterpret_cast<void*>(&_CreateEvent)},
        {"_SendEvent", reinterpret_cast<void*>(&_SendEvent)},
        {"_ShowEvent", reinterpret_cast<void*>(&_ShowEvent)},
        {"iosInit", reinterpret_cast<void*>(&iosInit)},
        {"iosLogin", reinterpret_cast<void*>(&iosLogin)},
        {"iosLogout", reinterpret_cast<void*>(&iosLogout)},
        {"iosSetShareDialogMode", reinterpret_cast<void*>(&iosSetShareDialogMode)},
        {"iosFeedRequest", reinterpret_cast<void*>(&iosFeedRequest)},
        {"iosAppRequest", reinterpret_cast<void*>(&iosAppRequest)},
        {"iosPZSettingsPublishInstall", reinterpret_cast<void*>(&iosPZSettingsPublishInstall)},
        {"iosPZAppEventsLogEvent", reinterpret_cast<void*>(&iosPZAppEventsLogEvent)},
        {"iosPZAppEventsLogPurchase", reinterpret_cast<void*>(&iosPZAppEventsLogPurchase)},
        {"iosPZAppEventsSetLimitEventUsage", reinterpret_cast<void*>(&iosPZAppEventsSetLimitEventUsage)},
        {"iosGetDeepLink", reinterpret_cast<void*>(&iosGetDeepLink)},
        {"UploadRegistrationEvent_", reinterpret_cast<void*>(&UploadRegistrationEvent_)},
        {"UploadPurchaseEvent_", reinterpret_cast<void*>(&UploadPurchaseEvent_)},
        {"UploadPurchaseEventNoPrice_", reinterpret_cast<void*>(&UploadPurchaseEventNoPrice_)},
        {"UploadCustomEvent_", reinterpret_cast<void*>(&UploadCustomEvent_)},
        {"SetTrackletClientID_", reinterpret_cast<void*>(&SetTrackletClientID_)},
        {"SetAppTrackingEnabled_", reinterpret_cast<void*>(&SetAppTrackingEnabled_)},
        {"IsAppTrackingEnabled_", reinterpret_cast<void*>(&IsAppTrackingEnabled_)},
        {"init", reinterpret_cast<void*>(&init)},
        {"showImpact", reinterpret_cast<void*>(&showImpact)},
        {"hideImpact", reinterpret_cast<void*>(&hideImpact)},
        {"isSupported", reinterpret_cast<void*>(&isSupported)},
        {"getSDKVersion", reinterpret_cast<void*>(&getSDKVersion)},
        {"canShowCampaigns", reinterpret_cast<void*>(&canShowCampaigns)},
        {"canShowImpact", reinterpret_cast<void*>(&canShowImpact)},
        {"stopAll", reinterpret_cast<void*>(&stopAll)},
        {"hasMultipleRewardItems", reinterpret_cast<void*>(&hasMultipleRewardItems)},
        {"getRewardItemKeys", reinterpret_cast<void*>(&getRewardItemKeys)},
        {"getDefaultRewardItemKey", reinterpret_cast<void*>(&getDefaultRewardItemKey)},
        {"getCurrentRewardItemKey", reinterpret_cast<void*>(&getCurrentRewardItemKey)},
        {"setRewardItemKey", reinterpret_cast<void*>(&setRewardItemKey)},
        {"setDefaultRewardItemAsRewardItem", reinterpret_cast<void*>(&setDefaultRewardItemAsRewardItem)},
        {"getRewardItemDetailsWithKey", reinterpret_cast<void*>(&getRewardItemDetailsWithKey)},
        {"getRewardItemDetailsKeys", reinterpret_cast<void*>(&getRewardItemDetailsKeys)},
        {"_promoBoardInit", reinterpret_cast<void*>(&_promoBoardInit)},
        {"_promoBoardCacheInterstitial", reinterpret_cast<void*>(&_promoBoardCacheInterstitial)},
        {"_promoBoardHasCachedInterstitial", reinterpret_cast<void*>(&_promoBoardHasCachedInterstitial)},
        {"_promoBoardShowInterstitial", reinterpret_cast<void*>(&_promoBoardShowInterstitial)},
        {"_promoBoardCacheMoreApps", reinterpret_cast<void*>(&_promoBoardCacheMoreApps)},
        {"_promoBoardHasCachedMoreApps", reinterpret_cast<void*>(&_promoBoardHasCachedMoreApps)},
        {"_promoBoardShowMoreApps", reinterpret_cast<void*>(&_promoBoardShowMoreApps)},
        {"_promoBoardForceOrientation", reinterpret_cast<void*>(&_promoBoardForceOrientation)},
        {"_promoBoardPauseKorva", reinterpret_cast<void*>(&_promoBoardPauseKorva)},
        {"InitClipcast", reinterpret_cast<void*>(&InitClipcast)},
        {"ClipcastShow", reinterpret_cast<void*>(&ClipcastShow)},
        {"ClipcastShowWithPath", reinterpret_cast<void*>(&ClipcastShowWithPath)},
        {"ClipcastPlayVideoWithURL", reinterpret_cast<void*>(&ClipcastPlayVideoWithURL)},
        {"ClipcastPlayVideoWithDictionary", reinterpret_cast<void*>(&ClipcastPlayVideoWithDictionary)},
        {"ClipcastAccountAccessToken", reinterpret_cast<void*>(&ClipcastAccountAccessToken)},
        {"ClipcastShowSharingModal", reinterpret_cast<void*>(&ClipcastShowSharingModal)},
        {"ClipcastStartRecording", reinterpret_cast<void*>(&ClipcastStartRecording)},
        {"ClipcastStopRecording", reinterpret_cast<void*>(&ClipcastStopRecording)},
        {"ClipcastPauseRecording", reinterpret_cast<void*>(&ClipcastPauseRecording)},
        {"ClipcastResumeRecording", reinterpret_cast<void*>(&ClipcastResumeRecording)},
        {"ClipcastIsRecording", reinterpret_cast<void*>(&ClipcastIsRecording)},
        {"ClipcastIsRecordingSupported", reinterpret_cast<void*>(&ClipcastIsRecordingSupported)},
        {"ClipcastIsPaused", reinterpret_cast<void*>(&ClipcastIsPaused)},
        {"ClipcastSnapshotRenderbuffer", reinterpret_cast<void*>(&ClipcastSnapshotRenderbuffer)},
        {"ClipcastPlayLastRecording", reinterpret_cast<void*>(&ClipcastPlayLastRecording)},
        {"ClipcastSetMetadata", reinterpret_cast<void*>(&ClipcastSetMetadata)},
        {"ClipcastSetTargetFPS", reinterpret_cast<void*>(&ClipcastSetTargetFPS)},
        {"ClipcastSetMotionFactor", reinterpret_cast<void*>(&ClipcastSetMotionFactor)},
        {"ClipcastSetMaxRecordingMinutesLength", reinterpret_cast<void*>(&ClipcastSetMaxRecordingMinutesLength)},
        {"ClipcastSetLowMemoryDevice", reinterpret_cast<void*>(&ClipcastSetLowMemoryDevice)},
        {"ClipcastSetDisableSingleCoreDevices", reinterpret_cast<void*>(&ClipcastSetDisableSingleCoreDevices)},
        {"ClipcastIsSupported", reinterpret_cast<void*>(&ClipcastIsSupported)},
        {"ClipcastIsSingleCoreDevice", reinterpret_cast<void*>(&ClipcastIsSingleCoreDevice)},
        {"ClipcastGetUserInterfaceIdiom", reinterpret_cast<void*>(&ClipcastGetUserInterfaceIdiom)},
        {"ClipcastFaceCamIsVideoRecordingSupported", reinterpret_cast<void*>(&ClipcastFaceCamIsVideoRecordingSupported)},
        {"ClipcastFaceCamIsAudioRecordingSupported", reinterpret_cast<void*>(&ClipcastFaceCamIsAudioRecordingSupported)},
        {"ClipcastFaceCamIsHeadphonesPluggedIn", reinterpret_cast<void*>(&ClipcastFaceCamIsHeadphonesPluggedIn)},
        {"ClipcastFaceCamIsSessionRunning", reinterpret_cast<void*>(&ClipcastFaceCamIsSessionRunning)},
        {"ClipcastFaceCamIsRecordingPermissionGranted", reinterpret_cast<void*>(&ClipcastFaceCamIsRecordingPermissionGranted)},
        {"ClipcastFaceCamAudioPeakLevel", reinterpret_cast<void*>(&ClipcastFaceCamAudioPeakLevel)},
        {"ClipcastFaceCamAudioPowerLevel", reinterpret_cast<void*>(&ClipcastFaceCamAudioPowerLevel)},
        {"ClipcastFaceCamSetMonitorAudioLevels", reinterpret_cast<void*>(&ClipcastFaceCamSetMonitorAudioLevels)},
        {"ClipcastFaceCamSetAudioOnly", reinterpret_cast<void*>(&ClipcastFaceCamSetAudioOnly)},
        {"ClipcastFaceCamSetPreviewVisible", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewVisible)},
        {"ClipcastFaceCamSetPreviewScaleRetina", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewScaleRetina)},
        {"ClipcastFaceCamSetPreviewSideWidth", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewSideWidth)},
        {"ClipcastFaceCamSetPreviewBorderWidth", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewBorderWidth)},
        {"ClipcastFaceCamSetPreviewPositionX", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewPositionX)},
        {"ClipcastFaceCamSetPreviewPositionY", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewPositionY)},
        {"ClipcastFaceCamSetPreviewBorderColor", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewBorderColor)},
        {"ClipcastFaceCamSetPreviewOrigin", reinterpret_cast<void*>(&ClipcastFaceCamSetPreviewOrigin)},
        {"ClipcastFaceCamSetTargetTextureId", reinterpret_cast<void*>(&ClipcastFaceCamSetTargetTextureId)},
        {"ClipcastFaceCamSetTargetTextureWidth", reinterpret_cast<void*>(&ClipcastFaceCamSetTargetTextureWidth)},
        {"ClipcastFaceCamSetTargetTextureHeight", reinterpret_cast<void*>(&ClipcastFaceCamSetTargetTextureHeight)},
        {"ClipcastFaceCamStartSession", reinterpret_cast<void*>(&ClipcastFaceCamStartSession)},
        {"ClipcastFaceCamRequestRecordingPermission", reinterpret_cast<void*>(&ClipcastFaceCamRequestRecordingPermission)},
        {"ClipcastFaceCamStopSession", reinterpret_cast<void*>(&ClipcastFaceCamStopSession)},
        {"ClipcastSetThumbnailWidth", reinterpret_cast<void*>(&ClipcastSetThumbnailWidth)},
        {"ClipcastSetThumbnailTargetTextureId", reinterpret_cast<void*>(&ClipcastSetThumbnailTargetTextureId)},
        {"ClipcastSetThumbnailTargetTextureWidth", reinterpret_cast<void*>(&ClipcastSetThumbnailTargetTextureWidth)},
        {"ClipcastSetThumbnailTargetTextureHeight", reinterpret_cast<void*>(&ClipcastSetThumbnailTargetTextureHeight)},
        {"ClipcastTakeThumbnail", reinterpret_cast<void*>(&ClipcastTakeThumbnail)},
        {"_sharingShareItems", reinterpret_cast<void*>(&_sharingShareItems)},
        {"_murmurInit", reinterpret_cast<void*>(&_murmurInit)},
        {"_murmurIsLoggedIn", reinterpret_cast<void*>(&_murmurIsLoggedIn)},
        {"_murmurLoggedInUsername", reinterpret_cast<void*>(&_murmurLoggedInUsername)},
        {"_murmurShowOauthLoginDialog", reinterpret_cast<void*>(&_murmurShowOauthLoginDialog)},
        {"_murmurLogout", reinterpret_cast<void*>(&_murmurLogout)},
        {"_murmurPostStatusUpdateWithImage", reinterpret_cast<void*>(&_murmurPostStatusUpdateWithImage)},
        {"_murmurPerformRequest", reinterpret_cast<void*>(&_murmurPerformRequest)},
        {"_murmurIsMurmurSheetSupported", reinterpret_cast<void*>(&_murmurIsMurmurSheetSupported)},
        {"_murmurCanUserMurmur", reinterpret_cast<void*>(&_murmurCanUserMurmur)},
        {"_murmurShowMurmurComposer", reinterpret_cast<void*>(&_murmurShowMurmurComposer)},
        {"_storeKitCanMakePayments", reinterpret_cast<void*>(&_storeKitCanMakePayments)},
        {"_storeKitGetAppStoreReceiptUrl", reinterpret_cast<void*>(&_storeKitGetAppStoreReceiptUrl)},
        {"_storeKitRequestProductData", reinterpret_cast<void*>(&_storeKitRequestProductData)},
        {"_storeKitPurchaseProduct", reinterpret_cast<void*>(&_storeKitPurchaseProduct)},
        {"_storeKitFinishPendingTransactions", reinterpret_cast<void*>(&_storeKitFinishPendingTransactions)},
        {"_storeKitFinishPendingTransaction", reinterpret_cast<void*>(&_storeKitFinishPendingTransaction)},
        {"_storeKitPauseDownloads", reinterpret_cast<void*>(&_storeKitPauseDownloads)},
        {"_storeKitResumeDownloads", reinterpret_cast<void*>(&_storeKitResumeDownloads)},
        {"_storeKitCancelDownloads", reinterpret_cast<void*>(&_storeKitCancelDownloads)},
        {"_storeKitRestoreCompletedTransactions", reinterpret_cast<void*>(&_storeKitRestoreCompletedTransactions)},
        {"_storeKitGetAllSavedTransactions", reinterpret_cast<void*>(&_storeKitGetAllSavedTransactions)},
        {"_storeKitDisplayStoreWithProductId", reinterpret_cast<void*>(&_storeKitDisplayStoreWithProductId)},
    };
    *count = static_cast<int>(sizeof(kEntryPoints) / sizeof(kEntryPoints[0]));
    // The array turns into a plain pointer here and its length is lost, which is why the sizeof
    // division is done above, while the array type is still known. Being a function-local static,
    // the table is initialised once, even if two threads make the first call together.
    return kEntryPoints;
}

// Compares the table with the loader's view of the process and returns the number of rows that
// disagree, 0 when all of them match. It works only if the program's own symbols are visible to
// dlsym: in an executable linked without exporting them, functions that are present in the code
// are still counted. No function from the table is called, so running the check does not start any
// plugin.
int ReportMissingPluginEntryPoints()
{
    // Filled in by PluginEntryPoints; the loop bound below relies on it, so that call has to come
    // first.
    int count = 0;
    const PluginEntryPoint* entryPoints = PluginEntryPoints(&count);
    // Counts rows, not distinct names: if the same faulty row stood in the table twice, it would
    // add 2 and be logged twice.
    int missing = 0;
    // Goes through the whole table instead of stopping at the first mismatch, so a single run
    // lists all the names concerned, in table order.
    for (int i = 0; i < count; ++i)
    {
        // Comparing addresses catches more than a null result. A table address is not null, so a
        // name the loader cannot find always differs. A name that is found but belongs to another
        // function differs too: a row pairing "_HideBannerView" with &_ShowBannerView would be
        // reported although both symbols exist. The same holds when another loaded library exports
        // an equal name and comes first in the RTLD_DEFAULT search order, which matters for short
        // general names such as "init" or "stopAll".
        if (dlsym(RTLD_DEFAULT, entryPoints[i].name) != entryPoints[i].function)
        {
            // The line is the same whether the name was not found or led to a different address,
            // so when it appears for a function that is plainly built in, look for a second symbol
            // with that name or a wrong pairing in the table.
            ShellLog("-> native entry point %s is missing\n", entryPoints[i].name);
            ++missing;
        }
    }
    // A mismatch is only logged and counted; what to do about a result above 0 is left to the
    // caller.
    return missing;
}
