#include "Runtime/Misc/WWWCached.h"

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AsyncCachedKorvaWebStream.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const char kDataRefused[] = "WWWCached data can only be accessed using the assetBundle property!";
constexpr double kWaitStep = 0.05;
}

WWWCached::WWWCached(const char* url, int version, uint32_t expectedCrc)
    : WWW(false, version, expectedCrc), m_URL(url != nullptr ? url : "")
{
    m_ThreadPriority = 2;
    if (GetCachingManager().GetEnabled())
        m_CachedLoad = QueueCachedLoad(m_URL, version, expectedCrc);
    else
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    ReleaseCachedLoad();
    ReleaseDownload();
}

void WWWCached::ReleaseDownload()
{
    if (m_Download != nullptr)
        m_Download->Release();
    m_Download = nullptr;
}

void WWWCached::ReleaseCachedLoad()
{
    if (m_CachedLoad != nullptr)
        m_CachedLoad->Release();
    m_CachedLoad = nullptr;
}

bool WWWCached::CachedLoadProducedBundle() const
{
    return m_CachedLoad != nullptr && m_CachedLoad->IsDone() && m_CachedLoad->GetBundleInstanceID() != 0;
}

void WWWCached::StartDownload(bool cache)
{
    ReleaseDownload();
    ConsolePrintf("starting www download: %s\n", m_URL.c_str());
    m_Download = WWW::Create(m_URL.c_str(), nullptr, -1, HeaderMap(), cache, m_CacheVersion, m_ExpectedCrc);
    m_Download->SetThreadPriority(m_ThreadPriority);
}

const uint8_t* WWWCached::GetData()
{
    ErrorString(kDataRefused);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData()
{
    ErrorString(kDataRefused);
    return nullptr;
}

int WWWCached::GetSize()
{
    ErrorString(kDataRefused);
    return 0;
}

int WWWCached::GetPartialSize()
{
    ErrorString(kDataRefused);
    return 0;
}

double WWWCached::GetETA()
{
    if (m_Reloaded || CachedLoadProducedBundle())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

float WWWCached::GetProgress()
{
    if (m_Reloaded || CachedLoadProducedBundle())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

const char* WWWCached::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsDone()
{
    if (!m_Error.empty())
    {
        ErrorString(FormatString("You are trying to load data from a www stream which had the following error when "
                                 "downloading.\n%s",
                                 m_Error.c_str()));
        return false;
    }
    return m_Download != nullptr ? m_Download->IsDone() : true;
}

void WWWCached::SetThreadPriority(int priority)
{
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

bool WWWCached::IsDownloadDone()
{
    if (m_Finished)
        return true;
    if (m_Download == nullptr)
    {
        if (m_CachedLoad == nullptr || !m_CachedLoad->IsDone())
            return false;
        if (m_CachedLoad->GetBundleInstanceID() != 0)
        {
            Object* object = Object::IDToPointer(m_CachedLoad->GetBundleInstanceID());
            if (object == nullptr || object->GetClassID() != AssetBundle::kClassID)
                return true;
            if (!CheckAssetBundleCompatibility(*static_cast<AssetBundle*>(object), m_URL, m_Error))
            {
                m_Finished = true;
                return false;
            }
            return true;
        }
        if (m_CachedLoad->IsAlreadyLoaded())
        {
            m_Error = m_CachedLoad->GetError();
            m_Finished = true;
        }
        else if (m_Reloaded)
            StartDownload(false);
        else
            StartDownload(GetCachingManager().GetCurrentCache().IsReady());
        ReleaseCachedLoad();
        return false;
    }
    if (!m_Download->IsFinished())
        return false;
    const bool cached = m_Download->IsCached();
    const char* error = m_Download->GetError();
    const bool failed = error != nullptr && error[0] != '\0';
    KorvaWebStream* stream = m_Download->GetWebStream();
    if (cached && !failed && (stream == nullptr || !stream->HasFailed()))
    {
        m_Reloaded = true;
        ConsolePrintf("loading from cache: %s\n", m_URL.c_str());
        ReleaseDownload();
        m_CachedLoad = QueueCachedLoad(m_URL, m_CacheVersion, m_ExpectedCrc);
        if (m_CachedLoad == nullptr)
            StartDownload(false);
        return false;
    }
    if (cached && stream != nullptr && stream->HasFailed() && !failed)
    {
        // Writing the cache failed: the data is fetched again, into memory.
        StartDownload(false);
        return false;
    }
    if (!cached && !failed)
        return true;
    m_Error = failed ? error : (stream != nullptr ? stream->GetError() : std::string("The download failed."));
    // A bundle the stream refused (CRC, length, decompression) is logged as its bundle's opening logs it.
    if (stream != nullptr && stream->HasFailed())
        ErrorString(m_Error);
    m_Finished = true;
    ReleaseDownload();
    return false;
}

void WWWCached::BlockUntilDone()
{
    while (!IsFinished())
    {
        if (m_Download != nullptr)
            m_Download->BlockUntilDone();
        if (m_CachedLoad != nullptr)
            GetPreloadManager().Update();
        Thread::Sleep(kWaitStep);
    }
}

AssetBundle* WWWCached::GetAssetBundle()
{
    BlockUntilDone();
    if (m_Download != nullptr && !m_Download->IsCached())
        return GetAssetBundleFromWWW(m_Download);
    if (m_CachedLoad != nullptr)
    {
        m_HandedOut = true;
        Object* object = Object::IDToPointer(m_CachedLoad->GetBundleInstanceID());
        return object != nullptr && object->GetClassID() == AssetBundle::kClassID ? static_cast<AssetBundle*>(object)
                                                                                   : nullptr;
    }
    return nullptr;
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_CachedLoad != nullptr && !m_HandedOut)
    {
        while (!m_CachedLoad->IsDone())
        {
            GetPreloadManager().Update();
            Thread::Sleep(kWaitStep);
        }
        Object* object = Object::IDToPointer(m_CachedLoad->GetBundleInstanceID());
        if (object != nullptr && object->GetClassID() == AssetBundle::kClassID)
            UnloadAssetBundleFile(static_cast<AssetBundle*>(object), true);
    }
    m_Finished = true;
}
