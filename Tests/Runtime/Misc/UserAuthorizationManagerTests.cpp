/*
 * Takes the authorization manager through request, wait and answer. A request hands back an
 * operation, each GetDialog call acts as one frame's poll, and the configured prompt answers once
 * its delay has run out, which completes the operation and settles the granted modes. The manager
 * and the prompt are shared by the whole process, so TearDown resets both, and each test releases
 * the operations it was given.
 */
#include <gtest/gtest.h>

#include "Platform/Services/AuthorizationPrompt.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class UserAuthorizationTest : public ::testing::Test
{
protected:
    void SetUp() override { Prompt(""); }
    void TearDown() override
    {
        GetUserAuthorizationManager().Reset();
        Prompt("");
    }

    // Returns void because a failed ASSERT_TRUE leaves the function with a plain return. A caller
    // carries on after such a failure.
    static void Prompt(const char* settingsText)
    {
        ServiceSettings settings;
        ASSERT_TRUE(settings.Parse(settingsText));
        AuthorizationPrompt::Get().Configure(settings);
    }

    // A waiter's clean-up runs once the operation completes.
    static void Wait(AsyncOperation& operation, int& finished)
    {
        // The first callback does nothing; the count is made in the clean-up one. The counter is
        // held by address, so it must outlive the operation's completion.
        operation.SetCoroutineCallback([](Object*, void*) {}, nullptr, &finished,
                                       [](void* count) { ++*static_cast<int*>(count); });
    }

    UserAuthorizationManager& manager = GetUserAuthorizationManager();
};
}

TEST_F(UserAuthorizationTest, NothingIsGrantedAtStartAndThePromptAnswersAfterItsDelay)
{
    Prompt("userAuthorization = allow\nuserAuthorizationDelay = 2\n");
    EXPECT_FALSE(manager.HasUserAuthorization(UserAuthorizationManager::kWebCam));
    EXPECT_FALSE(manager.HasUserAuthorization(UserAuthorizationManager::kMicrophone));
    AsyncOperation* operation = manager.RequestUserAuthorization(UserAuthorizationManager::kMicrophone);
    int finished = 0;
    Wait(*operation, finished);
    EXPECT_EQ(manager.GetRequestedModes(), UserAuthorizationManager::kMicrophone);
    // A delay of 2 means two polls without an answer; the third, after the loop, completes the
    // request.
    for (int frame = 0; frame < 2; ++frame)
    {
        EXPECT_EQ(manager.GetDialog(), nullptr);
        EXPECT_FALSE(operation->IsDone()) << frame;
    }
    manager.GetDialog();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manager.HasUserAuthorization(UserAuthorizationManager::kMicrophone));
    // A combined mask is granted only when every mode in it is, so the microphone alone is not
    // enough.
    EXPECT_FALSE(manager.HasUserAuthorization(UserAuthorizationManager::kMicrophone | UserAuthorizationManager::kWebCam));
    operation->Release();
    // Granted modes answer at once.
    AsyncOperation* again = manager.RequestUserAuthorization(UserAuthorizationManager::kMicrophone);
    // No poll comes before this check, and nothing is left pending.
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(manager.GetRequestedModes(), 0);
    again->Release();
}

TEST_F(UserAuthorizationTest, ADeniedRequestCompletesAndGrantsNothing)
{
    AsyncOperation* operation = manager.RequestUserAuthorization(UserAuthorizationManager::kWebCam);
    manager.GetDialog();
    // Done means answered, not granted: a caller has to ask HasUserAuthorization for the outcome.
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(manager.HasUserAuthorization(UserAuthorizationManager::kWebCam));
    operation->Release();
}

TEST_F(UserAuthorizationTest, ASecondRequestWhileOneIsPendingIsRefusedAndTheFirstStillWaits)
{
    // The delay and the absence of GetDialog calls keep the first request pending throughout.
    Prompt("userAuthorizationDelay = 5\n");
    AsyncOperation* first = manager.RequestUserAuthorization(UserAuthorizationManager::kWebCam);
    TestLogCapture log;
    AsyncOperation* second = manager.RequestUserAuthorization(UserAuthorizationManager::kMicrophone);
    EXPECT_EQ(log.Count("A RequestUserAuthorization is already pending."), 1);
    // The refused request still yields an operation, already finished, so code waiting on it does
    // not hang; it needs its Release like the other.
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(manager.GetRequestedModes(), UserAuthorizationManager::kWebCam);
    // The dialog's answer (here given directly) completes the first.
    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(manager.HasUserAuthorization(UserAuthorizationManager::kWebCam));
    first->Release();
    second->Release();
}
