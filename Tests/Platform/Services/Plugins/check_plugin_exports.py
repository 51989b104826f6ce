#!/usr/bin/env python3
"""Every plugin's native entry point is a defined dynamic symbol of each program given, so that
scripts' DllImport("__Internal") declarations bind to it: nm -D --defined-only lists all 160.

  check_plugin_exports.py PROGRAM...
"""
import subprocess
import sys

ENTRY_POINTS = [
    "_CreateBannerView", "_CreateBannerViewEx", "_RequestBannerAd", "_HideBannerView",
    "_ShowBannerView", "_CreateInterstitial", "_ShowInterstitial", "_RegisterCallback",
    "IsInstalledApp", "_SetCallbackHandler", "_RequestOfferlyConnect", "_SetFlagKeyValue",
    "_EnableLogging", "_ActionComplete", "_SetUserID", "_ShowOffers", "_ShowOffersWithCurrencyID",
    "_GetFullScreenAd", "_GetFullScreenAdWithCurrencyID", "_SetCurrencyMultiplier",
    "_ShowFullScreenAd", "_GetDailyRewardAd", "_GetDailyRewardAdWithCurrencyID",
    "_ShowDailyRewardAd", "_ShowDefaultEarnedCurrencyAlert", "_GetOfferPoints",
    "_SpendOfferPoints", "_AwardOfferPoints", "_QueryOfferPoints", "_GetDisplayAd",
    "_ShowDisplayAd", "_HideDisplayAd", "_GetDisplayAdWithCurrencyID", "_SetDisplayAdSize",
    "_EnableDisplayAdAutoRefresh", "_MoveDisplayAd", "_SetTransitionEffect", "_SendIAPEvent",
    "_CreateEvent", "_SendEvent", "_ShowEvent", "iosInit", "iosLogin", "iosLogout",
    "iosSetShareDialogMode", "iosFeedRequest", "iosAppRequest", "iosPZSettingsPublishInstall",
    "iosPZAppEventsLogEvent", "iosPZAppEventsLogPurchase", "iosPZAppEventsSetLimitEventUsage",
    "iosGetDeepLink", "UploadRegistrationEvent_", "UploadPurchaseEvent_",
    "UploadPurchaseEventNoPrice_", "UploadCustomEvent_", "SetTrackletClientID_",
    "SetAppTrackingEnabled_", "IsAppTrackingEnabled_", "init", "showImpact", "hideImpact",
    "isSupported", "getSDKVersion", "canShowCampaigns", "canShowImpact", "stopAll",
    "hasMultipleRewardItems", "getRewardItemKeys", "getDefaultRewardItemKey",
    "getCurrentRewardItemKey", "setRewardItemKey", "setDefaultRewardItemAsRewardItem",
    "getRewardItemDetailsWithKey", "getRewardItemDetailsKeys", "_promoBoardInit",
    "_promoBoardCacheInterstitial", "_promoBoardHasCachedInterstitial",
    "_promoBoardShowInterstitial", "_promoBoardCacheMoreApps", "_promoBoardHasCachedMoreApps",
    "_promoBoardShowMoreApps", "_promoBoardForceOrientation", "_promoBoardPauseKorva",
    "InitClipcast", "ClipcastShow", "ClipcastShowWithPath", "ClipcastPlayVideoWithURL",
    "ClipcastPlayVideoWithDictionary", "ClipcastAccountAccessToken", "ClipcastShowSharingModal",
    "ClipcastStartRecording", "ClipcastStopRecording", "ClipcastPauseRecording",
    "ClipcastResumeRecording", "ClipcastIsRecording", "ClipcastIsRecordingSupported",
    "ClipcastIsPaused", "ClipcastSnapshotRenderbuffer", "ClipcastPlayLastRecording",
    "ClipcastSetMetadata", "ClipcastSetTargetFPS", "ClipcastSetMotionFactor",
    "ClipcastSetMaxRecordingMinutesLength", "ClipcastSetLowMemoryDevice",
    "ClipcastSetDisableSingleCoreDevices", "ClipcastIsSupported", "ClipcastIsSingleCoreDevice",
    "ClipcastGetUserInterfaceIdiom", "ClipcastFaceCamIsVideoRecordingSupported",
    "ClipcastFaceCamIsAudioRecordingSupported", "ClipcastFaceCamIsHeadphonesPluggedIn",
    "ClipcastFaceCamIsSessionRunning", "ClipcastFaceCamIsRecordingPermissionGranted",
    "ClipcastFaceCamAudioPeakLevel", "ClipcastFaceCamAudioPowerLevel",
    "ClipcastFaceCamSetMonitorAudioLevels", "ClipcastFaceCamSetAudioOnly",
    "ClipcastFaceCamSetPreviewVisible", "ClipcastFaceCamSetPreviewScaleRetina",
    "ClipcastFaceCamSetPreviewSideWidth", "ClipcastFaceCamSetPreviewBorderWidth",
    "ClipcastFaceCamSetPreviewPositionX", "ClipcastFaceCamSetPreviewPositionY",
    "ClipcastFaceCamSetPreviewBorderColor", "ClipcastFaceCamSetPreviewOrigin",
    "ClipcastFaceCamSetTargetTextureId", "ClipcastFaceCamSetTargetTextureWidth",
    "ClipcastFaceCamSetTargetTextureHeight", "ClipcastFaceCamStartSession",
    "ClipcastFaceCamRequestRecordingPermission", "ClipcastFaceCamStopSession",
    "ClipcastSetThumbnailWidth", "ClipcastSetThumbnailTargetTextureId",
    "ClipcastSetThumbnailTargetTextureWidth", "ClipcastSetThumbnailTargetTextureHeight",
    "ClipcastTakeThumbnail", "_sharingShareItems", "_murmurInit", "_murmurIsLoggedIn",
    "_murmurLoggedInUsername", "_murmurShowOauthLoginDialog", "_murmurLogout",
    "_murmurPostStatusUpdateWithImage", "_murmurPerformRequest", "_murmurIsMurmurSheetSupported",
    "_murmurCanUserMurmur", "_murmurShowMurmurComposer", "_storeKitCanMakePayments",
    "_storeKitGetAppStoreReceiptUrl", "_storeKitRequestProductData", "_storeKitPurchaseProduct",
    "_storeKitFinishPendingTransactions", "_storeKitFinishPendingTransaction",
    "_storeKitPauseDownloads", "_storeKitResumeDownloads", "_storeKitCancelDownloads",
    "_storeKitRestoreCompletedTransactions", "_storeKitGetAllSavedTransactions",
    "_storeKitDisplayStoreWithProductId",
]


def main():
    assert len(ENTRY_POINTS) == 160 and len(set(ENTRY_POINTS)) == 160
    failed = False
    for program in sys.argv[1:]:
        listing = subprocess.run(["nm", "-D", "--defined-only", program], check=True, capture_output=True, text=True).stdout
        defined = {fields[-1] for fields in (line.split() for line in listing.splitlines()) if len(fields) >= 3 and fields[-2] in "TtWi"}
        missing = [name for name in ENTRY_POINTS if name not in defined]
        if missing:
            failed = True
            print("%s lacks %d entry points: %s" % (program, len(missing), " ".join(missing)))
        else:
            print("%s exports all %d entry points" % (program, len(ENTRY_POINTS)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
