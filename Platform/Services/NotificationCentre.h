#pragma once
// The device's local and push notifications as a deterministic local stand-in: local
// notifications are scheduled, listed, cancelled and presented (nothing fires by the clock);
// registering for push yields the configured device token or error, and the configured push
// payloads arrive the given number of frames after a successful registration. What arrives is
// kept for the application's main-thread frame step (TakeEvents), as the platform calls the
// application's delegate on the main thread.
//
// Keys of ServiceSettings.txt:
//   pushToken = <hex digits>                 the device token registration yields (00112233...)
//   pushRegistration = succeed | fail [description]   (succeed)
//   push = <frames> <JSON object>            a push payload, that many frames after registering
//   pushRegistrationDelay = <frames>         frames before the registration's answer (0)
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Services/PlatformValue.h"

class ServiceSettings;

struct PlatformLocalNotification
{
    bool hasFireDate = false;
    double fireDate = 0.0;  // seconds since 2001-01-01 00:00:00 UTC
    std::string timeZone;   // a zone name; empty for none
    int repeatInterval = 0;
    std::string repeatCalendar;  // a calendar identifier; empty for none
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> alertLaunchImage;
    std::optional<std::string> soundName;
    bool hasAction = true;
    int applicationIconBadgeNumber = 0;
    std::optional<PlatformValue> userInfo;  // a dictionary

    bool operator==(const PlatformLocalNotification& other) const;
};

// What the platform tells the application.
struct NotificationEvent
{
    enum class Kind
    {
        kDeviceToken,
        kRegistrationError,
        kRemoteNotification,
        kLocalNotification
    };
    Kind kind = Kind::kDeviceToken;
    std::vector<uint8_t> token;
    std::string errorDescription;  // empty: the platform gave none
    PlatformValue payload;
    PlatformLocalNotification local;
};

class NotificationCentre
{
public:
    static NotificationCentre& Get();

    // Replaces the configuration and forgets everything scheduled, registered or undelivered.
    void Configure(const ServiceSettings& settings);

    void ScheduleLocalNotification(const PlatformLocalNotification& notification);
    // Delivered to the application at once.
    void PresentLocalNotificationNow(const PlatformLocalNotification& notification);
    // Removes the scheduled notifications equal to it.
    void CancelLocalNotification(const PlatformLocalNotification& notification);
    void CancelAllLocalNotifications();
    std::vector<PlatformLocalNotification> ScheduledLocalNotifications();
    static const char* DefaultSoundName() { return "UILocalNotificationDefaultSoundName"; }
    // "UTC", "GMT" or a zone of the system's time-zone database ("Europe/Lisbon").
    static bool IsKnownTimeZone(const std::string& name);

    void RegisterForRemoteNotificationTypes(int types);
    void UnregisterForRemoteNotifications();
    int EnabledRemoteNotificationTypes();

    // Main thread, once per frame: what arrived since the last call, in order.
    std::vector<NotificationEvent> TakeEvents();

private:
    NotificationCentre() = default;
    void Post(NotificationEvent event);

    struct Push
    {
        int frames;
        PlatformValue payload;
    };

    std::mutex m_Mutex;
    std::vector<PlatformLocalNotification> m_Scheduled;
    std::vector<NotificationEvent> m_Events;
    std::vector<uint8_t> m_Token{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    std::string m_RegistrationError;
    bool m_RegistrationFails = false;
    int m_RegistrationDelay = 0;
    std::vector<Push> m_Pushes;
    int m_EnabledTypes = 0;
    uint64_t m_Generation = 0;  // answers of an older configuration or registration are dropped
};
