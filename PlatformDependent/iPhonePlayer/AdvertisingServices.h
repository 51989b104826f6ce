#pragma once
// The native records behind the scripts' ADBannerView and ADInterstitialAd, over the platform's
// advertising framework (Platform/Services/AdFramework.h; absent unless configured, and then
// every member answers that nothing is loaded). The delegates keep the last error, put a loaded
// banner into the engine's view and pause the player while an ad covers it; the observer hides
// a banner while the screen turns and lays it out again afterwards. Main thread only.
#include <memory>
#include <string>

#include "Platform/Services/AdFramework.h"

struct ADErrorRecord
{
    int code = 0;
    std::string description;
    std::string reason;
};

class iPhoneADBannerViewDelegate : public PlatformBannerDelegate
{
public:
    void resetError() { m_Error.reset(); }
    const ADErrorRecord* error() const { return m_Error.get(); }

    void bannerViewDidLoadAd(PlatformBannerView& banner) override;
    bool bannerViewActionShouldBegin(PlatformBannerView& banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(PlatformBannerView& banner) override;
    void bannerViewDidFailToReceiveAd(PlatformBannerView& banner, const PlatformAdError& error) override;

private:
    std::unique_ptr<ADErrorRecord> m_Error;
};

struct ADInterstitialRecord;

class iPhoneADInterstitialAdDelegate : public PlatformInterstitialDelegate
{
public:
    explicit iPhoneADInterstitialAdDelegate(ADInterstitialRecord& record) : m_Record(record) {}
    void resetError() { m_Error.reset(); }
    const ADErrorRecord* error() const { return m_Error.get(); }

    void interstitialAdDidLoad(PlatformInterstitialAd& ad) override;
    void interstitialAdDidUnload(PlatformInterstitialAd& ad) override;
    bool interstitialAdActionShouldBegin(PlatformInterstitialAd& ad, bool willLeaveApplication) override;
    void interstitialAdActionDidFinish(PlatformInterstitialAd& ad) override;
    void interstitialAdDidFail(PlatformInterstitialAd& ad, const PlatformAdError& error) override;

private:
    ADInterstitialRecord& m_Record;
    std::unique_ptr<ADErrorRecord> m_Error;
};

struct ADBannerRecord;

class ADBannerViewObserver
{
public:
    explicit ADBannerViewObserver(ADBannerRecord& record);
    void orientationWillChange();
    // Also run when a script sets autoSize or autoPosition.
    void orientationDidChange();

private:
    ADBannerRecord& m_View;
    bool m_Visible;
};

struct ADBannerRecord
{
    std::shared_ptr<PlatformBannerView> bannerView;
    std::unique_ptr<iPhoneADBannerViewDelegate> delegate;
    std::unique_ptr<ADBannerViewObserver> observer;
    bool autoSize = false;
    int autoPosition = 0;  // 0 manual, 2 bottom, others top
};

struct ADInterstitialRecord
{
    std::shared_ptr<PlatformInterstitialAd> interstitial;
    std::unique_ptr<iPhoneADInterstitialAdDelegate> delegate;
    bool presented = false;
    // On screen now: presented and not unloaded since.
    bool showing = false;
};

ADBannerRecord* CreateADBannerRecord();
ADInterstitialRecord* CreateADInterstitialRecord();
// Any thread (the scripts' finalizers run on their own): the record is freed by the next step.
void DestroyADBannerRecord(ADBannerRecord* record);
void DestroyADInterstitialRecord(ADInterstitialRecord* record);
// Shows a loaded interstitial and pauses the player; true while it is on screen. False when
// nothing is shown (not loaded, or no framework), and the player is then not paused.
bool PresentADInterstitial(ADInterstitialRecord& record);

// Every banner's observer: before and after the screen turns.
void NotifyADBannersWillRotate();
void NotifyADBannersDidRotate();
// Once per frame on the main thread: the framework's due events, and the observers when the
// screen's orientation changed since the last step.
void AdvertisingStep();
