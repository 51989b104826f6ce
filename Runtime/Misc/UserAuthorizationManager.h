#pragma once
// The capture rights scripts ask the user for (bit 0 the web cam, bit 1 the microphone): the
// granted set, none at start, and at most one pending request, an operation a coroutine can
// wait on. The request is answered by the dialog of the GUI step, or, while the engine has no
// dialog class, by the platform's prompt (AuthorizationPrompt).
#include "Runtime/Misc/AsyncOperation.h"

class MonoBehaviour;

class UserAuthorizationManager
{
public:
    enum Mode
    {
        kWebCam = 1,
        kMicrophone = 2
    };

    // Answered requests complete their operation; the manager holds one reference while pending.
    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        bool IsDone() override;
        float GetProgress() override { return 0.0f; }
    };
    // Already done: the modes were granted, or another request is pending.
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    // An operation with one reference for the caller.
    AsyncOperation* RequestUserAuthorization(int modes);
    void ReplyToUserAuthorizationRequest(bool granted);
    // Every given mode is granted.
    bool HasUserAuthorization(int modes) const { return (m_GrantedModes & modes) == modes; }
    int GetRequestedModes() const { return m_RequestedModes; }
    // The GUI step, every frame: the dialog's behaviour while a request is pending (null while
    // the platform's prompt answers instead); the dialog object goes once the request is answered.
    MonoBehaviour* GetDialog();
    // Back to the start state: nothing granted, nothing pending.
    void Reset();

private:
    int m_GrantedModes = 0;
    int m_RequestedModes = 0;
    UserAuthorizationManagerOperation* m_PendingOperation = nullptr;
    int m_DialogObjectID = 0;
    int m_FramesPending = 0;
};

UserAuthorizationManager& GetUserAuthorizationManager();
