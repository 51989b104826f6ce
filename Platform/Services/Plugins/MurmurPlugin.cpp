#include "Platform/Services/Plugins/MurmurPlugin.h"

PluginStandIn& MurmurStandIn()
{
    // A scripted result is checked against the kind listed here, and a name missing from the table
    // cannot be scripted at all, so the spelling must match the one passed to Call.
    static PluginStandIn* standIn = new PluginStandIn("murmurPlugin", "MurmurManager", true, {
        {"_murmurInit", PluginResultKind::kNone},
        {"_murmurIsLoggedIn", PluginResultKind::kBool},
        {"_murmurLoggedInUsername", PluginResultKind::kText},
        {"_murmurShowOauthLoginDialog", PluginResultKind::kNone},
        {"_murmurLogout", PluginResultKind::kNone},
        {"_murmurPostStatusUpdateWithImage", PluginResultKind::kNone},
        {"_murmurPerformRequest", PluginResultKind::kNone},
        {"_murmurIsMurmurSheetSupported", PluginResultKind::kBool},
        {"_murmurCanUserMurmur", PluginResultKind::kBool},
        {"_murmurShowMurmurComposer", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void _murmurInit(const char* consumerKey, const char* consumerSecret)
{
    // The key is logged as given, the secret as a mask.
    MurmurStandIn().Call("_murmurInit", {PluginText(consumerKey), PluginSecret(consumerSecret)});
}

int _murmurIsLoggedIn()
{
    // No login state is kept: without a scripted result this is 0, and neither the login dialog
    // nor a logout changes it.
    return MurmurStandIn().Call("_murmurIsLoggedIn", {}).Bool();
}

char* _murmurLoggedInUsername()
{
    // Null when no name is scripted; otherwise a malloc'd copy that the caller has to free.
    return MurmurStandIn().Call("_murmurLoggedInUsername", {}).Text();
}

void _murmurShowOauthLoginDialog()
{
    MurmurStandIn().Call("_murmurShowOauthLoginDialog", {});
}

void _murmurLogout()
{
    MurmurStandIn().Call("_murmurLogout", {});
}

void _murmurPostStatusUpdateWithImage(const char* status, const char* imagePath)
{
    MurmurStandIn().Call("_murmurPostStatusUpdateWithImage", {PluginText(status), PluginText(imagePath)});
}

void _murmurPerformRequest(const char* method, const char* path, const char* parameters)
{
    MurmurStandIn().Call("_murmurPerformRequest", {PluginText(method), PluginText(path), PluginText(parameters)});
}

int _murmurIsMurmurSheetSupported()
{
    return MurmurStandIn().Call("_murmurIsMurmurSheetSupported", {}).Bool();
}

int _murmurCanUserMurmur()
{
    return MurmurStandIn().Call("_murmurCanUserMurmur", {}).Bool();
}

void _murmurShowMurmurComposer(const char* message, const char* imagePath, const char* link)
{
    MurmurStandIn().Call("_murmurShowMurmurComposer", {PluginText(message), PluginText(imagePath), PluginText(link)});
}
}
