/*
 * Opens a cached bundle in two steps that share their state through members. Perform checks the
 * entry and registers its files, and fills m_EntryFolder, m_FileNames and m_FilesRegistered only
 * when every file was accepted. IntegrateMainThread reads them to find or make the bundle object.
 * A failure in Perform leaves its reason in m_Error and sets the progress to 1, but the operation
 * counts as done only after the main-thread step, which therefore has to run after failures too.
 */
#include "Runtime/Misc/AsyncCachedKorvaWebStream.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

AsyncCachedKorvaWebStream::AsyncCachedKorvaWebStream(const std::string& url, int version, uint32_t expectedCrc)
    : m_URL(url), m_Version(version), m_ExpectedCrc(expectedCrc)
{
}

void AsyncCachedKorvaWebStream::Perform()
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    const std::string folder = cache.GetEntryPath(GetEntryFolderName(m_URL, m_Version), false);
    if (folder.empty())
    {
        m_Error = "Cannot find cache folder for " + m_URL;
        SetProgress(1.0f);
        return;
    }
    EntryInfo info;
    bool valid = ReadEntryInfo(folder, info, true) && EntryServesURL(info, m_URL);
    // The names become paths in the entry's folder: they must stay inside it.
    for (const std::string& name : info.fileNames)
        valid = valid && IsValidCachedFileName(name);
    // An unreadable info file, an entry that does not serve this URL and a file name that is not
    // allowed all end here with the same error.
    if (!valid)
    {
        m_Error = "Could not read __info file.";
        SetProgress(1.0f);
        return;
    }
    // One time value goes to both the info file and the cache, so the two records of the last use
    // agree.
    const int64_t now = GetCacheCurrentTime();
    WriteEntryInfo(folder, info.fileNames, now, info.url);
    cache.TouchEntry(folder, now);
    // An expected CRC of 0 means no check, which also saves reading all the files.
    if (m_ExpectedCrc != 0)
    {
        const uint32_t crc = Crc32OfFiles(folder, info.fileNames);
        if (crc != m_ExpectedCrc)
        {
            // The whole entry goes, so that a later request does not find the mismatching files
            // again.
            DeleteRecursive(folder);
            m_Error = FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load cached AssetBundle",
                                   static_cast<unsigned long>(m_ExpectedCrc), static_cast<unsigned long>(crc));
            SetProgress(1.0f);
            return;
        }
    }
    PersistentManager& persistent = GetPersistentManager();
    // The lock covers the loop and its undoing, so the test for a loaded name and the registration
    // that follows it are not separated by another holder of the lock.
    persistent.Lock();
    for (size_t i = 0; i < info.fileNames.size(); ++i)
    {
        const std::string& name = info.fileNames[i];
        const bool alreadyLoaded = persistent.IsStreamLoaded(name);
        // With files A, B and C and a failure at C, i is 2, so A and B are unregistered. C itself
        // is unregistered only when its own opening failed; when it was already loaded, it belongs
        // to another bundle and must stay.
        if (alreadyLoaded || !persistent.LoadExternalStream(name, JoinPath(folder, name)))
        {
            // A failed opening leaves none of the entry's files registered.
            for (size_t opened = 0; opened < i; ++opened)
                persistent.UnloadStream(info.fileNames[opened]);
            if (!alreadyLoaded)
                persistent.UnloadStream(name);
            persistent.Unlock();
            m_AlreadyLoaded = alreadyLoaded;
            m_Error = alreadyLoaded ? "Cannot load cached AssetBundle. A file of the same name is already loaded from "
                                      "another AssetBundle."
                                    : "Cannot load cached AssetBundle.";
            SetProgress(1.0f);
            return;
        }
    }
    persistent.Unlock();
    m_EntryFolder = folder;
    m_FileNames = info.fileNames;
    m_FilesRegistered = true;
    SetProgress(1.0f);
}

void AsyncCachedKorvaWebStream::IntegrateMainThread()
{
    // m_FileNames[0] is read below, so the list must not be empty; without a first file no bundle
    // is made and the instance ID stays 0.
    if (m_FilesRegistered && !m_FileNames.empty())
    {
        PersistentManager& persistent = GetPersistentManager();
        AssetBundle* bundle = nullptr;
        // The cached request checks compatibility itself, later.
        if (persistent.GetClassIDFromPathAndFileID(m_FileNames[0], 1) == AssetBundle::kClassID)
        {
            Object* object = InstanceIDToObject(persistent.GetInstanceIDFromPathAndFileID(m_FileNames[0], 1));
            if (object != nullptr && object->GetClassID() == AssetBundle::kClassID)
                bundle = static_cast<AssetBundle*>(object);
        }
        // Files without a bundle object at local identifier 1 still get one, made with default
        // values, so the cache record below has an owner.
        if (bundle == nullptr)
        {
            bundle = static_cast<AssetBundle*>(
                Object::CreateInstanceOfClass(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            bundle->ResetToDefaults();
            bundle->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        std::unique_ptr<CachedBundleRecord> record = std::make_unique<CachedBundleRecord>();
        record->version = m_Version;
        record->entryFolder = m_EntryFolder;
        record->fileNames = m_FileNames;
        bundle->SetCacheRecord(std::move(record));
        m_BundleInstanceID = bundle->GetInstanceID();
    }
    SetProgress(1.0f);
    SetDone();
}

AsyncCachedKorvaWebStream* QueueCachedLoad(const std::string& url, int version, uint32_t expectedCrc)
{
    AsyncCachedKorvaWebStream* operation = new AsyncCachedKorvaWebStream(url, version, expectedCrc);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
