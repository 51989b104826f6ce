/*
 * Connects script-held banner and interstitial records to the platform's ad objects and pauses the
 * player while an ad covers it. The create functions build a record with its platform object and
 * delegate; AdvertisingStep then drives the rest from the main thread. The destroy functions only
 * queue a record under a mutex, and the next step frees the queued ones before it delivers events,
 * so events cannot reach the records it has just freed. The step also compares the screen
 * orientation with the last one and lays the banners out again after a change.
 */
#include "PlatformDependent/iPhonePlayer/AdvertisingServices.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
struct AdvertisingState
{
    std::vector<ADBannerRecord*> banners;
    int lastOrientation = 0;
    // Records the scripts' finalizers let go of, freed by the next step on the main thread.
    std::mutex releaseMutex;
    std::vector<ADBannerRecord*> releasedBanners;
    std::vector<ADInterstitialRecord*> releasedInterstitials;
};

AdvertisingState& State()
{
    // Allocated once and never deleted, so finalizers that run late in shutdown still find a live
    // mutex and queue.
    static AdvertisingState* state = new AdvertisingState();
    return *state;
}

void CopyError(std::unique_ptr<ADErrorRecord>& record, const PlatformAdError& error)
{
    record = std::make_unique<ADErrorRecord>(ADErrorRecord{error.code, error.description, error.reason});
}

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}
}

void iPhoneADBannerViewDelegate::bannerViewDidLoadAd(PlatformBannerView& banner)
{
    resetError();
    // Into the engine's view, still hidden until the script shows it.
    banner.inEngineView = true;
}

bool iPhoneADBannerViewDelegate::bannerViewActionShouldBegin(PlatformBannerView&, bool willLeaveApplication)
{
    if (!willLeaveApplication)
        PlayerPause(true);
    return true;
}

void iPhoneADBannerViewDelegate::bannerViewActionDidFinish(PlatformBannerView&)
{
    PlayerPause(false);
}

void iPhoneADBannerViewDelegate::bannerViewDidFailToReceiveAd(PlatformBannerView&, const PlatformAdError& error)
{
    CopyError(m_Error, error);
}

void iPhoneADInterstitialAdDelegate::interstitialAdDidLoad(PlatformInterstitialAd&)
{
    resetError();
}

void iPhoneADInterstitialAdDelegate::interstitialAdDidUnload(PlatformInterstitialAd&)
{
    // Resumed only when this ad paused the player.
    if (m_Record.showing)
    {
        // Clearing the flag also keeps FreeInterstitialRecord from resuming the player a second
        // time.
        m_Record.showing = false;
        PlayerPause(false);
    }
}

bool iPhoneADInterstitialAdDelegate::interstitialAdActionShouldBegin(PlatformInterstitialAd&, bool)
{
    return true;
}

void iPhoneADInterstitialAdDelegate::interstitialAdActionDidFinish(PlatformInterstitialAd&) {}

void iPhoneADInterstitialAdDelegate::interstitialAdDidFail(PlatformInterstitialAd&, const PlatformAdError& error)
{
    CopyError(m_Error, error);
}

ADBannerViewObserver::ADBannerViewObserver(ADBannerRecord& record)
    : m_View(record), m_Visible(record.bannerView && !record.bannerView->hidden)
{
}

void ADBannerViewObserver::orientationWillChange()
{
    // Remembered before hiding, so orientationDidChange shows only a banner that was visible and
    // leaves one the script hid.
    m_Visible = m_View.bannerView && !m_View.bannerView->hidden;
    if (m_View.bannerView)
        m_View.bannerView->hidden = true;
}

void ADBannerViewObserver::orientationDidChange()
{
    PlatformBannerView* banner = m_View.bannerView.get();
    if (banner == nullptr)
        return;
    ScreenManagerIPhone& screen = GetScreenManager();
    // The size comes first, because the bottom position below depends on the banner's height.
    if (m_View.autoSize)
        banner->setCurrentContentSizeIdentifier(IsLandscape(screen.GetScreenOrientation()) ? 2 : 1);
    if (m_View.autoPosition != 0)
    {
        banner->x = 0.0f;
        if (m_View.autoPosition == 2)
        {
            const float scale = screen.GetContentScale() > 0.0f ? screen.GetContentScale() : 1.0f;
            // Screen pixels become points before the banner height is taken off: with height 960,
            // scale 2 and a banner 50 high, y is 480 - 50 = 430.
            banner->y = float(int(screen.GetHeight() / scale)) - PlatformBannerSize(banner->currentContentSizeIdentifier).height;
        }
        else
        {
            // Below the status bar: the shell shows none.
            banner->y = 0.0f;
        }
    }
    if (m_Visible)
        banner->hidden = false;
}

ADBannerRecord* CreateADBannerRecord()
{
    auto* record = new ADBannerRecord();
    record->bannerView = PlatformAdFramework::Get().CreateBannerView();
    // Without a platform view the record is still returned, but it is not listed, so every listed
    // record has an observer for the rotation calls.
    if (record->bannerView)
    {
        record->bannerView->hidden = true;
        record->delegate = std::make_unique<iPhoneADBannerViewDelegate>();
        record->bannerView->delegate = record->delegate.get();
        record->observer = std::make_unique<ADBannerViewObserver>(*record);
        State().banners.push_back(record);
    }
    return record;
}

void DestroyADBannerRecord(ADBannerRecord* record)
{
    if (record == nullptr)
        return;
    // May run on a finalizer's thread, so it touches nothing but the guarded queue. A record must
    // be passed only once, since every queued entry is deleted.
    AdvertisingState& state = State();
    std::lock_guard<std::mutex> lock(state.releaseMutex);
    state.releasedBanners.push_back(record);
}

void DestroyADInterstitialRecord(ADInterstitialRecord* record)
{
    if (record == nullptr)
        return;
    AdvertisingState& state = State();
    std::lock_guard<std::mutex> lock(state.releaseMutex);
    state.releasedInterstitials.push_back(record);
}

namespace
{
void FreeBannerRecord(ADBannerRecord* record)
{
    // Unlisted before deletion so that a later rotation cannot reach it.
    std::vector<ADBannerRecord*>& banners = State().banners;
    banners.erase(std::remove(banners.begin(), banners.end(), record), banners.end());
    if (record->bannerView)
    {
        // A banner whose action covers the game lets it go on.
        if (record->bannerView->isBannerViewActionInProgress())
            PlayerPause(false);
        // The delegate dies with the record, so the view is detached from it first.
        record->bannerView->delegate = nullptr;
        record->bannerView->inEngineView = false;
    }
    delete record;
}

void FreeInterstitialRecord(ADInterstitialRecord* record)
{
    // An ad still showing has the player paused, and with its delegate gone no unload event would
    // resume it.
    if (record->showing)
        PlayerPause(false);
    if (record->interstitial)
        record->interstitial->delegate = nullptr;
    delete record;
}
}

ADInterstitialRecord* CreateADInterstitialRecord()
{
    auto* record = new ADInterstitialRecord();
    record->interstitial = PlatformAdFramework::Get().CreateInterstitial();
    if (record->interstitial)
    {
        record->delegate = std::make_unique<iPhoneADInterstitialAdDelegate>(*record);
        record->interstitial->delegate = record->delegate.get();
    }
    return record;
}

bool PresentADInterstitial(ADInterstitialRecord& record)
{
    if (!record.interstitial || !record.interstitial->isLoaded())
        return false;
    // Already showing counts as success, with no second pause or presentation.
    if (record.showing)
        return true;
    PlayerPause(true);
    record.interstitial->presentFromRootViewController();
    record.presented = true;
    record.showing = true;
    return true;
}

void NotifyADBannersWillRotate()
{
    for (ADBannerRecord* record : State().banners)
        record->observer->orientationWillChange();
}

void NotifyADBannersDidRotate()
{
    for (ADBannerRecord* record : State().banners)
        record->observer->orientationDidChange();
}

void AdvertisingStep()
{
    AdvertisingState& state = State();
    std::vector<ADBannerRecord*> banners;
    std::vector<ADInterstitialRecord*> interstitials;
    {
        // Swapping empties the queues under a short lock; freeing happens outside it, and records
        // queued meanwhile wait for the next step.
        std::lock_guard<std::mutex> lock(state.releaseMutex);
        banners.swap(state.releasedBanners);
        interstitials.swap(state.releasedInterstitials);
    }
    for (ADBannerRecord* record : banners)
        FreeBannerRecord(record);
    for (ADInterstitialRecord* record : interstitials)
        FreeInterstitialRecord(record);
    PlatformAdFramework::Get().DeliverEvents();
    const int orientation = GetScreenManager().GetScreenOrientation();
    if (orientation != state.lastOrientation)
    {
        // 0 means no orientation has been seen yet, so the first step only records it and leaves
        // the banners where they are.
        const bool first = state.lastOrientation == 0;
        state.lastOrientation = orientation;
        if (!first)
        {
            // The turn has already happened here; both calls run back to back because the second
            // relies on the visibility saved by the first.
            NotifyADBannersWillRotate();
            NotifyADBannersDidRotate();
        }
    }
}
