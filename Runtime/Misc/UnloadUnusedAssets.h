#pragma once
// The collection of unused assets: every loaded object that nothing in use refers to is deleted.
// The roots are the scene's components, asset bundles, objects marked don't-save, the global
// managers and, through a walk of the managed heap, what scripts hold in static fields, in their
// behaviours' fields and in running coroutines. Scene game objects and transforms are never
// deleted here.
#include <vector>

#include "Runtime/Misc/AsyncOperation.h"

// Main thread, while no managed code runs. Prints the count and the phases' times; answers the
// number of objects deleted.
int CollectUnusedAssets(bool includeManagedHeap);

// Deletes the mapped objects of the IDs under one lock of the object registry (IDs that map to
// nothing are skipped).
void DeleteObjectsByInstanceID(const std::vector<int>& instanceIDs);

// Resources.UnloadUnusedAssets: the collection, on the main thread when the loading thread
// reaches it.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
};

// Creates and queues one; the caller owns the returned reference.
UnloadUnusedAssetsOperation* QueueUnloadUnusedAssetsOperation();
