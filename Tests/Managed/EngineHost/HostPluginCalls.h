#pragma once
// Internal calls of the managed test host that read the real plugin bridges it links:
// - KorvaEngine.Tests.ServiceHost::BannerCode: the ad plugin's banner view, 0 none made, 1 hidden,
//   2 shown.
void RegisterTestHostPluginCalls();
