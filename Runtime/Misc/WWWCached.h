#pragma once
// A request for an asset bundle from the bundle cache or, failing that, by download: a miss
// downloads the bundle into the cache and loads it from there; when caching is not possible the
// downloaded data is used directly. Only the bundle can be read, never the raw data.
#include <string>

#include "PlatformDependent/CommonWebPlugin/WWW.h"

class AssetBundle;
class AsyncCachedKorvaWebStream;

class WWWCached : public WWW
{
public:
    WWWCached(const char* url, int version, uint32_t expectedCrc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    int GetSize() override;
    int GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override;
    const char* GetUrl() override { return m_URL.c_str(); }
    bool IsDone() override;
    void BlockUntilDone() override;
    int GetKind() override { return kKindCached; }
    KorvaWebStream* GetWebStream() override { return nullptr; }
    void SetThreadPriority(int priority) override;
    // The state machine; true once the bundle can be handed out or the request has ended.
    bool IsDownloadDone() override;

    // After the request is done: the bundle of the download that was not cached, else the one
    // loaded from the cache; null when there is none.
    AssetBundle* GetAssetBundle();

protected:
    ~WWWCached() override;

private:
    void StartDownload(bool cache);
    void ReleaseDownload();
    void ReleaseCachedLoad();
    bool CachedLoadProducedBundle() const;

    std::string m_URL;
    bool m_Reloaded = false;   // downloaded into the cache, now loaded from there
    bool m_Finished = false;   // ended with an error or a refusal
    WWW* m_Download = nullptr;
    std::string m_Error;
    AsyncCachedKorvaWebStream* m_CachedLoad = nullptr;
    bool m_HandedOut = false;  // the cached load's bundle went to a script
};
