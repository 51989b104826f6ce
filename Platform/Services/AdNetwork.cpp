/*
 * Replays a configured script of ad events against banners and interstitials. Configure parses the
 * settings into two event lists; loadRequest and present turn them into scheduler callbacks, and
 * those call the ad's delegate on the scheduler's worker. Callbacks hold the ad weakly and carry
 * the generation current when they were scheduled, so a destroyed ad or a later Configure silences
 * them. The network's mutex guards the event lists, and each ad's own mutex guards its recorded
 * requests.
 */
#include "Platform/Services/AdNetwork.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"

namespace
{
// A script longer than a few minutes of frames is a typo.
constexpr long kMaxEventFrames = 100000;
}

// Only the orientation picks the height: a 320 point wide portrait screen gives 320 x 50, a 480
// point wide landscape one 480 x 32.
AdNetworkSize AdNetworkSmartBannerSize(bool portrait, float screenWidth)
{
    return AdNetworkSize{screenWidth, portrait ? 50.0f : 32.0f};
}

void AdNetworkBannerView::setFrame(AdNetworkSize size, float x, float y)
{
    m_Size = size;
    m_X = x;
    m_Y = y;
}

// The first call attaches the banner and each later one counts as bringing it to the front, so
// three calls leave the count at 2.
void AdNetworkBannerView::addToRootView()
{
    if (m_InRootView)
        ++m_TimesBroughtToFront;
    m_InRootView = true;
}

// The request is recorded under the banner's own lock, which is released before scheduling takes
// the network's lock, so the two are not held together here.
void AdNetworkBannerView::loadRequest(const AdNetworkRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    AdNetwork::Get().ScheduleBannerEvents(m_Self);
}

std::vector<AdNetworkRequest> AdNetworkBannerView::requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

void AdNetworkInterstitial::loadRequest(const AdNetworkRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    // Cleared before scheduling: a loaded event may run on the worker at once, and clearing
    // afterwards could wipe out the readiness it had just set.
    m_Ready.store(false);
    AdNetwork::Get().ScheduleInterstitialEvents(m_Self, false);
}

std::vector<AdNetworkRequest> AdNetworkInterstitial::requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

bool AdNetworkInterstitial::present()
{
    // An interstitial ad is shown once.
    if (!m_Ready.exchange(false))
        return false;
    m_TimesPresented.fetch_add(1);
    // Called directly on the presenting thread, before the closed and left events are scheduled,
    // so the delegate hears of the presentation before its dismissal.
    if (AdNetworkInterstitialDelegate* target = m_Delegate.load())
        target->interstitialWillPresentScreen();
    AdNetwork::Get().ScheduleInterstitialEvents(m_Self, true);
    return true;
}

AdNetwork::AdNetwork() = default;

AdNetwork& AdNetwork::Get()
{
    // Never deleted, so the network pointer captured by scheduled callbacks stays valid even
    // during static destruction.
    static AdNetwork* network = new AdNetwork();
    return *network;
}

bool AdNetwork::ParseEvent(const std::string& value, bool interstitial, Event& event)
{
    std::vector<std::string> words;
    if (!SplitServiceWords(value, 2, words))
        return false;
    char* end = nullptr;
    const long frames = std::strtol(words[0].c_str(), &end, 10);
    // The whole first word must be a number: "12x" stops short of the terminator and is refused,
    // and an overflowing value saturates above the limit.
    if (end == words[0].c_str() || *end != '\0' || frames < 0 || frames > kMaxEventFrames)
        return false;
    event.frames = static_cast<int>(frames);
    const std::string& what = words[1];
    event.reason.clear();
    if (what == "loaded")
        event.kind = EventKind::kLoaded;
    else if (what == "failed" || what.rfind("failed ", 0) == 0)
    {
        event.kind = EventKind::kFailed;
        // Position 6 is just past "failed". "failed   no fill" gives the reason "no fill", while a
        // bare "failed" finds nothing and gives an empty reason.
        const size_t reason = what.find_first_not_of(" \t", 6);
        event.reason = reason == std::string::npos ? std::string() : what.substr(reason);
    }
    else if (what == "clicked" && !interstitial)
        event.kind = EventKind::kClicked;
    else if (what == "closed")
        event.kind = EventKind::kClosed;
    else if (what == "left")
        event.kind = EventKind::kLeft;
    else
        return false;
    return true;
}

void AdNetwork::Configure(const ServiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Callbacks already scheduled carry the previous number, find it changed when they run and
    // return without reaching a delegate.
    m_Generation.fetch_add(1);
    m_BannerEvents.clear();
    m_InterstitialEvents.clear();
    for (const ServiceSetting& setting : settings.Entries())
    {
        const bool banner = setting.key == "adNetworkBanner";
        if (!banner && setting.key != "adNetworkInterstitial")
            continue;
        Event event;
        if (!ParseEvent(setting.value, !banner, event))
        {
            ServiceSettings::Reject(setting, banner ? "adNetworkBanner is \"<frames> loaded | failed <reason> | clicked | closed | left\""
                                                    : "adNetworkInterstitial is \"<frames> loaded | failed <reason> | closed | left\"");
            continue;
        }
        (banner ? m_BannerEvents : m_InterstitialEvents).push_back(event);
    }
}

std::shared_ptr<AdNetworkBannerView> AdNetwork::CreateBannerView(AdNetworkSize size, float x, float y)
{
    auto banner = std::make_shared<AdNetworkBannerView>(size, x, y);
    // Requests schedule their events through this weak self-reference, which must be set here:
    // with it empty the callbacks could not lock the ad and would report nothing. A strong
    // reference would keep the ad alive forever.
    banner->m_Self = banner;
    return banner;
}

std::shared_ptr<AdNetworkInterstitial> AdNetwork::CreateInterstitial()
{
    auto interstitial = std::make_shared<AdNetworkInterstitial>();
    interstitial->m_Self = interstitial;
    return interstitial;
}

void AdNetwork::ScheduleBannerEvents(const std::weak_ptr<AdNetworkBannerView>& banner)
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        events = m_BannerEvents.empty() ? std::vector<Event>{Event{}} : m_BannerEvents;
    }
    const uint64_t generation = m_Generation.load();
    int due = 0;
    for (const Event& event : events)
    {
        // Script delays are relative, so they are summed. Events of 1 and 3 frames fall due at 1
        // and 4 and are passed on as 0 and 3; a first event of 0 frames is also passed as 0.
        due += event.frames;
        ServiceScheduler::Get().Schedule(std::max(due - 1, 0), [this, banner, event, generation] {
            std::shared_ptr<AdNetworkBannerView> view = banner.lock();
            if (!view || generation != m_Generation.load())
                return;
            // Read once, when the event runs, so the null check and the calls below use the same
            // pointer.
            AdNetworkBannerDelegate* target = view->delegate();
            if (target == nullptr)
                return;
            switch (event.kind)
            {
                case EventKind::kLoaded: target->adViewDidReceiveAd(); break;
                case EventKind::kFailed: target->adViewDidFailToReceiveAd(event.reason); break;
                case EventKind::kClicked: target->adViewWillPresentScreen(); break;
                case EventKind::kClosed:
                    target->adViewWillDismissScreen();
                    target->adViewDidDismissScreen();
                    break;
                case EventKind::kLeft: target->adViewWillLeaveApplication(); break;
            }
        });
    }
}

void AdNetwork::ScheduleInterstitialEvents(const std::weak_ptr<AdNetworkInterstitial>& interstitial, bool presentation)
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const Event& event : m_InterstitialEvents)
        {
            // Splits one script in two, with frames adding up only within each half. For "1
            // loaded", "60 closed", "5 left", a request yields loaded at frame 1, and a
            // presentation yields closed at 60 and left at 65.
            const bool afterPresentation = event.kind == EventKind::kClosed || event.kind == EventKind::kLeft;
            if (afterPresentation == presentation)
                events.push_back(event);
        }
        // A script holding only closed or left events still gets the default load. A presentation
        // has no default, so without such events nothing follows it.
        if (!presentation && events.empty())
            events.push_back(Event{});
    }
    const uint64_t generation = m_Generation.load();
    int due = 0;
    for (const Event& event : events)
    {
        due += event.frames;
        ServiceScheduler::Get().Schedule(std::max(due - 1, 0), [this, interstitial, event, generation] {
            std::shared_ptr<AdNetworkInterstitial> ad = interstitial.lock();
            if (!ad || generation != m_Generation.load())
                return;
            // Set before the delegate is told, so it can present from within its received-ad call,
            // and set even when there is no delegate.
            if (event.kind == EventKind::kLoaded)
                ad->m_Ready.store(true);
            AdNetworkInterstitialDelegate* target = ad->delegate();
            if (target == nullptr)
                return;
            switch (event.kind)
            {
                case EventKind::kLoaded: target->interstitialDidReceiveAd(); break;
                case EventKind::kFailed: target->interstitialDidFailToReceiveAd(event.reason); break;
                case EventKind::kClosed:
                    target->interstitialWillDismissScreen();
                    target->interstitialDidDismissScreen();
                    break;
                case EventKind::kLeft: target->interstitialWillLeaveApplication(); break;
                // ParseEvent refuses "clicked" for interstitials, so this case only completes the
                // switch.
                case EventKind::kClicked: break;
            }
        });
    }
}
