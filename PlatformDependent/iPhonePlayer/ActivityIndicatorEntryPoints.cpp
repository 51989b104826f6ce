/*
 * Keeps a copy of the installed hook table and forwards start and stop to it; a null table or hook
 * makes them do nothing.
 */
#include "PlatformDependent/iPhonePlayer/ActivityIndicatorEntryPoints.h"

namespace
{
ActivityIndicatorHooks gHooks{};
}

void SetActivityIndicatorHooks(const ActivityIndicatorHooks* hooks)
{
    gHooks = hooks != nullptr ? *hooks : ActivityIndicatorHooks{};
}

void PlatformStartActivityIndicator(int style)
{
    if (gHooks.show != nullptr)
        gHooks.show(style);
}

void PlatformStopActivityIndicator()
{
    if (gHooks.hide != nullptr)
        gHooks.hide();
}
