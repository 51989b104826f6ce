// Internal calls of KorvaEngine.Application that reach the platform's services: URL opening
// and the user's authorization of the capture devices.
#include <mono/metadata/object.h>

#include "Platform/Services/URLOpening.h"
#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
void Application_CUSTOM_OpenURL(MonoString* url)
{
    OpenURL(ManagedStringToUtf8(url));
}

MonoObject* Application_CUSTOM_RequestUserAuthorization(int mode)
{
    return CreateManagedAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

mono_bool Application_CUSTOM_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(mode);
}

// The dialog's answer; whether to remember it beyond this run is not kept.
void Application_CUSTOM_ReplyToUserAuthorizationRequest(mono_bool reply, mono_bool)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply);
}

int Application_CUSTOM_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetRequestedModes();
}

const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Application::OpenURL", Application_CUSTOM_OpenURL),
    KORVA_ICALL("KorvaEngine.Application::RequestUserAuthorization", Application_CUSTOM_RequestUserAuthorization),
    KORVA_ICALL("KorvaEngine.Application::HasUserAuthorization", Application_CUSTOM_HasUserAuthorization),
    KORVA_ICALL("KorvaEngine.Application::ReplyToUserAuthorizationRequest",
                Application_CUSTOM_ReplyToUserAuthorizationRequest),
    KORVA_ICALL("KorvaEngine.Application::GetUserAuthorizationRequestMode_Internal",
                Application_CUSTOM_GetUserAuthorizationRequestMode_Internal),
};
}

void RegisterApplicationServicesInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
