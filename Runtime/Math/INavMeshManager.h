#pragma once
// What the core needs of the optional navigation module: its per-frame update.

class INavMeshManager
{
public:
    // Run once per frame by the player loop, before the behaviours' Update.
    virtual void Update() = 0;
    virtual ~INavMeshManager() {}
};
