#pragma once
// Micro-blogging: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "murmurPlugin", receiver "MurmurManager".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& MurmurStandIn();

extern "C" {
void _murmurInit(const char* consumerKey, const char* consumerSecret);
int _murmurIsLoggedIn();
char* _murmurLoggedInUsername();
void _murmurShowOauthLoginDialog();
void _murmurLogout();
void _murmurPostStatusUpdateWithImage(const char* status, const char* imagePath);
void _murmurPerformRequest(const char* method, const char* path, const char* parameters);
int _murmurIsMurmurSheetSupported();
int _murmurCanUserMurmur();
void _murmurShowMurmurComposer(const char* message, const char* imagePath, const char* link);
}
