/*
 * Decodes a bundle held in memory and hands it out as an AssetBundle object. Whether m_Stream
 * exists decides the path: with a bad header there is none, and the request is already done when
 * the constructor returns. Otherwise Perform only waits, and IntegrateMainThread checks the result
 * and opens the bundle. The bundle is kept as an instance ID, with 0 meaning none.
 */
#include "Runtime/Misc/AssetBundleCreateRequest.h"

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/Log.h"

AssetBundleCreateRequest::AssetBundleCreateRequest(const uint8_t* bytes, size_t count)
{
    WebStreamHeader header;
    const WebStreamHeaderResult result = ParseWebStreamHeader(header, bytes, bytes + count);
    if (result != kWebStreamHeaderParsed)
    {
        ErrorString(result == kWebStreamHeaderNeedsMoreBytes ? "Asset bundle is incomplete" : "Error parsing asset bundle");
        SetProgress(1.0f);
        SetDone();
        return;
    }
    m_Stream = new KorvaWebStream(std::string(), 0, 0);
    m_Stream->SetThreadPriority(static_cast<Thread::ThreadPriority>(GetPreloadManager().GetThreadPriority()));
    // The destructor gives this reference back.
    m_Stream->Retain();
    m_Stream->FeedDownloadedData(bytes, count, true);
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    if (m_Stream != nullptr)
        m_Stream->Release();
}

AssetBundleCreateRequest* AssetBundleCreateRequest::CreateFromMemory(const uint8_t* bytes, size_t count)
{
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest(bytes, count);
    // A request without a stream is still returned, so the caller gets a finished request instead
    // of null.
    if (request->Queued())
        GetPreloadManager().AddToQueue(request);
    return request;
}

void AssetBundleCreateRequest::Perform()
{
    if (m_Stream != nullptr)
        m_Stream->WaitForCompletion();
}

float AssetBundleCreateRequest::GetProgress()
{
    if (m_Stream == nullptr)
        return 1.0f;
    if (IsDone())
        return 1.0f;
    return m_Stream->GetProgress();
}

void AssetBundleCreateRequest::IntegrateMainThread()
{
    if (m_Stream != nullptr)
    {
        m_Stream->UpdateMainThread();
        if (m_Stream->HasFailed())
            ErrorString(m_Stream->GetError());
        else if (AssetBundle* bundle = LoadAssetBundleFromWebStream(m_Stream, "<unknown>", m_SkipChecks))
            m_BundleInstanceID = bundle->GetInstanceID();
    }
    // Done comes last: its release store makes m_BundleInstanceID visible to whoever sees IsDone
    // return true.
    SetProgress(1.0f);
    SetDone();
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle()
{
    if (!IsDone() || m_BundleInstanceID == 0)
        return nullptr;
    // Looking the ID up on each call avoids keeping a pointer to a bundle that may since have been
    // destroyed.
    Object* object = InstanceIDToObject(m_BundleInstanceID);
    return object != nullptr && object->GetClassID() == AssetBundle::kClassID ? static_cast<AssetBundle*>(object) : nullptr;
}
