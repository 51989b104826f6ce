#pragma once
// Every plugin stand-in, for configuring them together.
#include <vector>

class PluginStandIn;

std::vector<PluginStandIn*> AllPluginStandIns();
