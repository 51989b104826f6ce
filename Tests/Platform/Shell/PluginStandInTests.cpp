// The plugins' native halves on their stand-ins: what the call log writes of each call, the
// results and answers ServiceSettings.txt scripts, and the lines it refuses.
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Services/Plugins/ClipcastPlugin.h"
#include "Platform/Services/Plugins/MurmurPlugin.h"
#include "Platform/Services/Plugins/OfferlyPlugin.h"
#include "Platform/Services/Plugins/PlazaPlugin.h"
#include "Platform/Services/Plugins/PluginStandIn.h"
#include "Platform/Services/Plugins/ReelImpactPlugin.h"
#include "Platform/Services/Plugins/StoreKitPlugin.h"
#include "Platform/Services/Plugins/TrackletPlugin.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Platform/Shell/FakeEngine.h"

namespace
{
using Lines = std::vector<std::string>;

std::string gConsole;

void RecordConsole(int, const char* format, va_list arguments)
{
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    gConsole += buffer;
}

class PluginStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFakeEngine();
        ServiceScheduler::Get().Reset();
        Configure("");
        gConsole.clear();
        SetConsoleHook(&RecordConsole);
    }

    void TearDown() override
    {
        SetConsoleHook(nullptr);
        Configure("");
        ServiceScheduler::Get().Reset();
        ResetFakeEngine();
    }

    // False when the file's lines are malformed or have unknown keys (the stand-ins refuse
    // further lines themselves, with a log line).
    static bool Configure(const std::string& text)
    {
        ServiceSettings settings;
        const bool clean = settings.Parse(text);
        ConfigurePluginStandIns(settings);
        return clean;
    }

    static std::string Console()
    {
        std::string text = gConsole;
        gConsole.clear();
        return text;
    }

    static Lines Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ServiceScheduler::Get().FrameStep();
        return TakePluginMessages();
    }
};

TEST_F(PluginStandInTest, TheCallLogWritesEveryArgumentKindAndMasksSecrets)
{
    const char* recipients[] = {"7", "a \"b\"", nullptr, "never read"};
    const char* keys[] = {"level", "mode", "beyond the count", nullptr};
    const char* values[] = {"3", "ranked", "x", nullptr};
    // Numbers are written the same in a locale with a decimal comma.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case
    {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[] { _storeKitRequestProductData("a,b"); }, "_storeKitRequestProductData(\"a,b\")"},
        {[] { _storeKitRequestProductData(nullptr); }, "_storeKitRequestProductData(null)"},
        {[] { _storeKitPurchaseProduct("gold\n", -3); }, "_storeKitPurchaseProduct(\"gold\\u000a\", -3)"},
        {[] { _RequestOfferlyConnect("app-1", "s3cret"); }, "_RequestOfferlyConnect(\"app-1\", \"***\")"},
        {[] { InitClipcast("id", "s3cret", nullptr); }, "InitClipcast(\"id\", \"***\", null)"},
        {[] { _murmurInit("key", nullptr); }, "_murmurInit(\"key\", null)"},
        {[] { _SendIAPEvent("chips", 1.5f, 2, "EUR"); }, "_SendIAPEvent(\"chips\", 1.5, 2, \"EUR\")"},
        {[] { ClipcastFaceCamSetPreviewBorderColor(0.1f, 1.0f, 0.0f, -2.5f); },
         "ClipcastFaceCamSetPreviewBorderColor(0.1, 1, 0, -2.5)"},
        {[&] { iosAppRequest(4, "hi", recipients, 4, nullptr, nullptr, 0, 1, 0, "", "T"); },
         "iosAppRequest(4, \"hi\", [\"7\",\"a \\\"b\\\"\"], 4, null, null, 0, true, 0, \"\", \"T\")"},
        {[&] { iosPZAppEventsLogEvent("e", 0.25, 2, keys, values); },
         "iosPZAppEventsLogEvent(\"e\", 0.25, 2, [\"level\",\"mode\"], [\"3\",\"ranked\"])"},
        {[&] { iosPZAppEventsLogPurchase(1e21, "USD", -1, keys, values); }, "iosPZAppEventsLogPurchase(1e+21, \"USD\", -1, [], [])"},
        {[] { SetAppTrackingEnabled_(2); }, "SetAppTrackingEnabled_(true)"},
    };
    for (const Case& c : cases)
    {
        c.call();
        EXPECT_EQ(Console(), std::string("Plugin call: ") + c.line + "\n");
    }
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(PluginStandInTest, ResultsAreDefaultsUntilScriptedAndTextsComeFromTheSystemAllocator)
{
    EXPECT_EQ(_storeKitCanMakePayments(), 0);
    EXPECT_EQ(_storeKitGetAppStoreReceiptUrl(), nullptr);
    EXPECT_EQ(_QueryOfferPoints(), 0);
    EXPECT_EQ(ClipcastFaceCamAudioPeakLevel(), 0.0f);
    ASSERT_TRUE(Configure("storeKitPlugin = result _storeKitCanMakePayments 256\n"
                          "storeKitPlugin = result _storeKitGetAppStoreReceiptUrl file:///receipt with blanks\n"
                          "offerlyPlugin = result _QueryOfferPoints -120\n"
                          "clipcastPlugin = result ClipcastFaceCamAudioPeakLevel 0.75\n"
                          "clipcastPlugin = result ClipcastIsSupported yes\n"
                          "reelImpactPlugin = result getSDKVersion \n"));
    EXPECT_EQ(_storeKitCanMakePayments(), 256) << "the word as scripted: managed code reads only its low byte";
    char* receipt = _storeKitGetAppStoreReceiptUrl();
    ASSERT_NE(receipt, nullptr);
    EXPECT_STREQ(receipt, "file:///receipt with blanks");
    std::free(receipt);
    EXPECT_EQ(_QueryOfferPoints(), -120);
    EXPECT_EQ(ClipcastFaceCamAudioPeakLevel(), 0.75f);
    EXPECT_EQ(ClipcastIsSupported(), 1);
    EXPECT_EQ(getSDKVersion(), nullptr) << "a result line without a value is refused";
}

TEST_F(PluginStandInTest, BadLinesAreRefusedWithTheirLineAndTheRestIsKept)
{
    const char* bad[] = {
        "storeKitPlugin = result",
        "storeKitPlugin = reply _storeKitCanMakePayments 1",
        "storeKitPlugin = result _storeKitMakeCoffee 1",
        "storeKitPlugin = result _storeKitCanMakePayments maybe",
        "storeKitPlugin = result _storeKitCanMakePayments 4294967296",
        "storeKitPlugin = result _storeKitRequestProductData x",
        "offerlyPlugin = result _QueryOfferPoints 1.5",
        "storeKitPlugin = answer _storeKitRequestProductData -1 productsReceived []",
        "storeKitPlugin = answer _storeKitRequestProductData soon productsReceived []",
        "storeKitPlugin = answer _storeKitRequestProductData 2",
        "trackletPlugin = answer UploadCustomEvent_ 1 OnUploaded",
    };
    for (const char* line : bad)
    {
        Configure(std::string(line) + "\nstoreKitPlugin = result _storeKitCanMakePayments yes\n");
        EXPECT_NE(Console().find("ServiceSettings.txt line 1: "), std::string::npos) << line;
        EXPECT_EQ(_storeKitCanMakePayments(), 1) << line;
        Console();
    }
}

TEST_F(PluginStandInTest, AnswersReachTheFixedReceiverFramesAfterTheCallInOrder)
{
    ASSERT_TRUE(Configure("storeKitPlugin = answer _storeKitRequestProductData 2 productsReceived [{\"productIdentifier\": \"a\"}]\n"
                          "storeKitPlugin = answer _storeKitRequestProductData 0 productsRequestDidFail\n"
                          "storeKitPlugin = answer _storeKitPurchaseProduct 1 productPurchaseFailed cannot find product\n"));
    _storeKitRequestProductData("a");
    EXPECT_EQ(Frames(2), Lines{});
    EXPECT_EQ(Frames(1), (Lines{"StoreKitManager|productsReceived|[{\"productIdentifier\": \"a\"}]",
                                "StoreKitManager|productsRequestDidFail|"}));
    _storeKitPurchaseProduct("b", 1);
    _storeKitPurchaseProduct("c", 1);
    EXPECT_EQ(Frames(1), Lines{});
    EXPECT_EQ(Frames(1), (Lines{"StoreKitManager|productPurchaseFailed|cannot find product",
                                "StoreKitManager|productPurchaseFailed|cannot find product"}));
    EXPECT_EQ(Frames(5), Lines{});
}

TEST_F(PluginStandInTest, ReceiversNamedByACallGetNothingUntilNamed)
{
    ASSERT_TRUE(Configure("offerlyPlugin = answer _GetOfferPoints 0 OfferPointsLoaded 120\n"
                          "reelImpactPlugin = answer canShowImpact 0 onCampaignsAvailable\n"));
    _GetOfferPoints();
    EXPECT_EQ(Frames(1), Lines{});
    EXPECT_NE(Console().find("Plugin stand-in offerlyPlugin: no receiver is set; OfferPointsLoaded is not sent."), std::string::npos);
    _SetCallbackHandler("OfferWall");
    _GetOfferPoints();
    EXPECT_EQ(Frames(1), Lines{"OfferWall|OfferPointsLoaded|120"});

    init("game", 1, 0, "VideoAds", 0);
    init("game", 1, 0, "Elsewhere", 0);
    canShowImpact();
    EXPECT_EQ(Frames(1), Lines{"VideoAds|onCampaignsAvailable|"}) << "only the first init names the receiver";

    Configure("offerlyPlugin = answer _GetOfferPoints 0 OfferPointsLoaded 120\n");
    _GetOfferPoints();
    EXPECT_EQ(Frames(1), Lines{}) << "a new configuration forgets the receiver";
}

TEST_F(PluginStandInTest, TheCallLogFileTakesTheCallsInsteadOfTheConsole)
{
    const std::string path = ::testing::TempDir() + "plugin-calls-" + std::to_string(::getpid()) + ".log";
    std::remove(path.c_str());
    ASSERT_TRUE(Configure("pluginCallLog = " + path + "\n"));
    iosLogin("email");
    _murmurLogout();
    EXPECT_EQ(Console(), "");
    Configure("");
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char text[256] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    std::remove(path.c_str());
    EXPECT_EQ(std::string(text, length), "iosLogin(\"email\")\n_murmurLogout()\n");
}
}
