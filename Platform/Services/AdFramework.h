#pragma once
// The platform's own advertising framework (banner views and full-screen interstitial ads) as a
// local stand-in. Linux has no such framework: unless the settings file makes it available it
// is absent, and callers take their missing-framework path. When available, every new banner
// and interstitial goes through the settings file's script of events; the events fall due on the
// service scheduler's frame steps and reach the delegates on the main thread (DeliverEvents), as
// the platform calls them there.
//
// Keys of ServiceSettings.txt (frames count from the event before, the first from the creation
// of the ad, or for "unloaded" from the interstitial's presentation):
//   adFramework = available | absent                                   (absent)
//   adBanner = <frames> loaded | failed <code> <description> | action | actionFinished | leave
//   adInterstitial = <frames> loaded | failed <code> <description> | unloaded
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ServiceSettings;

struct PlatformAdError
{
    int code = 0;
    std::string description;
    std::string reason;
};

class PlatformBannerView;
class PlatformInterstitialAd;

class PlatformBannerDelegate
{
public:
    virtual ~PlatformBannerDelegate() = default;
    virtual void bannerViewDidLoadAd(PlatformBannerView& banner) = 0;
    // The user touched the ad; the answer is whether its action may begin.
    virtual bool bannerViewActionShouldBegin(PlatformBannerView& banner, bool willLeaveApplication) = 0;
    virtual void bannerViewActionDidFinish(PlatformBannerView& banner) = 0;
    virtual void bannerViewDidFailToReceiveAd(PlatformBannerView& banner, const PlatformAdError& error) = 0;
};

class PlatformInterstitialDelegate
{
public:
    virtual ~PlatformInterstitialDelegate() = default;
    virtual void interstitialAdDidLoad(PlatformInterstitialAd& ad) = 0;
    virtual void interstitialAdDidUnload(PlatformInterstitialAd& ad) = 0;
    virtual bool interstitialAdActionShouldBegin(PlatformInterstitialAd& ad, bool willLeaveApplication) = 0;
    virtual void interstitialAdActionDidFinish(PlatformInterstitialAd& ad) = 0;
    virtual void interstitialAdDidFail(PlatformInterstitialAd& ad, const PlatformAdError& error) = 0;
};

// Content-size identifiers: 1 portrait (320 x 50 points), 2 landscape (480 x 32 points).
struct PlatformAdSize
{
    float width = 0.0f;
    float height = 0.0f;
};
PlatformAdSize PlatformBannerSize(int sizeIdentifier);

// Main thread only.
class PlatformBannerView
{
public:
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool hidden = true;
    // Whether the banner is a subview of the engine's view.
    bool inEngineView = false;
    bool isBannerLoaded() const { return m_Loaded; }
    bool isBannerViewActionInProgress() const { return m_ActionInProgress; }
    void cancelBannerViewAction();
    std::set<int> requiredContentSizeIdentifiers;
    // 0: none.
    int currentContentSizeIdentifier = 0;
    void setCurrentContentSizeIdentifier(int identifier);
    PlatformBannerDelegate* delegate = nullptr;  // not owned

private:
    friend class PlatformAdFramework;
    bool m_Loaded = false;
    bool m_ActionInProgress = false;
};

class PlatformInterstitialAd
{
public:
    bool isLoaded() const { return m_Loaded; }
    bool isActionInProgress() const { return m_ActionInProgress; }
    void cancelAction();
    // Shows a loaded ad full screen; the events after a presentation start.
    void presentFromRootViewController();
    int timesPresented() const { return m_TimesPresented; }
    PlatformInterstitialDelegate* delegate = nullptr;  // not owned

private:
    friend class PlatformAdFramework;
    bool m_Loaded = false;
    bool m_ActionInProgress = false;
    int m_TimesPresented = 0;
    std::weak_ptr<PlatformInterstitialAd> m_Self;
};

class PlatformAdFramework
{
public:
    static PlatformAdFramework& Get();
    void Configure(const ServiceSettings& settings);
    bool Available();

    // Null when the framework is absent.
    std::shared_ptr<PlatformBannerView> CreateBannerView();
    std::shared_ptr<PlatformInterstitialAd> CreateInterstitial();

    // Main thread, once per frame: the events that fell due, to their ads' delegates.
    void DeliverEvents();

private:
    friend class PlatformInterstitialAd;
    enum class EventKind
    {
        kLoaded,
        kFailed,
        kAction,
        kActionFinished,
        kLeave,
        kUnloaded
    };
    struct Event
    {
        int frames = 1;
        EventKind kind = EventKind::kLoaded;
        PlatformAdError error;
    };
    struct Due
    {
        std::weak_ptr<PlatformBannerView> banner;
        std::weak_ptr<PlatformInterstitialAd> interstitial;
        Event event;
    };
    static bool ParseEvent(const std::string& value, bool interstitial, Event& event);
    void Schedule(const std::vector<Event>& events, std::weak_ptr<PlatformBannerView> banner,
                  std::weak_ptr<PlatformInterstitialAd> interstitial);
    void Deliver(const Due& due);

    std::mutex m_Mutex;  // the due list is filled on the scheduler's worker
    bool m_Available = false;
    std::vector<Event> m_BannerEvents;
    std::vector<Event> m_InterstitialEvents;
    std::vector<Due> m_Due;
    uint64_t m_Generation = 0;
};
