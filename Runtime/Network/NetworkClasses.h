#pragma once

// Claims the network view, network manager and master-server client class IDs before the class table is built.
void RegisterNetworkClasses();
