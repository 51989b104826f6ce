// The ad network's plugin bridge on the launched shell (a 320 x 480 point root view at scale 2),
// with the network's stand-in answering as ServiceSettings.txt says: the entry points the game's
// scripts call, the banner's place in the root view, the requests, and the plugin messages the
// client's callbacks become.
#include <string>
#include <vector>

#include "Classes/Plugins/AdletPlugin.h"
#include "Platform/Services/PlatformServices.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
using Messages = std::vector<std::string>;

// Each test gets a launched shell with default service settings and an empty scheduler. The
// plugin, the scheduler, the settings and the message queue are shared by the whole process, so
// both ends of a test put them back.
class AdletPluginTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Steps left over from earlier work are dropped and the settings replaced before the shell
        // starts, so that the launch already runs with them.
        ServiceScheduler::Get().Reset();
        Configure("");
        Start();
        ASSERT_EQ(GetCurrentOrientation(), 1);
    }

    void TearDown() override
    {
        // The plugin lets go of its banner and interstitial first; the messages still queued are
        // then taken and thrown away, or the next test's first Frames call would return them.
        AdletPlugin::pluginSharedInstance().reset();
        Configure("");
        ServiceScheduler::Get().Reset();
        TakePluginMessages();
        ShellTest::TearDown();
    }

    static void Configure(const std::string& text)
    {
        ServiceSettings settings;
        // A failed assertion returns from this helper only: the test is marked as failed but goes
        // on with the settings it had before.
        ASSERT_TRUE(settings.Parse(text));
        ConfigurePlatformServices(settings);
    }

    // The services' frame steps; what the plugin posted meanwhile.
    static Messages Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ServiceScheduler::Get().FrameStep();
        // Taking the messages also empties the queue, so two calls in a row report separate
        // stretches of frames, as the tests that call Frames(2) and then Frames(6) rely on.
        return TakePluginMessages();
    }

    static std::string Logged(const std::function<void()>& action)
    {
        // GoogleTest allows one capture of stderr at a time, so the action must not call Logged
        // itself.
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    }

    static AdNetworkBannerView& Banner()
    {
        // The reference handed out stays good only while the plugin holds the banner, since this
        // local pointer is gone on return. Call Banner() again after creating another one.
        std::shared_ptr<AdNetworkBannerView> banner = AdletPlugin::pluginSharedInstance().bannerView();
        EXPECT_TRUE(banner != nullptr);
        return *banner;
    }
};

// One banner request and the place it must get. Of the two alignments only the sign counts:
// negative is left or top, zero is centred, positive is right or bottom.
struct LayoutCase
{
    const char* type;
    int alignWidth;
    int alignHeight;
    bool scaled;
    AdNetworkSize size;
    float x;
    float y;
};

TEST_F(AdletPluginTest, TheBannerIsSizedByItsNameAndAlignedInTheRootView)
{
    // The places follow from the 320 x 480 root view. IAB_MRECT at (1, 0) has x = 320 - 300 = 20
    // and y = (480 - 250) / 2 = 115. A banner wider than the view is not clamped: the centred
    // leaderboard starts at (320 - 728) / 2 = -204. Names are matched by case, so "banner" is
    // unknown and gets the size -1 x -1. In the scaled rows the size is halved before aligning:
    // (320 - 150) / 2 = 85 and (480 - 125) / 2 = 177.5.
    const LayoutCase cases[] = {
        {"BANNER", 0, 1, false, {320, 50}, 0, 430},
        {"BANNER", -1, -1, false, {320, 50}, 0, 0},
        {"IAB_MRECT", 1, 0, false, {300, 250}, 20, 115},
        {"IAB_BANNER", -5, 7, false, {468, 60}, 0, 420},
        {"IAB_LEADERBOARD", 0, -1, false, {728, 90}, -204, 0},
        {"SMART_BANNER", 0, 1, false, {320, 50}, 0, 430},
        {"banner", -1, -1, false, {-1, -1}, 0, 0},
        // The numbers as pixels of the scale-2 screen.
        {"BANNER", 1, 1, true, {160, 25}, 160, 455},
        {"IAB_MRECT", 0, 0, true, {150, 125}, 85, 177.5f},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.scaled ? " scaled" : ""));
        // Both entry points take the same arguments, so the flag only picks the function. Each
        // case creates a new banner over the previous one, without a reset between them.
        const std::string logged = Logged([&] {
            (c.scaled ? _CreateBannerViewEx : _CreateBannerView)("pub-1", c.type, c.alignWidth, c.alignHeight);
        });
        EXPECT_EQ(logged, c.scaled ? "AdletPlugin: createBannerViewEx\n" : "");
        AdNetworkBannerView& banner = Banner();
        EXPECT_EQ(banner.size(), c.size);
        EXPECT_FLOAT_EQ(banner.x(), c.x);
        EXPECT_FLOAT_EQ(banner.y(), c.y);
        EXPECT_EQ(banner.adUnitID(), "pub-1");
        // The cast gives the address of the delegate part of the plugin object, which is the
        // pointer type the banner holds.
        EXPECT_EQ(banner.delegate(), static_cast<AdNetworkBannerDelegate*>(&AdletPlugin::pluginSharedInstance()));
    }
}

TEST_F(AdletPluginTest, MisuseIsLoggedAndChangesNothing)
{
    // Most of these messages are compared whole, so a change of wording in the plugin has to be
    // made here as well.
    EXPECT_EQ(Logged([] { _RequestBannerAd(1, "{}"); }),
              "AdletPlugin: Failed because CreateBannerView() must be calledbefore RequestBannerAd().\n");
    EXPECT_EQ(Logged([] { _CreateBannerView(nullptr, "BANNER", 0, 0); }),
              "AdletPlugin: Failed because no publisher ID is set.\n");
    EXPECT_EQ(Logged([] { _CreateBannerViewEx("", "BANNER", 0, 0); }),
              "AdletPlugin: Failed because no publisher ID is set.\n");
    // The refused calls must not leave a half-made banner behind; the show and hide calls below
    // depend on there being none.
    EXPECT_EQ(AdletPlugin::pluginSharedInstance().bannerView(), nullptr);
    // rfind with position 0 can match only at the very start, which makes it a test for the
    // prefix; the rest of the message is left open.
    EXPECT_EQ(Logged([] { _ShowBannerView(); }).rfind("AdletPlugin: Failed because a", 0), 0u);
    EXPECT_EQ(Logged([] { _HideBannerView(); }).rfind("AdletPlugin: Failed because a", 0), 0u);
    EXPECT_EQ(Logged([] { _CreateInterstitial(""); }), "AdletPlugin: Failed because no publisher ID is set.\n");
    EXPECT_EQ(Logged([] { _ShowInterstitial(); }), "") << "no interstitial: nothing, silently";

    _CreateBannerView("pub-1", "BANNER", 0, 1);
    // Four ways for the extras to be unusable: nothing at all, an array, an object cut short and a
    // bare string. The last shows that being well-formed is not enough: the top level has to be an
    // object.
    for (const char* extras : {"", "[1, 2]", "{\"a\": ", "\"text\""})
    {
        SCOPED_TRACE(extras);
        EXPECT_EQ(Logged([&] { _RequestBannerAd(0, extras); }).rfind("AdletPlugin: Error parsing JSON for extras: ", 0), 0u);
    }
    // The extras are parsed before anything else happens, so a refused request neither reaches the
    // banner nor puts it into the root view, and no message follows in later frames.
    EXPECT_TRUE(Banner().requests().empty());
    EXPECT_FALSE(Banner().inRootView());
    EXPECT_EQ(Frames(3), Messages{});

    // The banner is made visible first, so that the hide call has a state to change.
    Banner().setHidden(false);
    EXPECT_EQ(Logged([] { _HideBannerView(); }), "AdletPlugin: hideBannerView\n");
    EXPECT_TRUE(Banner().hidden());
    EXPECT_EQ(Logged([] { _ShowBannerView(); }), "AdletPlugin: showBannerView\n");
    EXPECT_FALSE(Banner().hidden());
}

TEST_F(AdletPluginTest, RequestsCarryTheTestDeviceAndTheExtrasWithTheKorvaKey)
{
    _CreateBannerView("pub-1", "BANNER", 0, 1);
    EXPECT_EQ(Logged([] { _RequestBannerAd(1, "{}"); }), "AdletPlugin: requestAd\n");
    // The caller's own "korva" value, 7, is there to be overwritten: the request must carry the
    // string "1" whatever the script passed. The other values cover a string, a nested array and
    // object, and a fraction.
    _RequestBannerAd(0, "{\"korva\": 7, \"age\": \"30\", \"tags\": [\"bowling\", {\"lane\": 3}], \"n\": 1.5}");
    const std::vector<AdNetworkRequest> requests = Banner().requests();
    ASSERT_EQ(requests.size(), 2u);
    // A nonzero first argument adds the test device; with 0 the list stays empty.
    EXPECT_EQ(requests[0].testDevices, std::vector<std::string>{"Simulator"});
    EXPECT_TRUE(requests[1].testDevices.empty());
    // Both requests must have parameters before the loop below dereferences them.
    ASSERT_TRUE(requests[0].additionalParameters && requests[1].additionalParameters);
    EXPECT_TRUE(Banner().inRootView());
    EXPECT_EQ(Banner().timesBroughtToFront(), 1) << "the second request brings it to the front";

    // Python's reading of what the request carries.
    const char* const expected[] = {R"({"korva": "1"})",
                                    R"({"age": "30", "tags": ["bowling", {"lane": 3}], "n": 1.5, "korva": "1"})"};
    for (int i = 0; i < 2; ++i)
    {
        const std::string& text = *requests[i].additionalParameters;
        // The text goes to the shell between single quotes, so one inside it would end the
        // argument early.
        ASSERT_EQ(text.find('\''), std::string::npos);
        // Python compares the two as dictionaries, so the order of keys and the spacing do not
        // matter, while 1.5 and "30" must keep their types. The expected JSON can stand in the
        // program as a Python literal because it holds no true, false or null.
        const ProcessRun run = RunProcess("python3 -c 'import json,sys; d=json.loads(sys.argv[1]); "
                                          "assert isinstance(d, dict); print(d == " +
                                          std::string(expected[i]) + ")' '" + text + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "True\n") << text;
    }
}

// No entry point names the banner's receiver, so none of its six outcomes is sent: not to the
// object registered for the interstitial, whose own result still arrives in the same frames.
TEST_F(AdletPluginTest, NoOutcomeOfABannerIsSentWhileItsReceiverIsUnnamed)
{
    // The number in a setting is the count of frames until that outcome. Even one after the other,
    // the longest row takes 1 + 1 + 2 = 4 frames, well within the eight stepped below.
    const char* const cases[] = {
        "",
        "adNetworkBanner = 2 failed No fill for this placement\n",
        "adNetworkBanner = 1 loaded\nadNetworkBanner = 1 clicked\n",
        "adNetworkBanner = 1 loaded\nadNetworkBanner = 1 clicked\nadNetworkBanner = 2 closed\n",
        "adNetworkBanner = 1 loaded\nadNetworkBanner = 0 left\n",
    };
    for (const char* settings : cases)
    {
        SCOPED_TRACE(settings);
        Configure(std::string(settings) + "adNetworkInterstitial = 3 loaded\n");
        _RegisterCallback("Lane", "OnInterstitial");
        _CreateBannerView("pub-1", "BANNER", 0, 1);
        _RequestBannerAd(0, "{}");
        _CreateInterstitial("unit-7");
        // The interstitial is due at frame 3, so two frames bring nothing and the next six bring
        // its message. That message proves the queue works and the banner's silence is not just a
        // lack of frames.
        EXPECT_EQ(Frames(2), Messages{});
        EXPECT_EQ(Frames(6), Messages{"Lane|OnInterstitial|true"});
        _RequestBannerAd(0, "{}");
        // The replacement comes while the first banner's reload is still outstanding, so both the
        // old and the new banner have outcomes to keep quiet about.
        _CreateBannerView("pub-2", "BANNER", 0, 1);
        _RequestBannerAd(0, "{}");
        EXPECT_EQ(Frames(8), Messages{}) << "a reloaded or replaced banner is silent too";
        // The next case must start without this one's banner, interstitial and registration.
        AdletPlugin::pluginSharedInstance().reset();
    }
}

TEST_F(AdletPluginTest, InterstitialsAnswerTheRegisteredMethodAndShowOnceReady)
{
    Configure("adNetworkInterstitial = 2 loaded\nadNetworkInterstitial = 1 closed\n");
    _RegisterCallback("Lane", "OnInterstitial");
    EXPECT_EQ(Logged([] { _CreateInterstitial("unit-7"); }), "AdletPlugin: createIntertitial\n");
    std::shared_ptr<AdNetworkInterstitial> interstitial = AdletPlugin::pluginSharedInstance().interstitial();
    ASSERT_TRUE(interstitial);
    EXPECT_EQ(interstitial->adUnitID(), "unit-7");
    // Creating the interstitial sends its request at once; no separate call is needed.
    ASSERT_EQ(interstitial->requests().size(), 1u);
    EXPECT_EQ(Logged([] { _ShowInterstitial(); }), "") << "not ready: nothing, silently";
    EXPECT_EQ(interstitial->timesPresented(), 0);
    EXPECT_EQ(Frames(2), Messages{"Lane|OnInterstitial|true"});
    EXPECT_EQ(Logged([] { _ShowInterstitial(); }), "AdletPlugin: showInterstitial\n");
    EXPECT_EQ(interstitial->timesPresented(), 1);
    EXPECT_EQ(Frames(4), Messages{}) << "its dismissal posts nothing";
    // The presented ad is used up: a further show is ignored, although the plugin still holds the
    // same object.
    _ShowInterstitial();
    EXPECT_EQ(interstitial->timesPresented(), 1) << "an interstitial ad shows once";

    Configure("adNetworkInterstitial = 1 failed Network error\n");
    // Registering again replaces the receiver, so the failure goes to Results alone and Lane hears
    // nothing.
    _RegisterCallback("Results", "AdDone");
    _CreateInterstitial("unit-8");
    EXPECT_EQ(Frames(3), Messages{"Results|AdDone|false"});
    _ShowInterstitial();
    // A failed interstitial never becomes ready, so showing it has no effect.
    EXPECT_EQ(AdletPlugin::pluginSharedInstance().interstitial()->timesPresented(), 0);
}

// Until a receiver is registered an interstitial's result goes nowhere: nothing is queued for a
// receiver without a name (which the queue would report as a missing object).
TEST_F(AdletPluginTest, AnInterstitialResultWithNothingRegisteredIsNotSent)
{
    for (const char* settings : {"adNetworkInterstitial = 1 loaded\n", "adNetworkInterstitial = 1 failed Network error\n"})
    {
        SCOPED_TRACE(settings);
        AdletPlugin::pluginSharedInstance().reset();
        Configure(settings);
        _CreateInterstitial("unit-9");
        // The outcome is due after one frame; stepping three shows that it was dropped and is not
        // merely late.
        EXPECT_EQ(Frames(3), Messages{});
    }
}

TEST_F(AdletPluginTest, TheBannerKeepsItsAlignmentWhenTheInterfaceRotates)
{
    GetFakeEngine().requestedOrientation = 5;
    _CreateBannerView("pub-1", "BANNER", 1, 1);
    // In portrait the 320 point banner fills the width, so right alignment gives 0, and the bottom
    // is 480 - 50 = 430.
    EXPECT_FLOAT_EQ(Banner().x(), 0);
    EXPECT_FLOAT_EQ(Banner().y(), 430);
    ShellSetDeviceOrientation(3);
    ASSERT_EQ(m_Controller->rootView()->bounds().size(), (ShellSize{480, 320}));
    // The banner is realigned by the rotation itself, with no new call from the script: 480 - 320
    // = 160 and 320 - 50 = 270.
    EXPECT_FLOAT_EQ(Banner().x(), 160);
    EXPECT_FLOAT_EQ(Banner().y(), 270);
    _CreateBannerView("pub-1", "SMART_BANNER", 0, 1);
    EXPECT_EQ(Banner().size(), (AdNetworkSize{480, 32})) << "the landscape smart size";
    ShellSetDeviceOrientation(1);
    // A smart banner takes a new size at each turn, and the alignment has to use that new height:
    // 480 - 50 = 430, where the landscape height would give 448.
    EXPECT_EQ(Banner().size(), (AdNetworkSize{320, 50}));
    EXPECT_FLOAT_EQ(Banner().y(), 430);
}

TEST_F(AdletPluginTest, IsInstalledAppAsksWhetherAnApplicationHandlesTheScheme)
{
    EXPECT_EQ(IsInstalledApp(nullptr), 0);
    EXPECT_EQ(IsInstalledApp(""), 0);
    // A web address is handled without any setting; other schemes need an installedApp line.
    EXPECT_EQ(IsInstalledApp("https://example.org/app"), 1);
    EXPECT_EQ(IsInstalledApp("strikeapp://open"), 0);
    Configure("installedApp = strikeapp\n");
    // The scheme is compared without regard to case.
    EXPECT_EQ(IsInstalledApp("StrikeApp://open"), 1);
    EXPECT_EQ(IsInstalledApp("strikeapp open"), 0) << "not a URL";
    // Configure requires the line to parse, so a value that cannot be a scheme is accepted but
    // matches nothing. It also replaces the earlier setting, which is why strikeapp is no longer
    // found.
    Configure("installedApp = not a scheme\n");
    EXPECT_EQ(IsInstalledApp("strikeapp://open"), 0);
}
}
