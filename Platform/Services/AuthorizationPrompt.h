#pragma once
// The user in front of the device, as far as a capture-rights prompt goes: whether they allow
// the camera and the microphone, and how many frames they take to answer. Stands in for the
// prompt until the engine shows its own dialog.
//
// Keys of ServiceSettings.txt:
//   userAuthorization = allow | deny     the answer to every prompt (deny)
//   userAuthorizationDelay = <frames>    frames the prompt stays up before the answer (0)
#include <mutex>

class ServiceSettings;

class AuthorizationPrompt
{
public:
    static AuthorizationPrompt& Get();

    void Configure(const ServiceSettings& settings);
    // True once the user answered a prompt that has been up for framesShown frames.
    bool Answer(int framesShown, bool& allowed);

private:
    AuthorizationPrompt() = default;

    std::mutex m_Mutex;
    bool m_Allows = false;
    int m_DelayFrames = 0;
};
