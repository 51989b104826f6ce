#pragma once
// Opens a bundle from bytes in memory: the bytes go to a web stream at once, the loading thread
// waits for it to decode, and the main thread opens the bundle from it.
#include <cstddef>
#include <cstdint>

#include "Runtime/Misc/AsyncOperation.h"

class AssetBundle;
class KorvaWebStream;

class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    // A bad header reports its error and leaves the request done with no bundle; otherwise the
    // caller queues it (Queued tells).
    AssetBundleCreateRequest(const uint8_t* bytes, size_t count);
    bool Queued() const { return m_Stream != nullptr; }

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    float GetProgress() override;
    // Null before the request is done and when opening failed.
    AssetBundle* GetAssetBundle();
    void DisableCompatibilityChecks() { m_SkipChecks = true; }

    // The request made and queued on the preload manager.
    static AssetBundleCreateRequest* CreateFromMemory(const uint8_t* bytes, size_t count);

protected:
    ~AssetBundleCreateRequest() override;

private:
    KorvaWebStream* m_Stream = nullptr;
    int m_BundleInstanceID = 0;
    bool m_SkipChecks = false;
};
