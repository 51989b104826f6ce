#pragma once
// A recording stand-in for the engine side of PlatformEntryPoints.h and TouchEntryPoints.h (the
// touches, samples and device settings are listed with the calls). It answers the settings
// the shell asks for from its fields, writes the life-cycle calls into one ordered list, and
// does what the engine does with the shell's surface: PlatformInitEngine makes the real
// graphics device through the shell's hooks and sets the drawing surface up, and each loop step
// clears the display to clearColor and presents it through the device. What the engine's own
// input, sensor, movie, indicator and plugin-message files define, the program takes from them
// (both are linked): the shell's sensors, keyboard and messages reach the engine's records.
#include <functional>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

struct FakeEngine
{
    // The life-cycle calls in order (settings queries are not listed).
    std::vector<std::string> calls;

    bool allowGLES2 = true;
    bool allowGLES1 = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    int targetResolution = 0;
    int deviceGeneration = 0;
    int displayLinkFrameRate = 30;
    float clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The screen manager's size, set by PlatformInitEngine from the context the shell described.
    int screenWidth = 0;
    int screenHeight = 0;
    bool deviceCreated = false;
    // The screen manager's orientation answers; PlatformSetScreenOrientation is listed with
    // the calls.
    int requestedOrientation = 1;
    unsigned allowedOrientations = 15;
    // Called by PlatformSetScreenOrientation after it is listed.
    std::function<void(int orientation)> screenOrientationObserver;

    // What the shell installed with SetDeviceInputHooks (not listed with the calls).
    const struct DeviceInputHooks* deviceInputHooks = nullptr;

    // Engine records handed to the shell, and what it blitted.
    int colorSurfacesMade = 0;
    int depthSurfacesMade = 0;
    int liveSurfaceRecords = 0;
    struct Blit
    {
        unsigned texture;
        int width, height, surfaceWidth, surfaceHeight;
    };
    std::vector<Blit> blits;
    // The records PlatformReleaseDisplayCameras was given, and how many records were live then
    // (not listed with the calls).
    struct CameraRelease
    {
        void* color;
        void* depth;
        int liveSurfaceRecords;
    };
    std::vector<CameraRelease> cameraReleases;
    // What the present step hands the shell with each frame.
    PlatformFrameRecord frameRecord{};
    // What the shell installed with SetMovieHooks.
    const struct MovieHooks* movieHooks = nullptr;
    // What the shell installed with SetActivityIndicatorHooks.
    const struct ActivityIndicatorHooks* activityIndicatorHooks = nullptr;
};

// What the shell sent with PlatformSendMessage since the last call (from any thread), as
// "object|method|text", taken from the engine's plugin-message queue.
std::vector<std::string> TakePluginMessages();

FakeEngine& GetFakeEngine();
// Back to the defaults above; destroys a device left over.
void ResetFakeEngine();
