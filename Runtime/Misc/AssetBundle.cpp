/*
 * Opens asset bundles from a downloaded web stream or from an uncompressed file on disk, and hands
 * out the assets in them. Both loaders register the contained files with the PersistentManager
 * under its lock, then call CreateAssetBundleObject, which finds or makes the bundle object and
 * checks its compatibility. Lookups go through m_Container, where each entry points at an asset
 * and a slice of m_PreloadTable to load with it. UnloadAssetBundleFile undoes a load and has to
 * learn the file names from the stream, cache record or directory before it destroys the bundle.
 */
#include "Runtime/Misc/AssetBundle.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <set>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(AssetBundle, false)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

namespace
{
const char kInvalidBundle[] = "The korva3d file is not a valid asset bundle.";

// With a start position of 0, rfind can match only at index 0, so this is a prefix test that
// doesn't scan the rest of the text.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Looks the instance ID up among existing objects instead of converting the PPtr to a pointer, so
// asking does not itself request the object. ID 0 is a null reference and counts as not loaded.
bool IsLoaded(const PPtr<Object>& object)
{
    return object.GetInstanceID() != 0 && Object::IDToPointer(object.GetInstanceID()) != nullptr;
}
}

// preloadIndex and preloadSize select a slice of the bundle's m_PreloadTable. They are stored as
// read, so code that walks the slice has to go through ClipPreloadRange.
template <class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

// The three names identify a script in CheckAssetBundleCompatibility; the hash is then compared
// with the properties hash of the script found there.
template <class TransferFunction>
void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(className, "className");
    transfer.Transfer(nameSpace, "nameSpace");
    transfer.Transfer(assemblyName, "assemblyName");
    transfer.Transfer(hash, "hash");
}

AssetBundle::AssetBundle(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// Clearing through the setters gives back the stream reference and removes the in-use mark from
// the cache folder.
AssetBundle::~AssetBundle()
{
    SetWebStream(nullptr);
    SetCacheRecord(nullptr);
}

// Takes ownership of the record and keeps its cache folder marked in use for as long as the bundle
// holds it. The old folder is unmarked before the new one is marked, so replacing a record with
// another for the same folder leaves it marked.
void AssetBundle::SetCacheRecord(std::unique_ptr<CachedBundleRecord> record)
{
    if (m_CacheRecord)
    {
        // Unmarking tolerates an absent caching manager, because this also runs from the
        // destructor.
        if (CachingManager* caching = GetCachingManagerIfExists())
            caching->GetCurrentCache().UnmarkInUse(m_CacheRecord->entryFolder);
    }
    m_CacheRecord = std::move(record);
    if (m_CacheRecord)
        GetCachingManager().GetCurrentCache().MarkInUse(m_CacheRecord->entryFolder);
}

// A m_RuntimeCompatibility that stays 0 after reading makes CheckAssetBundleCompatibility refuse
// the bundle.
template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Data written before the field existed reads as incompatible.
    if constexpr (TransferFunction::IsReading())
        m_RuntimeCompatibility = 0;
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}

// Holds one reference on the stream. The new stream is retained before the old one is released, so
// setting the same stream again cannot drop its last reference on the way.
void AssetBundle::SetWebStream(KorvaWebStream* stream)
{
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

// The query is lowercased and compared with the keys as stored, so "Hero" finds the key "hero".
// One name can have several entries, hence a range; an empty range means the name is unknown.
AssetBundle::Range AssetBundle::FindEntries(const std::string& name) { return m_Container.equal_range(ToLower(name)); }

bool AssetBundle::Contains(const std::string& name)
{
    const Range range = FindEntries(name);
    return range.first != range.second;
}

// Returns a half-open range that is valid for the table. With 10 table entries, index 8 and size 5
// give {8, 10}; index -3 and size 4 give {0, 4}; index 12 gives the empty {10, 10}.
std::pair<int, int> AssetBundle::ClipPreloadRange(const AssetInfo& info) const
{
    // The range comes from a downloaded file: clip it to the table.
    const int tableSize = static_cast<int>(m_PreloadTable.size());
    const int begin = std::min(std::max(info.preloadIndex, 0), tableSize);
    // The sum is made in 64 bits because begin plus a size near the int maximum would overflow
    // before min could cut it down.
    const int end = static_cast<int>(std::min<long long>(static_cast<long long>(begin) + std::max(info.preloadSize, 0), tableSize));
    return {begin, end};
}

// The cast result is dropped on purpose: resolving each PPtr to a pointer is what brings the
// object into memory.
void AssetBundle::PreloadRange(const AssetInfo& info)
{
    const auto [begin, end] = ClipPreloadRange(info);
    for (int i = begin; i < end; ++i)
        static_cast<Object*>(m_PreloadTable[i]);
}

// An empty name means the main asset, and an unknown name does nothing. When several entries share
// the name, only the first is considered. An asset that is already in memory skips the whole
// range.
void AssetBundle::PreloadAsset(const std::string& name)
{
    const AssetInfo* info = &m_MainAsset;
    if (!name.empty())
    {
        const Range range = FindEntries(name);
        if (range.first == range.second)
            return;
        info = &range.first->second;
    }
    if (!IsLoaded(info->asset))
        PreloadRange(*info);
}

// Gives the entry's asset if its class is classID or derives from it, else null. The class is
// tested before the preload, so a rejected entry does not pull in its dependencies.
Object* AssetBundle::TakeAsset(AssetInfo& info, int classID)
{
    Object* asset = info.asset;
    if (asset == nullptr || !Object::IsDerivedFromClassID(asset->GetClassID(), classID))
        return nullptr;
    PreloadRange(info);
    // The reference is resolved again after the preload instead of reusing the pointer taken
    // before it.
    return static_cast<Object*>(info.asset);
}

// Covers requests for a component class when the entry holds a GameObject: the result is the
// component on that object, not the object. The preload range is loaded only once a matching
// component is found.
Object* AssetBundle::TakeComponent(AssetInfo& info, int classID)
{
    Object* asset = info.asset;
    if (asset == nullptr || asset->GetClassID() != GameObject::GetClassIDStatic())
        return nullptr;
    Component* component = static_cast<GameObject*>(asset)->QueryComponentByClassID(classID);
    if (component != nullptr)
        PreloadRange(info);
    return component;
}

// Entries that share a name are told apart by class. They are tried in container order, each first
// as the asset itself and then through its components, and the first match wins. Null means the
// name is unknown or nothing under it fits the class.
Object* AssetBundle::LoadAsset(const std::string& name, int classID)
{
    Range range = FindEntries(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (Object* taken = TakeAsset(it->second, classID))
            return taken;
        if (Object* taken = TakeComponent(it->second, classID))
            return taken;
    }
    return nullptr;
}

// Unlike LoadAsset, this goes on after a match and tries both ways on each entry. No match gives
// an empty vector.
std::vector<Object*> AssetBundle::LoadAllAssets(int classID)
{
    std::vector<Object*> assets;
    for (auto& entry : m_Container)
    {
        if (Object* taken = TakeAsset(entry.second, classID))
            assets.push_back(taken);
        if (Object* taken = TakeComponent(entry.second, classID))
            assets.push_back(taken);
    }
    return assets;
}

Object* AssetBundle::GetMainAsset()
{
    if (!IsLoaded(m_MainAsset.asset))
        PreloadRange(m_MainAsset);
    return m_MainAsset.asset;
}

// Runs three tests in order: script hashes, engine class hashes, then the runtime field. The first
// that fails fills error and returns false; error is left alone on success. The script and class
// loops run to their end, so each mismatch gets its own warning before the single error.
bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& bundleName, std::string& error)
{
    bool scriptsMatch = true;
    for (const AssetBundleScriptInfo& info : bundle.m_ScriptCompatibility)
    {
        MonoScript* script = FindScript(info.className, info.nameSpace, info.assemblyName);
        // A script that isn't found here has no hash to compare with, so it does not block the
        // bundle.
        if (script == nullptr)
            continue;
        if (script->GetPropertiesHash() != info.hash)
        {
            WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                                       "match. Supported: %08x, loading: %08x\n",
                                       script->GetScriptFullClassName().c_str(), script->GetPropertiesHash(), info.hash));
            scriptsMatch = false;
        }
    }
    if (!scriptsMatch)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                             bundleName.c_str());
        return false;
    }
    bool classesMatch = true;
    for (const auto& [classID, hash] : bundle.m_ClassCompatibility)
    {
        const UInt32 supported = GetBuildSettings().GetRuntimeClassHash(classID);
        // A supported hash of 0 is treated as nothing to compare with, so such a class passes
        // whatever hash the bundle carries.
        if (supported != 0 && supported != hash)
        {
            WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                       "match. Supported: %08x, loading: %08x\n",
                                       Object::ClassIDToString(classID).c_str(), supported, hash));
            classesMatch = false;
        }
    }
    if (!classesMatch)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                             "incompatible version. Rebuild the AssetBundle to fix this error.",
                             bundleName.c_str());
        return false;
    }
    if (bundle.m_RuntimeCompatibility == 0)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                             "version of the Korva runtime. Rebuild the AssetBundle to fix this error.",
                             bundleName.c_str());
        return false;
    }
    return true;
}

// The files must already be registered with the PersistentManager, since the bundle object is
// looked up in the first of them. A non-null directory is moved from, so the caller must not use
// its contents afterwards. Returns null only when the compatibility checks refuse the bundle,
// which is then unloaded.
AssetBundle* CreateAssetBundleObject(const std::string& bundleName, const std::string& firstFileName,
                                     KorvaWebStream* stream, bool skipChecks,
                                     std::vector<BundleFileDirectoryEntry>* directory)
{
    PersistentManager& persistent = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    // The bundle object is expected under local identifier 1 or 2. The class is read from the file
    // first, so an object of another class isn't instantiated just to be rejected.
    for (SInt32 localIdentifier : {1, 2})
    {
        if (persistent.GetClassIDFromPathAndFileID(firstFileName, localIdentifier) != AssetBundle::GetClassIDStatic())
            continue;
        const int instanceID = persistent.GetInstanceIDFromPathAndFileID(firstFileName, localIdentifier);
        Object* object = InstanceIDToObject(instanceID);
        if (object != nullptr && object->GetClassID() == AssetBundle::GetClassIDStatic())
            bundle = static_cast<AssetBundle*>(object);
        break;
    }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            Object::CreateInstanceOfClass(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->ResetToDefaults();
        bundle->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Made here, not read: such a bundle passes the runtime check only when checks are off.
        bundle->m_RuntimeCompatibility = 0;
    }
    // Directory and stream are attached before the checks because UnloadAssetBundleFile takes the
    // file names from them when a check fails.
    bundle->ClearFileDirectory();
    if (directory != nullptr)
        bundle->SetFileDirectory(std::move(*directory));
    if (stream != nullptr)
    {
        bundle->SetWebStream(stream);
        // Lets a later LoadAssetBundleFromWebStream on this stream find the same bundle.
        stream->SetBundleInstanceID(bundle->GetInstanceID());
    }
    if (!skipChecks)
    {
        std::string error;
        if (!CheckAssetBundleCompatibility(*bundle, bundleName, error))
        {
            ErrorString(error);
            // Passing true also destroys objects already loaded from the files, and closing the
            // files frees their names for another load.
            UnloadAssetBundleFile(bundle, true);
            return nullptr;
        }
    }
    return bundle;
}

// Calling this again for the same stream returns the bundle made the first time while that object
// still exists; if it is gone, the files are loaded anew.
AssetBundle* LoadAssetBundleFromWebStream(KorvaWebStream* stream, const std::string& bundleName, bool skipChecks)
{
    if (stream == nullptr || stream->GetFileStream() == nullptr)
        return nullptr;
    if (stream->GetBundleInstanceID() != 0)
    {
        Object* existing = InstanceIDToObject(stream->GetBundleInstanceID());
        if (existing != nullptr && existing->GetClassID() == AssetBundle::GetClassIDStatic())
            return static_cast<AssetBundle*>(existing);
    }
    const std::vector<FileStreamEntry> files = stream->GetFileStream()->GetEntries();
    if (files.empty())
    {
        ErrorString(kInvalidBundle);
        return nullptr;
    }
    // The name prefixes are what mark the content as a bundle. The size test keeps files[1] from
    // being read when the stream holds a single file.
    const bool named = StartsWith(files[0].name, "BuildPlayer-") ||
                       (files.size() >= 2 && StartsWith(files[1].name, "BuildPlayer-")) ||
                       StartsWith(files[0].name, "CustomAssetBundle") || StartsWith(files[0].name, "CAB");
    if (!named)
    {
        ErrorString(kInvalidBundle);
        return nullptr;
    }
    PersistentManager& persistent = GetPersistentManager();
    // The lock spans both the name check and the loads, so no other thread can register one of
    // these names in between. Each return below has to unlock first.
    persistent.Lock();
    for (const FileStreamEntry& file : files)
    {
        if (persistent.IsStreamLoaded(file.name))
        {
            persistent.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same "
                                     "files are already loaded",
                                     bundleName.c_str()));
            return nullptr;
        }
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        const FileStreamEntry& file = files[i];
        if (file.blocks == nullptr ||
            !persistent.LoadMemoryStream(file.name, const_cast<UInt8**>(file.blocks->blocks.data()), file.begin, file.end))
        {
            // The files opened so far would block these names for good.
            for (size_t opened = 0; opened <= i; ++opened)
                persistent.UnloadStream(files[opened].name);
            persistent.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                     "version or build target.",
                                     bundleName.c_str()));
            return nullptr;
        }
    }
    persistent.Unlock();
    return CreateAssetBundleObject(bundleName, files[0].name, stream, skipChecks);
}

namespace
{
// A cursor over bytes that refuses to read past them.
class BigEndianReader
{
public:
    BigEndianReader(const uint8_t* begin, const uint8_t* end) : m_Cursor(begin), m_End(end) {}
    // Reads the most significant byte first: 00 00 01 2C gives 300. On failure neither the value
    // nor the cursor changes.
    bool ReadU32(uint32_t& value)
    {
        if (m_End - m_Cursor < 4)
            return false;
        value = (uint32_t(m_Cursor[0]) << 24) | (uint32_t(m_Cursor[1]) << 16) | (uint32_t(m_Cursor[2]) << 8) | m_Cursor[3];
        m_Cursor += 4;
        return true;
    }
    // The terminating zero must lie within the remaining bytes. It is consumed but not put in the
    // text.
    bool ReadString(std::string& text)
    {
        const uint8_t* terminator = static_cast<const uint8_t*>(std::memchr(m_Cursor, 0, m_End - m_Cursor));
        if (terminator == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Cursor), terminator - m_Cursor);
        m_Cursor = terminator + 1;
        return true;
    }
    // Compares against the bytes left instead of advancing first, so a huge count cannot move the
    // cursor out of range.
    bool Skip(uint64_t count)
    {
        if (static_cast<uint64_t>(m_End - m_Cursor) < count)
            return false;
        m_Cursor += count;
        return true;
    }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
};

// The directory of a raw bundle file: offsets become offsets in the file, and every file must
// lie inside it.
bool ParseBundleDirectory(const std::vector<uint8_t>& bytes, uint32_t headerSize, uint64_t fileLength,
                          std::vector<BundleFileDirectoryEntry>& directory)
{
    BigEndianReader reader(bytes.data(), bytes.data() + bytes.size());
    uint32_t count = 0;
    if (!reader.ReadU32(count))
        return false;
    // The count is not used to reserve memory. Each entry needs at least 9 bytes (a terminator and
    // two 32-bit numbers), so an exaggerated count fails as soon as the bytes run out.
    for (uint32_t i = 0; i < count; ++i)
    {
        BundleFileDirectoryEntry entry;
        uint32_t offset = 0;
        if (!reader.ReadString(entry.name) || !reader.ReadU32(offset) || !reader.ReadU32(entry.size))
            return false;
        // Stored offsets count from the end of the header. With a header of 60 bytes, offset 100
        // and size 50, the file starts at 160 and the bundle must be at least 210 bytes long. The
        // 64-bit sums cannot wrap, and the start must still fit the 32-bit entry.offset.
        const uint64_t inFile = uint64_t(offset) + headerSize;
        if (inFile + entry.size > fileLength || inFile > UINT32_MAX)
            return false;
        entry.offset = static_cast<uint32_t>(inFile);
        directory.push_back(std::move(entry));
    }
    return true;
}
}

// Reads a fixed prefix, then the whole header, then the directory behind it, checking each size
// against the file length before allocating for it. Null is returned on any failure; some
// malformed headers return it without a message.
AssetBundle* CreateAssetBundleFromFile(const std::string& path)
{
    constexpr size_t kPrefixSize = 43;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    // Closes the file on each way out of the function.
    struct FileCloser
    {
        FILE* file;
        ~FileCloser() { std::fclose(file); }
    } closer{file};
    struct stat status{};
    // A failed fstat gives length 0, which the header size test below then refuses.
    const uint64_t fileLength = fstat(fileno(file), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
    std::vector<uint8_t> prefix(kPrefixSize);
    if (std::fread(prefix.data(), 1, kPrefixSize, file) != kPrefixSize)
    {
        ErrorString("Error while reading asset bundle header!");
        return nullptr;
    }
    BigEndianReader reader(prefix.data(), prefix.data() + prefix.size());
    std::string signature;
    std::string firstVersion;
    std::string secondVersion;
    uint32_t ignored = 0;
    uint32_t headerSize = 0;
    uint32_t levelCount = 0;
    if (!reader.ReadString(signature))
        return nullptr;
    if (signature != "KorvaRaw")
    {
        ErrorString(FormatString("This asset bundle was not created with UncompressedAssetBundle flag, expected id "
                                 "'KorvaRaw', got '%s'",
                                 signature.c_str()));
        return nullptr;
    }
    // The signature and the five numbers take 9 + 20 = 29 of the 43 prefix bytes, so both version
    // strings with their terminators must fit in the other 14. Longer ones make a later read fail.
    if (!reader.ReadU32(ignored) || !reader.ReadString(firstVersion) || !reader.ReadString(secondVersion) ||
        !reader.ReadU32(ignored) || !reader.ReadU32(headerSize) || !reader.ReadU32(ignored) || !reader.ReadU32(levelCount))
        return nullptr;
    // The level table starts right after the prefix; the header is read whole, within the file.
    if (headerSize < kPrefixSize || headerSize > fileLength)
        return nullptr;
    std::vector<uint8_t> header(headerSize);
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(header.data(), 1, headerSize, file) != headerSize)
        return nullptr;
    BigEndianReader table(header.data() + kPrefixSize, header.data() + header.size());
    uint32_t directorySize = 0;
    // Each level takes 8 bytes in the table. The product is made in 64 bits, since a level count
    // of 2^29 would wrap to 0 in 32.
    if (!table.Skip(uint64_t(levelCount) * 8) || !table.ReadU32(ignored) || !table.ReadU32(directorySize))
        return nullptr;
    std::vector<BundleFileDirectoryEntry> directory;
    std::vector<uint8_t> directoryBytes;
    // A directory reaching past the end of the file is not read. The empty buffer then leads to
    // the same error as a failed read or a directory size of 0.
    if (uint64_t(headerSize) + directorySize <= fileLength)
    {
        directoryBytes.resize(directorySize);
        if (std::fseek(file, static_cast<long>(headerSize), SEEK_SET) != 0 ||
            std::fread(directoryBytes.data(), 1, directorySize, file) != directorySize)
            directoryBytes.clear();
    }
    if (directoryBytes.empty() || !ParseBundleDirectory(directoryBytes, headerSize, fileLength, directory) || directory.empty())
    {
        ErrorString("Failed to parsed asset bundle header");
        return nullptr;
    }
    const std::string& first = directory[0].name;
    if (!StartsWith(first, "BuildPlayer-") && !StartsWith(first, "CustomAssetBundle") && !StartsWith(first, "CAB"))
    {
        ErrorString(kInvalidBundle);
        return nullptr;
    }
    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    // All names are tested before the first file is opened, so a clash can return with nothing to
    // undo.
    for (const BundleFileDirectoryEntry& entry : directory)
    {
        if (persistent.IsStreamLoaded(entry.name))
        {
            persistent.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same "
                                     "files are already loaded.",
                                     path.c_str()));
            return nullptr;
        }
    }
    for (size_t i = 0; i < directory.size(); ++i)
    {
        if (!persistent.LoadFileStreamAt(directory[i].name, path, kSerializedFileReadOptionBase, directory[i].offset))
        {
            for (size_t opened = 0; opened < i; ++opened)
                persistent.UnloadStream(directory[opened].name);
            persistent.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                     "version or build target.",
                                     path.c_str()));
            return nullptr;
        }
    }
    persistent.Unlock();
    // first refers into directory, which CreateAssetBundleObject moves from, so the name is passed
    // as a copy.
    const std::string firstName = first;
    return CreateAssetBundleObject(path, firstName, nullptr, false, &directory);
}

// Queues the preload range of the named asset, or of the main asset for an empty name. An unknown
// name, an asset already in memory or an empty range gives an operation that is already complete,
// so the caller always gets one to wait on.
PreloadLevelOperation* LoadAssetBundleAssetAsync(AssetBundle& bundle, const std::string& name)
{
    const AssetInfo* info = &bundle.m_MainAsset;
    if (!name.empty())
    {
        const AssetBundle::Range range = bundle.FindEntries(name);
        if (range.first == range.second)
            return CreateCompletedPreloadOperation();
        info = &range.first->second;
    }
    if (IsLoaded(info->asset) || info->preloadSize <= 0)
        return CreateCompletedPreloadOperation();
    PreloadLevelOperation* operation = new PreloadLevelOperation("", "", -1, PreloadLevelOperation::kLoadAssetBundle, false);
    const auto [begin, end] = bundle.ClipPreloadRange(*info);
    // Only instance IDs are collected here. Converting the PPtrs to pointers, as PreloadRange
    // does, would load the objects on the calling thread.
    for (int i = begin; i < end; ++i)
        operation->GetPreloadAssets().push_back(bundle.m_PreloadTable[i].GetInstanceID());
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

// Returns null while the request is still running instead of waiting for it. Cached requests keep
// their own bundle; others go through their web stream, where repeated calls give the same bundle.
AssetBundle* GetAssetBundleFromWWW(WWW* request)
{
    if (request == nullptr || !request->IsDone())
        return nullptr;
    if (request->GetKind() == WWW::kKindCached)
        return static_cast<WWWCached*>(request)->GetAssetBundle();
    request->BlockUntilDone();
    KorvaWebStream* stream = request->GetWebStream();
    if (stream == nullptr)
    {
        // Empty, or no Korva web file: the request's error says so from now on.
        if (request->GetError() == nullptr)
        {
            request->SetBundleError("The downloaded data is not an asset bundle (no Korva web file header).");
            ErrorString(std::string(request->GetUrl()) + ": " + request->GetError());
        }
        return nullptr;
    }
    if (stream->HasFailed())
    {
        ErrorString(stream->GetError());
        return nullptr;
    }
    return LoadAssetBundleFromWebStream(stream, request->GetUrl(), false);
}

// With unloadAllObjects the objects loaded from the files are destroyed; without it they stay
// alive but are detached from the files. Preloading is locked for the whole call, so both returns
// after the lock must unlock it.
void UnloadAssetBundleFile(AssetBundle* bundle, bool unloadAllObjects)
{
    if (bundle == nullptr)
        return;
    PreloadManager& preload = GetPreloadManager();
    preload.LockPreloading();
    std::vector<std::string> fileNames;
    KorvaWebStream* stream = bundle->GetWebStream();
    if (stream != nullptr && stream->GetFileStream() != nullptr)
    {
        const int kind = stream->GetFileStream()->GetKind();
        if (kind == FileStream::kCompressedMemory || kind == FileStream::kUncompressedMemory)
        {
            for (const FileStreamEntry& entry : stream->GetFileStream()->GetEntries())
                fileNames.push_back(entry.name);
        }
    }
    // The cache record and then the directory are asked only if the earlier source gave no names.
    // The names are copied into a local list because they are needed after the bundle is gone.
    if (fileNames.empty() && bundle->GetCacheRecord() != nullptr)
        fileNames = bundle->GetCacheRecord()->fileNames;
    if (fileNames.empty())
    {
        for (const BundleFileDirectoryEntry& entry : bundle->GetFileDirectory())
            fileNames.push_back(entry.name);
    }
    if (fileNames.empty())
    {
        ErrorString("Resource file has already been unloaded.");
        preload.UnlockPreloading();
        return;
    }
    PersistentManager& persistent = GetPersistentManager();
    const int bundleID = bundle->GetInstanceID();
    for (const std::string& name : fileNames)
    {
        std::set<int> loaded;
        persistent.CollectLoadedObjectsOfPath(name, loaded);
        for (int instanceID : loaded)
        {
            // The bundle is itself an object of these files. It is skipped here because it has to
            // be destroyed in either mode, after the others.
            if (instanceID == bundleID)
                continue;
            if (unloadAllObjects)
                DestroyObjectByInstanceID(instanceID);
            else
                persistent.MakeObjectUnpersistent(instanceID, 0);
        }
    }
    // The stream (and the memory the files are read from) goes with the bundle, after the files.
    if (stream != nullptr)
        stream->Retain();
    // The destructor drops the bundle's own stream reference and its cache record. From here on
    // only the local copies may be used, not bundle.
    DestroyObjectByInstanceID(bundleID);
    for (const std::string& name : fileNames)
        persistent.UnloadStream(name);
    if (stream != nullptr)
        stream->Release();
    preload.UnlockPreloading();
}
