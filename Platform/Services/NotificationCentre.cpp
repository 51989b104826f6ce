/*
 * Keeps local and push notifications in memory behind one mutex and turns settings into push
 * behaviour. Configure resets the state; registering then schedules an answer through
 * ServiceScheduler, and a successful answer schedules the configured pushes. Answers, pushes and
 * presented local notifications meet in Post, which queues them until TakeEvents hands them over.
 * Each delayed step captures the m_Generation current at registration and gives up if it has since
 * changed. Post takes the mutex itself, so it has to be called with the lock released.
 */
#include "Platform/Services/NotificationCentre.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
bool ParseFrames(const std::string& word, int& frames)
{
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The end pointer must reach the terminator, so "12x" is refused as well as empty text, and
    // frames keeps its old value on failure. The range test runs on the long, before the narrowing
    // to int.
    if (word.empty() || *end != '\0' || value < 0 || value > 100000)
        return false;
    frames = static_cast<int>(value);
    return true;
}

bool ParseHexBytes(const std::string& hex, std::vector<uint8_t>& bytes)
{
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 512 ||
        !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    // Cleared only once the whole text has passed, so a refused token leaves the caller's bytes as
    // they were. "0aff" gives two bytes, 10 and 255; the limit of 512 digits allows 256 bytes.
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return true;
}
}

bool PlatformLocalNotification::operator==(const PlatformLocalNotification& other) const
{
    // Absent text and empty text differ: an alertBody without a value is not equal to one holding
    // "". CancelLocalNotification relies on this comparison, so a new field left out here would
    // make it remove notifications that differ in that field.
    return hasFireDate == other.hasFireDate && fireDate == other.fireDate && timeZone == other.timeZone &&
           repeatInterval == other.repeatInterval && repeatCalendar == other.repeatCalendar && alertBody == other.alertBody &&
           alertAction == other.alertAction && alertLaunchImage == other.alertLaunchImage && soundName == other.soundName &&
           hasAction == other.hasAction && applicationIconBadgeNumber == other.applicationIconBadgeNumber &&
           userInfo == other.userInfo;
}

bool NotificationCentre::IsKnownTimeZone(const std::string& name)
{
    if (name == "UTC" || name == "GMT")
        return true;
    // Only a plain relative name may reach the file system.
    if (name.empty() || name.size() > 64 || name[0] == '/' || name.find("..") != std::string::npos ||
        !std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+';
        }))
        return false;
    // stat follows symbolic links, and the regular-file test turns away directories: "Europe" is
    // refused even where "Europe/Lisbon" is accepted.
    struct stat info;
    return stat(("/usr/share/zoneinfo/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

NotificationCentre& NotificationCentre::Get()
{
    // Created on first use and never destroyed, so the scheduled lambdas that capture this keep a
    // valid pointer.
    static NotificationCentre* centre = new NotificationCentre();
    return *centre;
}

void NotificationCentre::Configure(const ServiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Registration answers and pushes still waiting in the scheduler hold the old number and
    // return without posting.
    ++m_Generation;
    m_Scheduled.clear();
    m_Events.clear();
    m_Token = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    m_RegistrationFails = false;
    m_RegistrationError.clear();
    m_RegistrationDelay = 0;
    m_Pushes.clear();
    m_EnabledTypes = 0;
    std::vector<std::string> words;
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key == "pushToken")
        {
            if (!ParseHexBytes(setting.value, m_Token))
                ServiceSettings::Reject(setting, "pushToken is an even number of hexadecimal digits (at most 512)");
        }
        else if (setting.key == "pushRegistration")
        {
            if (setting.value == "succeed")
                m_RegistrationFails = false;
            else if (setting.value == "fail" || BeginsWith(setting.value, "fail "))
            {
                m_RegistrationFails = true;
                // "fail " is five characters, so "fail no network" yields "no network" and a bare
                // "fail" an empty description.
                m_RegistrationError = setting.value.size() > 5 ? setting.value.substr(5) : "";
            }
            else
                ServiceSettings::Reject(setting, "pushRegistration is \"succeed\" or \"fail [description]\"");
        }
        else if (setting.key == "push")
        {
            // Push entries add up, while a repeated key of the other kinds overwrites the earlier
            // value; an entry that fails a check adds nothing.
            Push push;
            std::string error;
            if (!SplitServiceWords(setting.value, 2, words) || !ParseFrames(words[0], push.frames))
                ServiceSettings::Reject(setting, "expected push = <frames> <JSON object>");
            else if (!ParsePushPayload(words[1], push.payload, error))
                ServiceSettings::Reject(setting, error);
            else
                m_Pushes.push_back(push);
        }
        else if (setting.key == "pushRegistrationDelay")
        {
            if (!ParseFrames(setting.value, m_RegistrationDelay))
                ServiceSettings::Reject(setting, "pushRegistrationDelay is a number of frames, 0 .. 100000");
        }
    }
}

// The stand-in's log of what the device would show later: the fire date (seconds since 2001) and
// the alert, or what was taken back.
void NotificationCentre::ScheduleLocalNotification(const PlatformLocalNotification& notification)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Scheduled.push_back(notification);
    ConsolePrintf("Local notification: scheduled at %.0f alert \"%s\"\n", notification.hasFireDate ? notification.fireDate : 0.0,
                  notification.alertBody ? notification.alertBody->c_str() : "");
}

void NotificationCentre::PresentLocalNotificationNow(const PlatformLocalNotification& notification)
{
    NotificationEvent event;
    event.kind = NotificationEvent::Kind::kLocalNotification;
    event.local = notification;
    Post(std::move(event));
}

void NotificationCentre::CancelLocalNotification(const PlatformLocalNotification& notification)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Scheduled.erase(std::remove(m_Scheduled.begin(), m_Scheduled.end(), notification), m_Scheduled.end());
}

void NotificationCentre::CancelAllLocalNotifications()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ConsolePrintf("Local notification: cancelled all (%zu scheduled)\n", m_Scheduled.size());
    m_Scheduled.clear();
}

std::vector<PlatformLocalNotification> NotificationCentre::ScheduledLocalNotifications()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Scheduled;
}

void NotificationCentre::RegisterForRemoteNotificationTypes(int types)
{
    uint64_t generation = 0;
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The new number also cancels an earlier registration that has not been answered, along
        // with its outstanding pushes.
        generation = ++m_Generation;
        delay = m_RegistrationDelay;
    }
    // With a delay of 2 and a push at 3 frames, the push falls due 5 frames after this call,
    // because it is scheduled only when the answer runs.
    ServiceScheduler::Get().Schedule(delay, [this, generation, types] {
        std::vector<Push> pushes;
        NotificationEvent answer;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (generation != m_Generation)
                return;
            if (m_RegistrationFails)
            {
                answer.kind = NotificationEvent::Kind::kRegistrationError;
                answer.errorDescription = m_RegistrationError;
            }
            else
            {
                m_EnabledTypes = types;
                answer.kind = NotificationEvent::Kind::kDeviceToken;
                answer.token = m_Token;
                // Copied so that the loop below can run unlocked; after a failure the list stays
                // empty and no push is scheduled.
                pushes = m_Pushes;
            }
        }
        // Posted before the pushes are scheduled, so the token precedes them even when a push has
        // 0 frames.
        Post(std::move(answer));
        for (const Push& push : pushes)
        {
            ServiceScheduler::Get().Schedule(push.frames, [this, generation, push] {
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    if (generation != m_Generation)
                        return;
                }
                NotificationEvent event;
                event.kind = NotificationEvent::Kind::kRemoteNotification;
                event.payload = push.payload;
                Post(std::move(event));
            });
        }
    });
}

void NotificationCentre::UnregisterForRemoteNotifications()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Drops what has not been posted yet; events already in m_Events stay there for TakeEvents.
    ++m_Generation;
    m_EnabledTypes = 0;
}

int NotificationCentre::EnabledRemoteNotificationTypes()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_EnabledTypes;
}

std::vector<NotificationEvent> NotificationCentre::TakeEvents()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<NotificationEvent> events;
    // The swap empties the queue in the same locked step, so each event is handed over once and
    // later posts wait for the next call.
    events.swap(m_Events);
    return events;
}

void NotificationCentre::Post(NotificationEvent event)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Events.push_back(std::move(event));
}
