#pragma once
// Opening a URL with the platform (the browser or another application, as the desktop
// decides): xdg-open, started directly (no shell sees the URL), when it is on the PATH;
// otherwise the URL is only logged.
#include <string>

class ServiceSettings;

// A scheme ("http", "mailto" ...) followed by ':' and only characters a URL may hold, '%'
// escapes complete.
bool IsValidURL(const std::string& text);
// False when the text is no URL or nothing could open it (both logged).
bool OpenURL(const std::string& url);

// Whether some installed application handles the URL: a valid URL whose scheme (compared
// without case) is the browser's (http, https) or one the settings file lists with
// "installedApp = <scheme>".
bool CanOpenURL(const std::string& url);
// Replaces the listed schemes.
void ConfigureInstalledApplications(const ServiceSettings& settings);
