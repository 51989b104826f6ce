/*
 * Plays ad events listed in the service settings to banner and interstitial objects through their
 * delegates. Configure turns the settings into two event lists, and creating a banner or
 * interstitial hands its list to the scheduler. When an event's delay has passed it only joins a
 * queue; DeliverEvents empties that queue and calls the delegates. The mutex guards the lists, the
 * queue, the availability flag and the generation number, and it is released before a delegate
 * runs. Queued entries hold weak references, so an object its owner has dropped gets no more
 * events.
 */
#include "Platform/Services/AdFramework.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"

namespace
{
constexpr long kMaxEventFrames = 100000;

// The whole word must be a number: "12x" stops before the end and an empty word leaves end at the
// start, so both fail. On overflow strtol returns the largest or smallest long, which the callers'
// ranges exclude.
bool ParseInteger(const std::string& word, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return end != word.c_str() && *end == '\0' && value >= low && value <= high;
}
}

PlatformAdSize PlatformBannerSize(int sizeIdentifier)
{
    switch (sizeIdentifier)
    {
        case 1: return PlatformAdSize{320, 50};
        case 2: return PlatformAdSize{480, 32};
        default: return PlatformAdSize{};
    }
}

void PlatformBannerView::cancelBannerViewAction()
{
    if (!m_ActionInProgress)
        return;
    m_ActionInProgress = false;
    if (delegate != nullptr)
        delegate->bannerViewActionDidFinish(*this);
}

void PlatformBannerView::setCurrentContentSizeIdentifier(int identifier)
{
    // An identifier other than 1 or 2 is stored as 0, and width and height then take the values of
    // a default PlatformAdSize.
    currentContentSizeIdentifier = identifier == 1 || identifier == 2 ? identifier : 0;
    const PlatformAdSize size = PlatformBannerSize(currentContentSizeIdentifier);
    width = size.width;
    height = size.height;
}

void PlatformInterstitialAd::cancelAction()
{
    if (!m_ActionInProgress)
        return;
    // Cleared before the delegate is called, so a nested cancel from inside it returns at once and
    // a later actionFinished event doesn't report the same action again.
    m_ActionInProgress = false;
    if (delegate != nullptr)
        delegate->interstitialAdActionDidFinish(*this);
}

// Does nothing until a loaded event has been delivered. The unloaded events are scheduled here and
// not at creation, so their frames count from the presentation: with "5 loaded" and "3 unloaded",
// the unload is due 3 frames after this call, however late it comes.
void PlatformInterstitialAd::presentFromRootViewController()
{
    if (!m_Loaded)
        return;
    ++m_TimesPresented;
    PlatformAdFramework& framework = PlatformAdFramework::Get();
    std::vector<PlatformAdFramework::Event> events;
    {
        std::lock_guard<std::mutex> lock(framework.m_Mutex);
        for (const PlatformAdFramework::Event& event : framework.m_InterstitialEvents)
            if (event.kind == PlatformAdFramework::EventKind::kUnloaded)
                events.push_back(event);
    }
    // Called after the lock's scope has ended, because Schedule takes the same mutex.
    framework.Schedule(events, {}, m_Self);
}

PlatformAdFramework& PlatformAdFramework::Get()
{
    // Allocated once and never deleted, so scheduled callbacks that captured this stay valid even
    // during static destruction.
    static PlatformAdFramework* framework = new PlatformAdFramework();
    return *framework;
}

// Returns false for an unknown event or one that doesn't fit the ad kind. The event may be partly
// filled by then, so the caller must drop it.
bool PlatformAdFramework::ParseEvent(const std::string& value, bool interstitial, Event& event)
{
    std::vector<std::string> words;
    long frames = 0;
    if (!SplitServiceWords(value, 2, words) || !ParseInteger(words[0], 0, kMaxEventFrames, frames))
        return false;
    event.frames = static_cast<int>(frames);
    const std::string& what = words[1];
    if (what.rfind("failed ", 0) == 0)
    {
        std::vector<std::string> failure;
        long code = 0;
        if (!SplitServiceWords(what, 3, failure) || !ParseInteger(failure[1], -1000000, 1000000, code))
            return false;
        event.kind = EventKind::kFailed;
        event.error.code = static_cast<int>(code);
        // Only the first bar divides the text: "failed 3 No ad|offline" gives code 3, description
        // "No ad" and reason "offline". Without a bar, the whole text is the description.
        const size_t bar = failure[2].find('|');
        event.error.description = failure[2].substr(0, bar);
        event.error.reason = bar == std::string::npos ? std::string() : failure[2].substr(bar + 1);
        return true;
    }
    if (what == "loaded")
        event.kind = EventKind::kLoaded;
    else if (what == "unloaded" && interstitial)
        event.kind = EventKind::kUnloaded;
    else if (what == "action" && !interstitial)
        event.kind = EventKind::kAction;
    else if (what == "actionFinished" && !interstitial)
        event.kind = EventKind::kActionFinished;
    else if (what == "leave" && !interstitial)
        event.kind = EventKind::kLeave;
    else
        return false;
    return true;
}

void PlatformAdFramework::Configure(const ServiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Callbacks already handed to the scheduler can't be recalled here; the new generation makes
    // them drop their event when they run. Those already queued go with m_Due.
    ++m_Generation;
    m_Available = false;
    m_BannerEvents.clear();
    m_InterstitialEvents.clear();
    m_Due.clear();
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key == "adFramework")
        {
            if (setting.value == "available" || setting.value == "absent")
                m_Available = setting.value == "available";
            else
                ServiceSettings::Reject(setting, "adFramework is \"available\" or \"absent\"");
            continue;
        }
        const bool banner = setting.key == "adBanner";
        if (!banner && setting.key != "adInterstitial")
            continue;
        Event event;
        if (!ParseEvent(setting.value, !banner, event))
        {
            ServiceSettings::Reject(setting, banner ? "adBanner is \"<frames> loaded | failed <code> <description>[|<reason>] | "
                                                      "action | actionFinished | leave\""
                                                    : "adInterstitial is \"<frames> loaded | failed <code> "
                                                      "<description>[|<reason>] | unloaded\"");
            continue;
        }
        (banner ? m_BannerEvents : m_InterstitialEvents).push_back(event);
    }
}

bool PlatformAdFramework::Available()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Available;
}

std::shared_ptr<PlatformBannerView> PlatformAdFramework::CreateBannerView()
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Available)
            return nullptr;
        events = m_BannerEvents;
    }
    auto banner = std::make_shared<PlatformBannerView>();
    Schedule(events, banner, {});
    return banner;
}

std::shared_ptr<PlatformInterstitialAd> PlatformAdFramework::CreateInterstitial()
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Available)
            return nullptr;
        // Unloaded events are left out along with their frames, so they don't delay the events
        // listed after them.
        for (const Event& event : m_InterstitialEvents)
            if (event.kind != EventKind::kUnloaded)
                events.push_back(event);
    }
    auto interstitial = std::make_shared<PlatformInterstitialAd>();
    // Lets presentFromRootViewController pass this object on to Schedule.
    interstitial->m_Self = interstitial;
    Schedule(events, {}, interstitial);
    return interstitial;
}

void PlatformAdFramework::Schedule(const std::vector<Event>& events, std::weak_ptr<PlatformBannerView> banner,
                                   std::weak_ptr<PlatformInterstitialAd> interstitial)
{
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        generation = m_Generation;
    }
    int due = 0;
    for (const Event& event : events)
    {
        // Frames are relative to the event before: 10 and then 5 fall due at 10 and 15 and are
        // scheduled with delays of 9 and 14. A first event with 0 frames is held at delay 0.
        due += event.frames;
        ServiceScheduler::Get().Schedule(std::max(due - 1, 0), [this, banner, interstitial, event, generation] {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (generation == m_Generation)
                m_Due.push_back(Due{banner, interstitial, event});
        });
    }
}

void PlatformAdFramework::DeliverEvents()
{
    std::vector<Due> due;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapping the queue out lets delegates create ads or present one, which lock the mutex
        // again. Events queued meanwhile wait for the next call.
        due.swap(m_Due);
    }
    for (const Due& entry : due)
        Deliver(entry);
}

void PlatformAdFramework::Deliver(const Due& due)
{
    // The locked pointer keeps the banner alive until its delegate returns, even if the delegate
    // drops the last other reference.
    if (std::shared_ptr<PlatformBannerView> banner = due.banner.lock())
    {
        switch (due.event.kind)
        {
            case EventKind::kLoaded:
                banner->m_Loaded = true;
                if (banner->delegate != nullptr)
                    banner->delegate->bannerViewDidLoadAd(*banner);
                break;
            case EventKind::kFailed:
                banner->m_Loaded = false;
                if (banner->delegate != nullptr)
                    banner->delegate->bannerViewDidFailToReceiveAd(*banner, due.event.error);
                break;
            // The delegate can refuse, and then no action starts. It gets true for a leave, which
            // doesn't count as an action in progress, so no finish is reported for it.
            case EventKind::kAction:
            case EventKind::kLeave:
                // Only a loaded, visible banner can be touched.
                if (banner->m_Loaded && !banner->hidden && banner->delegate != nullptr &&
                    banner->delegate->bannerViewActionShouldBegin(*banner, due.event.kind == EventKind::kLeave))
                    banner->m_ActionInProgress = due.event.kind == EventKind::kAction;
                break;
            case EventKind::kActionFinished:
                // False if the action was refused or already cancelled, so the delegate hears of
                // no finish without a running action.
                if (banner->m_ActionInProgress)
                {
                    banner->m_ActionInProgress = false;
                    if (banner->delegate != nullptr)
                        banner->delegate->bannerViewActionDidFinish(*banner);
                }
                break;
            case EventKind::kUnloaded: break;
        }
        return;
    }
    std::shared_ptr<PlatformInterstitialAd> ad = due.interstitial.lock();
    if (!ad)
        return;
    switch (due.event.kind)
    {
        case EventKind::kLoaded:
            ad->m_Loaded = true;
            if (ad->delegate != nullptr)
                ad->delegate->interstitialAdDidLoad(*ad);
            break;
        case EventKind::kFailed:
            ad->m_Loaded = false;
            if (ad->delegate != nullptr)
                ad->delegate->interstitialAdDidFail(*ad, due.event.error);
            break;
        case EventKind::kUnloaded:
            ad->m_Loaded = false;
            if (ad->delegate != nullptr)
                ad->delegate->interstitialAdDidUnload(*ad);
            break;
        default: break;
    }
}
