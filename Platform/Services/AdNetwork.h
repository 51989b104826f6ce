#pragma once
// The ad network's banner and interstitial client as a deterministic local stand-in. Banner
// views and interstitials record the requests they load; what the network then reports is the
// settings file's script of events, each run on the service scheduler's worker thread a number
// of frames after the one before it (ServiceScheduler.h), as the client calls its delegates from
// threads of its own.
//
// Keys of ServiceSettings.txt (one event a line, in order; frames count from the event before):
//   adNetworkBanner = <frames> loaded | failed <reason> | clicked | closed | left
//       after every banner request: an ad received, an ad that failed to arrive (with its
//       failure reason), the banner presenting its full screen, that screen dismissed, the user
//       leaving the application. None configured: "1 loaded".
//   adNetworkInterstitial = <frames> loaded | failed <reason> | closed | left
//       loaded and failed follow every interstitial request (none configured: "1 loaded");
//       closed and left follow its presentation.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ServiceSettings;

// In points.
struct AdNetworkSize
{
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const AdNetworkSize&) const = default;
};

inline constexpr AdNetworkSize kAdNetworkInvalidSize{-1.0f, -1.0f};
// The full-width smart banner of a screen of that width in points.
AdNetworkSize AdNetworkSmartBannerSize(bool portrait, float screenWidth);

struct AdNetworkRequest
{
    std::vector<std::string> testDevices;
    // The ad network's additional parameters: a JSON object's text, or none.
    std::optional<std::string> additionalParameters;
};

class AdNetworkBannerDelegate
{
public:
    virtual ~AdNetworkBannerDelegate() = default;
    virtual void adViewDidReceiveAd() = 0;
    virtual void adViewDidFailToReceiveAd(const std::string& failureReason) = 0;
    virtual void adViewWillPresentScreen() = 0;
    virtual void adViewWillDismissScreen() = 0;
    virtual void adViewDidDismissScreen() = 0;
    virtual void adViewWillLeaveApplication() = 0;
};

class AdNetworkInterstitialDelegate
{
public:
    virtual ~AdNetworkInterstitialDelegate() = default;
    virtual void interstitialDidReceiveAd() = 0;
    virtual void interstitialDidFailToReceiveAd(const std::string& failureReason) = 0;
    virtual void interstitialWillPresentScreen() {}
    virtual void interstitialWillDismissScreen() {}
    virtual void interstitialDidDismissScreen() {}
    virtual void interstitialWillLeaveApplication() {}
};

// Created and laid out on the main thread; the delegate is called on the scheduler's worker.
class AdNetworkBannerView
{
public:
    AdNetworkBannerView(AdNetworkSize size, float x, float y) : m_Size(size), m_X(x), m_Y(y) {}

    AdNetworkSize size() const { return m_Size; }
    float x() const { return m_X; }
    float y() const { return m_Y; }
    void setFrame(AdNetworkSize size, float x, float y);
    const std::string& adUnitID() const { return m_AdUnitID; }
    void setAdUnitID(const std::string& adUnitID) { m_AdUnitID = adUnitID; }
    // Not owned; null stops the callbacks, also of events already on their way.
    void setDelegate(AdNetworkBannerDelegate* delegate) { m_Delegate.store(delegate); }
    AdNetworkBannerDelegate* delegate() const { return m_Delegate.load(); }
    bool hidden() const { return m_Hidden; }
    void setHidden(bool hidden) { m_Hidden = hidden; }
    // Whether the banner is in the root view, and the times it was brought to the front there.
    bool inRootView() const { return m_InRootView; }
    int timesBroughtToFront() const { return m_TimesBroughtToFront; }
    void addToRootView();

    void loadRequest(const AdNetworkRequest& request);
    std::vector<AdNetworkRequest> requests() const;

private:
    friend class AdNetwork;
    AdNetworkSize m_Size;
    float m_X;
    float m_Y;
    std::string m_AdUnitID;
    std::atomic<AdNetworkBannerDelegate*> m_Delegate{nullptr};
    bool m_Hidden = false;
    bool m_InRootView = false;
    int m_TimesBroughtToFront = 0;
    mutable std::mutex m_Mutex;
    std::vector<AdNetworkRequest> m_Requests;
    std::weak_ptr<AdNetworkBannerView> m_Self;
};

class AdNetworkInterstitial
{
public:
    const std::string& adUnitID() const { return m_AdUnitID; }
    void setAdUnitID(const std::string& adUnitID) { m_AdUnitID = adUnitID; }
    void setDelegate(AdNetworkInterstitialDelegate* delegate) { m_Delegate.store(delegate); }
    AdNetworkInterstitialDelegate* delegate() const { return m_Delegate.load(); }

    void loadRequest(const AdNetworkRequest& request);
    std::vector<AdNetworkRequest> requests() const;
    // A loaded ad that has not been shown yet.
    bool isReady() const { return m_Ready.load(); }
    // Shows the ad once it is ready: false otherwise. The will-present call comes at once.
    bool present();
    int timesPresented() const { return m_TimesPresented.load(); }

private:
    friend class AdNetwork;
    std::string m_AdUnitID;
    std::atomic<AdNetworkInterstitialDelegate*> m_Delegate{nullptr};
    std::atomic<bool> m_Ready{false};
    std::atomic<int> m_TimesPresented{0};
    mutable std::mutex m_Mutex;
    std::vector<AdNetworkRequest> m_Requests;
    std::weak_ptr<AdNetworkInterstitial> m_Self;
};

class AdNetwork
{
public:
    static AdNetwork& Get();

    // Replaces the event scripts; events of the earlier configuration are dropped.
    void Configure(const ServiceSettings& settings);

    std::shared_ptr<AdNetworkBannerView> CreateBannerView(AdNetworkSize size, float x, float y);
    std::shared_ptr<AdNetworkInterstitial> CreateInterstitial();

private:
    friend class AdNetworkBannerView;
    friend class AdNetworkInterstitial;
    AdNetwork();

    enum class EventKind
    {
        kLoaded,
        kFailed,
        kClicked,
        kClosed,
        kLeft
    };
    struct Event
    {
        int frames = 1;
        EventKind kind = EventKind::kLoaded;
        std::string reason;
    };
    static bool ParseEvent(const std::string& value, bool interstitial, Event& event);
    void ScheduleBannerEvents(const std::weak_ptr<AdNetworkBannerView>& banner);
    void ScheduleInterstitialEvents(const std::weak_ptr<AdNetworkInterstitial>& interstitial, bool presentation);

    std::mutex m_Mutex;
    std::vector<Event> m_BannerEvents;
    std::vector<Event> m_InterstitialEvents;
    std::atomic<uint64_t> m_Generation{0};
};
