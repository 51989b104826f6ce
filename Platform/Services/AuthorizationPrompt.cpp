/*
 * Answers capture-rights prompts from the settings: Configure stores the verdict and the delay,
 * and Answer compares a prompt's age with that delay, both under one mutex.
 */
#include "Platform/Services/AuthorizationPrompt.h"

#include <cstdlib>

#include "Platform/Services/ServiceSettings.h"

AuthorizationPrompt& AuthorizationPrompt::Get()
{
    static AuthorizationPrompt* prompt = new AuthorizationPrompt();
    return *prompt;
}

void AuthorizationPrompt::Configure(const ServiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Back to the defaults first, so a key dropped from the settings does not keep its earlier
    // value.
    m_Allows = false;
    m_DelayFrames = 0;
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key == "userAuthorization")
        {
            if (setting.value == "allow" || setting.value == "deny")
                m_Allows = setting.value == "allow";
            else
                ServiceSettings::Reject(setting, "userAuthorization is \"allow\" or \"deny\"");
        }
        else if (setting.key == "userAuthorizationDelay")
        {
            char* end = nullptr;
            const long frames = std::strtol(setting.value.c_str(), &end, 10);
            // The empty test is needed because strtol leaves end at the terminator there too.
            if (setting.value.empty() || *end != '\0' || frames < 0 || frames > 100000)
                ServiceSettings::Reject(setting, "userAuthorizationDelay is a number of frames, 0 .. 100000");
            else
                m_DelayFrames = static_cast<int>(frames);
        }
    }
}

// The verdict is written even while the result is false. With a delay of 30, frame 29 is still
// unanswered and frame 30 is answered.
bool AuthorizationPrompt::Answer(int framesShown, bool& allowed)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    allowed = m_Allows;
    return framesShown >= m_DelayFrames;
}
