/*
 * Ties the class IDs of the network manager, the master-server client and the network view to
 * their registration callbacks; the view also passes an initialize callback.
 */
#include "Runtime/Network/NetworkClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

void RegisterNetworkClasses()
{
    RegisterClassCallbacks(NetworkManager::kClassID, &NetworkManager::RegisterClass);
    RegisterClassCallbacks(MasterServerInterface::kClassID, &MasterServerInterface::RegisterClass);
    RegisterClassCallbacks(NetworkView::kClassID, &NetworkView::RegisterClass, &NetworkView::InitializeClass);
}
