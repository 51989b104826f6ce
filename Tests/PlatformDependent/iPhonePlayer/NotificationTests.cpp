// Local and push notifications through the scripting API, over the notification-centre stand-in
// configured by ServiceSettings.txt.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Services/NotificationCentre.h"
#include "Platform/Services/PlatformServices.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "PlatformDependent/iPhonePlayer/NotificationServices.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override { Configure(""); }
    void TearDown() override { Configure(""); }

    static void Configure(const std::string& text)
    {
        ServiceSettings settings;
        ASSERT_TRUE(settings.Parse(text));
        ConfigurePlatformServices(settings);
        ResetNotificationServices();
    }

    // One display-link frame: the services answer, the shell files what arrived, the engine runs.
    static void Frame()
    {
        ServiceScheduler::Get().FrameStep();
        DeliverPlatformNotificationEvents();
        RunFrame(0.01);
    }

    static std::string Probe(const char* method) { return CallTestScriptString("NotificationProbe", method); }

    static std::string Python(const std::string& program)
    {
        const ProcessRun run = RunProcess("python3 -c '" + program + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output.substr(0, run.output.find('\n'));
    }
};
}

TEST_F(NotificationTest, AScheduledLocalNotificationIsListedAndCancelled)
{
    EXPECT_EQ(Probe("ScheduleListAndCancel"), "1 Your lane is ready 2 2030-01-02 03:04:05 {lane=Int32:7} after cancel 0");
    EXPECT_TRUE(NotificationCentre::Get().ScheduledLocalNotifications().empty());
}

TEST_F(NotificationTest, FireDatesKeepTheirInstantAndComeBackInUniversalTime)
{
    const std::string reference =
        Python("import datetime; print((datetime.datetime(2001, 1, 1) - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10)");
    EXPECT_EQ(reference, "631139040000000000");
    EXPECT_EQ(Probe("DatesRoundTrip"), reference + ":Utc Utc True True");
}

TEST_F(NotificationTest, PropertiesAnswerEmptyValuesAndRefuseWhatThePlatformLacks)
{
    EXPECT_EQ(Probe("Properties"), "null True GregorianCalendar {} | Europe/Lisbon null JapaneseCalendar Week null "
                                   "UILocalNotificationDefaultSoundName");
}

TEST_F(NotificationTest, UserInformationConvertsByTypeBothWays)
{
    // Byte arrays come back as lists of bytes; dates in universal time.
    EXPECT_EQ(Probe("UserInfoRoundTrip"),
              "{b=[Byte:1,Byte:255],d=DateTime:631139040010000000:Utc,f=Single:1.5,k=[Int32:1,Int32:2],l=Int64:5000000000,"
              "n={deep=String:yes},r=Double:2.25,s=String:text,t=Boolean:True}");
    EXPECT_EQ(Probe("Refusals"), "KorvaException:Invalid key/value type. KorvaException:Invalid key/value type. "
                                 "KorvaException:Invalid key/value type. KorvaException:Index out of bounds. "
                                 "NullReferenceException:(null)");
}

TEST_F(NotificationTest, RegistrationYieldsTheConfiguredTokenAndPushesArriveAfterIt)
{
    const std::string payload = Python(
        "import json; print(json.dumps({\"aps\": {\"alert\": \"Your turn\", \"badge\": 3, \"sound\": \"pins.caf\"}, "
        "\"match\": \"7\", \"round\": 2, \"bonus\": 1.5, \"tags\": [\"a\", True]}))");
    const std::string viewless = Python(
        "import json; print(json.dumps({\"aps\": {\"alert\": {\"body\": \"Quiet\", \"show-view\": False}}}))");
    Configure("pushToken = 0a0b0c\npushRegistrationDelay = 1\npush = 2 " + payload + "\npush = 2 " + viewless +
              "\npush = 3 {\"plain\": \"no aps\"}\n");
    CallTestScript("NotificationProbe", "Register", nullptr);
    EXPECT_EQ(Probe("Registration"), "null null 0");
    Frame();
    EXPECT_EQ(Probe("Registration"), "null null 0");
    Frame();
    EXPECT_EQ(Probe("Registration"), "0a0b0c null 5");
    Frame();
    Frame();
    EXPECT_EQ(Probe("Received"), "");
    Frame();
    EXPECT_EQ(Probe("Received"),
              "remote:Your turn|True|3|pins.caf|{bonus=Double:1.5,match=String:7,round=Int64:2,tags=[String:a,Boolean:True]} "
              "remote:Quiet|False|0||{}");
    Frame();
    EXPECT_EQ(Probe("Received").substr(Probe("Received").rfind("remote:")), "remote:|True|0||{plain=String:no aps}");
    CallTestScript("NotificationProbe", "Clear", nullptr);
    EXPECT_EQ(Probe("Received"), "");
}

TEST_F(NotificationTest, AFailedRegistrationIsReportedAndANewOneClearsIt)
{
    Configure("pushRegistration = fail No network\n");
    CallTestScript("NotificationProbe", "Register", nullptr);
    Frame();
    EXPECT_EQ(Probe("Registration"), "null String:No network 0");
    Configure("pushRegistration = fail\n");
    CallTestScript("NotificationProbe", "Register", nullptr);
    EXPECT_EQ(Probe("Registration"), "null null 0");
    Frame();
    EXPECT_EQ(Probe("Registration"), "null String:unknown error 0");
}

TEST_F(NotificationTest, ANotificationPresentedNowIsReceived)
{
    void* arguments[] = {CreateManagedString("Bowl now")};
    CallTestScript("NotificationProbe", "PresentNow", arguments);
    Frame();
    EXPECT_EQ(Probe("Received"), "local:Bowl now");
    CallTestScript("NotificationProbe", "Clear", nullptr);
}

TEST(PushPayload, PayloadsParseIntoTheirRecord)
{
    struct Case
    {
        const char* json;
        const char* alertBody;
        bool hasAction;
        int badge;
        const char* sound;
        size_t userInfoEntries;
    };
    const Case cases[] = {
        {"{\"aps\": {\"alert\": \"Hi\", \"badge\": 3}, \"match\": \"7\"}", "Hi", true, 3, "", 1},
        {"{\"aps\": {\"alert\": {\"body\": \"Hi\", \"show-view\": false}}}", "Hi", false, 0, "", 0},
        {"{\"a\": 1, \"b\": [1, 2]}", "", true, 0, "", 2},
        {"{\"aps\": {\"alert\": 5, \"sound\": \"bell\"}}", "", true, 0, "bell", 0},
    };
    for (const Case& c : cases)
    {
        PlatformValue payload;
        std::string error;
        ASSERT_TRUE(ParsePushPayload(c.json, payload, error)) << c.json << error;
        const RemoteNotificationRecord record = ParseRemoteNotification(payload);
        EXPECT_EQ(record.alertBody, c.alertBody) << c.json;
        EXPECT_EQ(record.hasAction, c.hasAction) << c.json;
        EXPECT_EQ(record.applicationIconBadgeNumber, c.badge) << c.json;
        EXPECT_EQ(record.soundName, c.sound) << c.json;
        EXPECT_EQ(record.userInfo ? record.userInfo->entries.size() : 0u, c.userInfoEntries) << c.json;
    }
    PlatformValue payload;
    std::string error;
    EXPECT_FALSE(ParsePushPayload("[1]", payload, error));
    EXPECT_FALSE(ParsePushPayload("{\"a\": ", payload, error));
    EXPECT_FALSE(ParsePushPayload(std::string(40, '[') + std::string(40, ']'), payload, error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
}
