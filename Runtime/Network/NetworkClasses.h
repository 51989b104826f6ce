#pragma once

// Claims the network view and network manager class IDs before the class table is built.
void RegisterNetworkClasses();
