/*
 * Turns C calls from the game's scripts into work on one shared plugin object, which owns at most
 * one banner and one interstitial at a time. A banner has to be created before it can be
 * requested, hidden or shown; creation only lays it out, and the request loads it and attaches it
 * to the root view. An interstitial starts loading as soon as it is created and is presented
 * later, if ready. Results come back through delegate methods that look up a receiver's name under
 * a mutex and post a message to it.
 */
#include "Classes/Plugins/AdletPlugin.h"

#include <nlohmann/json.hpp>

#include "Classes/KorvaAppController.h"
#include "Classes/UI/KorvaViewController.h"
#include "Platform/Services/URLOpening.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"

namespace
{
// Logged for an empty publisher ID of a banner and for an empty ad unit ID of an interstitial
// alike.
constexpr char kNoPublisherID[] = "AdletPlugin: Failed because no publisher ID is set.";

// Building a std::string from a null pointer is undefined, so null arguments from scripts become
// empty strings here, and the methods behind the entry points need to test only for empty text.
std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Gives a default ShellSize while there is no root controller or its view is not there yet, so
// layout can run early without a null check of its own.
ShellSize RootViewSize()
{
    ShellViewController* root = ShellRootViewController();
    ShellView* view = root != nullptr ? root->view() : nullptr;
    return view != nullptr ? view->bounds().size() : ShellSize{};
}

// Origin along one axis: 1 or more puts the banner at the far edge, 0 centres it, a negative value
// keeps it at the near edge. With room 1024 and extent 728 that gives 296, 148 and 0. A banner
// larger than the room gets a negative origin in the first two cases.
float Aligned(int alignment, float room, float extent)
{
    if (alignment >= 1)
        return room - extent;
    if (alignment == 0)
        return (room - extent) * 0.5f;
    return 0.0f;
}
}

AdletPlugin& AdletPlugin::pluginSharedInstance()
{
    // A function-local static is the run-once guard.
    static AdletPlugin* instance = new AdletPlugin();
    // The object is made with new and not deleted, so no static destructor takes it away at exit
    // while a client thread may still be calling its delegate methods.
    return *instance;
}

AdletPlugin::AdletPlugin()
{
    // A rotation changes the root view's bounds: the banner keeps its alignment in them.
    m_RotationObserver = ShellNotificationCenter::defaultCenter().addObserver(kKorvaViewDidRotate, [this](const void*) {
        // The observer is registered before there is a banner, and layOutBanner dereferences
        // m_BannerView without a check.
        if (m_BannerView)
            layOutBanner();
    });
}

AdletPlugin::~AdletPlugin()
{
    // The observer's lambda captures this, so it has to be removed before the object goes.
    ShellNotificationCenter::defaultCenter().removeObserver(m_RotationObserver);
    reset();
}

void AdletPlugin::reset()
{
    // Other holders can keep these objects alive after the plugin's pointers are dropped, for
    // instance through bannerView(), so the delegate is cleared first; otherwise they would keep
    // calling back into the plugin.
    if (m_BannerView)
        m_BannerView->setDelegate(nullptr);
    if (m_Interstitial)
        m_Interstitial->setDelegate(nullptr);
    m_BannerView.reset();
    m_Interstitial.reset();
    m_BannerType.clear();
    m_BannerScaled = false;
    m_AlignTypeWidth = 0;
    m_AlignTypeHeight = 0;
    // The lock covers only the names, the one part of the state that delegate callbacks read. The
    // rotation observer stays registered and finds no banner until the next one is built.
    std::lock_guard<std::mutex> lock(m_NamesMutex);
    m_CallbackHandlerName.clear();
    m_CallbackName.clear();
    m_CallbackFuncName.clear();
}

// Names are matched exactly, including case. The fixed sizes are constants, while the smart
// banner's size is worked out from the current orientation and root view width at each call, which
// is why layOutBanner asks again after a rotation.
AdNetworkSize AdletPlugin::SizeFromName(const std::string& bannerType)
{
    if (bannerType == "BANNER")
        return AdNetworkSize{320, 50};
    if (bannerType == "IAB_MRECT")
        return AdNetworkSize{300, 250};
    if (bannerType == "IAB_BANNER")
        return AdNetworkSize{468, 60};
    if (bannerType == "IAB_LEADERBOARD")
        return AdNetworkSize{728, 90};
    if (bannerType == "SMART_BANNER")
    {
        const int orientation = GetCurrentOrientation();
        return AdNetworkSmartBannerSize(orientation == 1 || orientation == 2, RootViewSize().width);
    }
    return kAdNetworkInvalidSize;
}

void AdletPlugin::createBannerView(const std::string& publisherId, const std::string& bannerType, int alignWidth,
                                   int alignHeight)
{
    // Returning before anything is stored leaves an earlier banner and its alignment as they were.
    if (publisherId.empty())
    {
        ShellLog("%s\n", kNoPublisherID);
        return;
    }
    m_AlignTypeWidth = alignWidth;
    m_AlignTypeHeight = alignHeight;
    buildBanner(publisherId, bannerType, false);
}

void AdletPlugin::createBannerViewEx(const std::string& publisherId, const std::string& bannerType, int alignWidth,
                                     int alignHeight)
{
    if (publisherId.empty())
    {
        ShellLog("%s\n", kNoPublisherID);
        return;
    }
    // Stored before buildBanner, because the layout it runs reads both alignments.
    m_AlignTypeWidth = alignWidth;
    m_AlignTypeHeight = alignHeight;
    ShellLog("AdletPlugin: createBannerViewEx\n");
    buildBanner(publisherId, bannerType, true);
}

void AdletPlugin::buildBanner(const std::string& publisherId, const std::string& bannerType, bool scaled)
{
    // Late events of the replaced banner would otherwise be reported as if they came from the new
    // one.
    if (m_BannerView)
        m_BannerView->setDelegate(nullptr);
    // The earlier banner stays wherever it was attached; only the plugin lets it go.
    m_BannerView = AdNetwork::Get().CreateBannerView(AdNetworkSize{}, 0, 0);
    // The size name and the scaled flag are kept in members, not just passed on, so that the
    // rotation observer can repeat the layout later. Both must be set before layOutBanner reads
    // them.
    m_BannerType = bannerType;
    m_BannerScaled = scaled;
    layOutBanner();
    m_BannerView->setAdUnitID(publisherId);
    m_BannerView->setDelegate(this);
}

void AdletPlugin::layOutBanner()
{
    AdNetworkSize size = SizeFromName(m_BannerType);
    if (m_BannerScaled)
    {
        // A scale of zero or less counts as 1, which avoids a division by zero. At scale 2 the 320
        // by 50 banner becomes 160 by 25.
        const float scale = ShellScreen::mainScreen().scale() > 0.0f ? ShellScreen::mainScreen().scale() : 1.0f;
        size = AdNetworkSize{size.width / scale, size.height / scale};
    }
    const ShellSize room = RootViewSize();
    m_BannerView->setFrame(size, Aligned(m_AlignTypeWidth, room.width, size.width),
                           Aligned(m_AlignTypeHeight, room.height, size.height));
}

// Accepts only text that parses to a JSON object, so a caller without extras has to pass "{}";
// null or empty text is a parse error and ends in the log with no ad requested.
void AdletPlugin::requestAd(bool testing, const std::string& extrasText)
{
    if (!m_BannerView)
    {
        ShellLog("AdletPlugin: Failed because CreateBannerView() must be calledbefore RequestBannerAd().\n");
        return;
    }
    nlohmann::json extras;
    // This text stays for input that is valid JSON but no object, such as "[1]", where the parser
    // has no error to report.
    std::string error = "(null)";
    try
    {
        extras = nlohmann::json::parse(extrasText);
    }
    catch (const nlohmann::json::parse_error& failure)
    {
        error = failure.what();
    }
    if (!extras.is_object())
    {
        ShellLog("AdletPlugin: Error parsing JSON for extras: %s\n", error.c_str());
        return;
    }
    // The plugin's own value wins over one from the script: {"a":1,"korva":"9"} is sent as
    // {"a":1,"korva":"1"}.
    extras.erase("korva");
    extras["korva"] = "1";
    requestAd(testing, &extras);
}

// Needs an existing banner, which the text overload checks before it comes here. With null extras
// the request's additional parameters keep their default.
void AdletPlugin::requestAd(bool testing, const nlohmann::json* extras)
{
    AdNetworkRequest request;
    if (testing)
        request.testDevices.push_back("Simulator");
    if (extras != nullptr)
        request.additionalParameters = extras->dump();
    m_BannerView->loadRequest(request);
    m_BannerView->addToRootView();
    ShellLog("AdletPlugin: requestAd\n");
}

void AdletPlugin::hideBannerView()
{
    if (!m_BannerView)
    {
        ShellLog("AdletPlugin: Failed because a banner view was never created (CreateBannerView()).\n");
        return;
    }
    // Only the view's flag changes; the banner is kept, so showBannerView brings the same one
    // back.
    m_BannerView->setHidden(true);
    ShellLog("AdletPlugin: hideBannerView\n");
}

void AdletPlugin::showBannerView()
{
    if (!m_BannerView)
    {
        ShellLog("AdletPlugin: Failed because a banner view was never created (CreateBannerView()).\n");
        return;
    }
    m_BannerView->setHidden(false);
    ShellLog("AdletPlugin: showBannerView\n");
}

void AdletPlugin::createInterstitial(const std::string& adUnitId)
{
    if (adUnitId.empty())
    {
        ShellLog("%s\n", kNoPublisherID);
        return;
    }
    ShellLog("AdletPlugin: createIntertitial\n");
    if (m_Interstitial)
        m_Interstitial->setDelegate(nullptr);
    m_Interstitial = AdNetwork::Get().CreateInterstitial();
    m_Interstitial->setAdUnitID(adUnitId);
    // Set before loadRequest, so the outcome of this load cannot arrive while there is no
    // delegate.
    m_Interstitial->setDelegate(this);
    m_Interstitial->loadRequest(AdNetworkRequest{});
}

void AdletPlugin::showInterstitial()
{
    // Asking too early is not an error: without a loaded interstitial the call does nothing and
    // logs nothing.
    if (!m_Interstitial || !m_Interstitial->isReady())
        return;
    ShellLog("AdletPlugin: showInterstitial\n");
    m_Interstitial->present();
}

void AdletPlugin::registerCallback(const std::string& objectName, const std::string& methodName)
{
    // Both names change under one lock, so a result arriving on another thread cannot pair the new
    // object with the old method.
    std::lock_guard<std::mutex> lock(m_NamesMutex);
    m_CallbackName = objectName;
    m_CallbackFuncName = methodName;
}

std::string AdletPlugin::callbackHandlerName() const
{
    std::lock_guard<std::mutex> lock(m_NamesMutex);
    return m_CallbackHandlerName;
}

std::string AdletPlugin::callbackName() const
{
    std::lock_guard<std::mutex> lock(m_NamesMutex);
    return m_CallbackName;
}

std::string AdletPlugin::callbackFuncName() const
{
    std::lock_guard<std::mutex> lock(m_NamesMutex);
    return m_CallbackFuncName;
}

// No entry point names the banner's receiver and no script listens for its events: while it is
// unset the banner's outcomes are sent nowhere, not to the interstitial's object nor to no name.
void AdletPlugin::postBannerMessage(const char* method, const std::string& text)
{
    // The accessor returns a copy and has released the lock by the time the message is sent; each
    // temporary string lives until the end of its statement, which keeps c_str() valid during the
    // call.
    if (callbackHandlerName().empty())
        return;
    PlatformSendMessage(callbackHandlerName().c_str(), method, text.c_str());
}

void AdletPlugin::adViewDidReceiveAd()
{
    postBannerMessage("AdViewDidReceiveAd", "Received ad successfully.");
}

void AdletPlugin::adViewDidFailToReceiveAd(const std::string& failureReason)
{
    postBannerMessage("AdViewDidFailToReceiveAd", "Failed to receive ad with error: " + failureReason);
}

void AdletPlugin::adViewWillPresentScreen()
{
    postBannerMessage("AdViewWillPresentScreen", "Calling AdViewWillPresentScreen.");
}

void AdletPlugin::adViewWillDismissScreen()
{
    postBannerMessage("AdViewWillDismissScreen", "Calling adViewWillDismissScreen.");
}

void AdletPlugin::adViewDidDismissScreen()
{
    postBannerMessage("AdViewDidDismissScreen", "Calling AdViewDidDismissScreen.");
}

void AdletPlugin::adViewWillLeaveApplication()
{
    postBannerMessage("AdViewWillLeaveApplication", "Calling AdViewWillLeaveApplication.");
}

// With no receiver registered the result goes nowhere, rather than to an object without a name.
void AdletPlugin::postInterstitialResult(const char* result)
{
    std::string object, method;
    {
        // Copies both names in one locked block and sends after it ends, so the mutex is not held
        // during PlatformSendMessage.
        std::lock_guard<std::mutex> lock(m_NamesMutex);
        object = m_CallbackName;
        method = m_CallbackFuncName;
    }
    if (!object.empty())
        PlatformSendMessage(object.c_str(), method.c_str(), result);
}

void AdletPlugin::interstitialDidReceiveAd()
{
    postInterstitialResult("true");
}

// The reason is dropped: the script's method receives just the text "true" or "false".
void AdletPlugin::interstitialDidFailToReceiveAd(const std::string&)
{
    postInterstitialResult("false");
}

extern "C" {
void _CreateBannerView(const char* publisherId, const char* bannerType, int alignWidth, int alignHeight)
{
    AdletPlugin::pluginSharedInstance().createBannerView(Text(publisherId), Text(bannerType), alignWidth, alignHeight);
}

void _CreateBannerViewEx(const char* publisherId, const char* bannerType, int alignWidth, int alignHeight)
{
    AdletPlugin::pluginSharedInstance().createBannerViewEx(Text(publisherId), Text(bannerType), alignWidth, alignHeight);
}

void _RequestBannerAd(int testing, const char* extras)
{
    AdletPlugin::pluginSharedInstance().requestAd(testing != 0, Text(extras));
}

void _HideBannerView()
{
    AdletPlugin::pluginSharedInstance().hideBannerView();
}

void _ShowBannerView()
{
    AdletPlugin::pluginSharedInstance().showBannerView();
}

void _CreateInterstitial(const char* adUnitId)
{
    AdletPlugin::pluginSharedInstance().createInterstitial(Text(adUnitId));
}

void _ShowInterstitial()
{
    AdletPlugin::pluginSharedInstance().showInterstitial();
}

void _RegisterCallback(const char* objectName, const char* methodName)
{
    AdletPlugin::pluginSharedInstance().registerCallback(Text(objectName), Text(methodName));
}

int IsInstalledApp(const char* url)
{
    const std::string text = Text(url);
    // Empty or null text answers 0 without asking the platform.
    return !text.empty() && CanOpenURL(text) ? 1 : 0;
}
}
