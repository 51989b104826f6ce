#pragma once
// The opening of a bundle from the bundle cache: on the loading thread the entry of (URL,
// version) is read, its use recorded, its CRC checked when one is expected and its files
// registered; on the main thread the bundle object is found or made.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Misc/AsyncOperation.h"

class AsyncCachedKorvaWebStream : public PreloadManagerOperation
{
public:
    AsyncCachedKorvaWebStream(const std::string& url, int version, uint32_t expectedCrc);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    // Empty for none; valid once done.
    const std::string& GetError() const { return m_Error; }
    // A file of the entry was already loaded from another bundle: a download would not help.
    bool IsAlreadyLoaded() const { return m_AlreadyLoaded; }
    // 0 when nothing was loaded.
    int GetBundleInstanceID() const { return m_BundleInstanceID; }

private:
    std::string m_URL;
    int m_Version;
    uint32_t m_ExpectedCrc;
    std::string m_Error;
    std::string m_EntryFolder;
    std::vector<std::string> m_FileNames;
    bool m_FilesRegistered = false;
    int m_BundleInstanceID = 0;
    bool m_AlreadyLoaded = false;
};

// Creates and queues one; the caller owns the returned reference.
AsyncCachedKorvaWebStream* QueueCachedLoad(const std::string& url, int version, uint32_t expectedCrc);
