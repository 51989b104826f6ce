#pragma once
// The ad network's plugin bridge: the C entry points the game's Adlet and AppUtility classes
// bind to, and the one AdletPlugin that creates the network client's banner and interstitial,
// lays the banner out in the root view, builds the ad requests and turns the client's callbacks
// into plugin messages for scripts. The callbacks come on the client's threads; the messages
// reach scripts through the plugin message queue on the main thread, a frame later.
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Services/AdNetwork.h"

class AdletPlugin : public AdNetworkBannerDelegate, public AdNetworkInterstitialDelegate
{
public:
    // Created on first use; lives for the whole run.
    static AdletPlugin& pluginSharedInstance();

    // The client's size for a size name; the invalid size for names it does not know.
    static AdNetworkSize SizeFromName(const std::string& bannerType);

    void createBannerView(const std::string& publisherId, const std::string& bannerType, int alignWidth, int alignHeight);
    // The size names' numbers read as pixels of the main screen.
    void createBannerViewEx(const std::string& publisherId, const std::string& bannerType, int alignWidth, int alignHeight);
    void requestAd(bool testing, const std::string& extrasText);
    // extras: a JSON object, or null for none.
    void requestAd(bool testing, const nlohmann::json* extras);
    void hideBannerView();
    void showBannerView();
    void createInterstitial(const std::string& adUnitId);
    void showInterstitial();
    // The receiver of the interstitial's result, sent to objectName under methodName; the banner's
    // messages have a receiver of their own, which no entry point names.
    void registerCallback(const std::string& objectName, const std::string& methodName);

    std::shared_ptr<AdNetworkBannerView> bannerView() const { return m_BannerView; }
    std::shared_ptr<AdNetworkInterstitial> interstitial() const { return m_Interstitial; }
    std::string callbackHandlerName() const;
    std::string callbackName() const;
    std::string callbackFuncName() const;

    // Back to the state of a new instance (tests).
    void reset();

    void adViewDidReceiveAd() override;
    void adViewDidFailToReceiveAd(const std::string& failureReason) override;
    void adViewWillPresentScreen() override;
    void adViewWillDismissScreen() override;
    void adViewDidDismissScreen() override;
    void adViewWillLeaveApplication() override;
    void interstitialDidReceiveAd() override;
    void interstitialDidFailToReceiveAd(const std::string& failureReason) override;

private:
    AdletPlugin();
    ~AdletPlugin() override;

    void buildBanner(const std::string& publisherId, const std::string& bannerType, bool scaled);
    // The banner's size and origin in the root view for its size name and the alignments.
    void layOutBanner();
    void postBannerMessage(const char* method, const std::string& text);
    void postInterstitialResult(const char* result);

    int m_AlignTypeWidth = 0;
    int m_AlignTypeHeight = 0;
    mutable std::mutex m_NamesMutex;  // the names are read on the client's threads
    std::string m_CallbackHandlerName;
    std::string m_CallbackName;
    std::string m_CallbackFuncName;
    std::shared_ptr<AdNetworkBannerView> m_BannerView;
    std::string m_BannerType;
    bool m_BannerScaled = false;
    std::shared_ptr<AdNetworkInterstitial> m_Interstitial;
    int m_RotationObserver = 0;
};

extern "C" {
// Bools arrive and leave as 32-bit words, as the runtime marshals them.
void _CreateBannerView(const char* publisherId, const char* bannerType, int alignWidth, int alignHeight);
void _CreateBannerViewEx(const char* publisherId, const char* bannerType, int alignWidth, int alignHeight);
void _RequestBannerAd(int testing, const char* extras);
void _HideBannerView();
void _ShowBannerView();
void _CreateInterstitial(const char* adUnitId);
void _ShowInterstitial();
void _RegisterCallback(const char* objectName, const char* methodName);
int IsInstalledApp(const char* url);
}

