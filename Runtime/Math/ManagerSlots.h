#pragma once
// Process-wide slots through which core code reaches optional modules without depending on
// them. Each module sets its slot when it creates its manager and clears it when it destroys it.
// The slots are not locked: they change only at start-up and shutdown, on the main thread.

class INavMeshManager;
class ITerrainManager;
class ScreenManager;

// Null while the navigation module is absent.
INavMeshManager* GetNavMeshManagerSlot();
void SetNavMeshManagerSlot(INavMeshManager* manager);

// Null while the terrain module is absent.
ITerrainManager* GetTerrainManagerSlot();
void SetTerrainManagerSlot(ITerrainManager* manager);

// Start-up hook called right after the engine creates the screen manager; nothing uses it here.
void OnScreenManagerCreated(ScreenManager* screenManager);
