/*
 * Maps file indices to open serialized files and object instance IDs to places in those files, and
 * reads objects through both. A path name gets an index, GetSerializedFile opens the file behind
 * it at first use, and PostLoadStream fills the tables that translate between the file's own
 * numbering of other files and the global indices. Reading pushes the file's index on
 * m_ActiveNameSpace, because reference conversion takes its tables from the top of that stack.
 * AwakeReadObject then checks and awakes what was read. Where m_NamesMutex or m_IntegrationMutex
 * is taken together with m_Mutex, m_Mutex comes first.
 */
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include <algorithm>
#include <utility>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const size_t kCacheBlockSize = 7168;
const size_t kPoolBubbleSize = 16384;
const int kReservedPersistentInstanceIDs = 10000;
const char* const kResourceImageSuffixes[kResourceImageKindCount] = {"resG", "res", "resS"};

PersistentManager* gPersistentManager = nullptr;

bool IsBuiltinResourcesName(const std::string& pathName)
{
    return CompareIgnoreCase(pathName, "library/korva default resources") == 0 ||
           CompareIgnoreCase(pathName, "library/korva_web_old") == 0;
}

// Names taken from a file's external references are opened relative to the data folder; they
// may not leave it.
bool StaysInsideDataFolder(const std::string& pathName)
{
    if (!pathName.empty() && pathName[0] == '/')
        return false;
    // Only a component that is exactly ".." counts: "a..b" passes, while "a/../b" is refused
    // although it would resolve to a place inside the folder.
    for (const std::string& component : SplitString(pathName.c_str(), pathName.size(), '/'))
    {
        if (component == "..")
            return false;
    }
    return true;
}

// The order of m_PathRemap. Insertion and lookup must both use it, since each finds its place by
// binary search.
bool RemapNameLess(const std::pair<std::string, std::string>& entry, const std::string& name)
{
    return CompareIgnoreCase(entry.first, name) < 0;
}
}

void LoadProgress::ItemProcessed()
{
    // The clamp keeps extra items from pushing the progress past scale. With a total of 4 and a
    // scale of 0.5, the second item reports 2 * 0.5 / 4 = 0.25. A total of 0 reports 1 and avoids
    // the division.
    doneCount = std::min(doneCount + 1.0f, totalCount);
    if (progress != nullptr)
        *progress = totalCount != 0.0f ? doneCount * scale / totalCount : 1.0f;
}

// --- per-file tables ---

bool PersistentManager::FileIndexTable::Find(int key, int& value) const
{
    // The pairs are kept sorted by key, so the first pair not below the key is either the match or
    // proof that there is none. On a miss the caller's value is left as it was.
    auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                  [](const std::pair<int, int>& pair, int k) { return pair.first < k; });
    if (found == m_Pairs.end() || found->first != key)
        return false;
    value = found->second;
    return true;
}

void PersistentManager::FileIndexTable::Set(int key, int value)
{
    auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                  [](const std::pair<int, int>& pair, int k) { return pair.first < k; });
    // An existing key gets the new value, so each key occurs once. A new one goes in at the
    // position found, which keeps the order that Find relies on.
    if (found != m_Pairs.end() && found->first == key)
        found->second = value;
    else
        m_Pairs.insert(found, {key, value});
}

// --- life ---

PersistentManager::PersistentManager(int cachedBlocksPerFile)
    : m_Remapper(NewObjectWithLabel<Remapper>(kMemSerialization))
    , m_CacheCount(cachedBlocksPerFile)
    , m_RecordPool(false, "Remapper pool", sizeof(ThreadLoadedObject), kPoolBubbleSize, kMemPoolAlloc)
{
    // The manager registers itself, both for GetPersistentManager and as the persistence that
    // objects use. Whoever creates one need not keep the pointer.
    gPersistentManager = this;
    SetObjectPersistence(this);
    RegisterDefaultTypeNameConversions();
}

PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        // Files go before the resource images, as GetSerializedFile handed them plain pointers to
        // images that m_LoadedResourceImages owns.
        for (StreamNameSpace& entry : m_Streams)
            DeleteObjectWithLabel(entry.stream, kMemSerialization);
        DeleteObjectWithLabel(m_Remapper, kMemSerialization);
        ClearTransferNameConversions();
        for (auto& [path, image] : m_LoadedResourceImages)
            DeleteObjectWithLabel(image, kMemResource);
    }
    {
        // Taken in a scope of its own, after m_Mutex has been released, so the destructor does not
        // hold both. RemoveRecord must unlink the first record, or this loop would not end.
        Mutex::AutoLock lock(m_IntegrationMutex);
        while (m_FirstRecord != nullptr)
            RemoveRecord(m_FirstRecord);
    }
    // Both registrations are cleared only if they still point here, so that destroying this
    // manager does not unregister another that took its place.
    if (gPersistentManager == this)
        gPersistentManager = nullptr;
    if (GetObjectPersistence() == this)
        SetObjectPersistence(nullptr);
}

// The manager must exist: the pointer is dereferenced without a test. Code that may run before
// creation or after destruction asks IsPersistentManagerCreated first.
PersistentManager& GetPersistentManager()
{
    return *gPersistentManager;
}

bool IsPersistentManagerCreated()
{
    return gPersistentManager != nullptr;
}

void CreatePersistentManager()
{
    // The result can be dropped because the constructor stores the pointer in gPersistentManager,
    // where DestroyPersistentManager finds it. The 2 is the number of cached blocks for each file.
    NewObjectWithLabel<PathNamePersistentManager>(kMemManager, 2);
}

void DestroyPersistentManager()
{
    PersistentManager* manager = gPersistentManager;
    DeleteObjectWithLabel(manager, kMemManager);
}

// The three tables grow together, so that one file index is valid in all of them. It has to be
// called once for each new path index.
void PersistentManager::AppendStreamEntry()
{
    m_Streams.emplace_back();
    m_GlobalToLocalNameSpace.emplace_back();
    m_LocalToGlobalNameSpace.emplace_back();
}

// --- files ---

SerializedFile* PersistentManager::CreateSerializedFile()
{
    return NewObjectWithLabel<SerializedFile>(kMemSerialization);
}

// Closes the file but keeps its entry, so the index stays valid for the path name and for
// identifiers that use it. The translation tables go with the file, because their local numbers
// count that file's external references; PostLoadStream fills them again for the next one.
void PersistentManager::DestroyStream(int index)
{
    DeleteObjectWithLabel(m_Streams[index].stream, kMemSerialization);
    m_GlobalToLocalNameSpace[index].Clear();
    m_LocalToGlobalNameSpace[index].Clear();
}

ResourceImage* PersistentManager::GetResourceImage(const std::string& path, bool streamed)
{
    // A reference to the map's slot: a path not seen before gets a null entry, which the
    // assignment below fills. Later requests share that image, whatever they pass for streamed.
    ResourceImage*& image = m_LoadedResourceImages[path];
    if (image == nullptr)
        image = NewObjectWithLabel<ResourceImage>(kMemResource, path, streamed);
    return image;
}

// Returns the open file or opens it now; null for an index out of range, an unnamed entry, or a
// file that is missing or unreadable. Failure is not remembered, so a file that appears later is
// found by the next call. It takes no lock itself: callers in this file that can race hold
// m_Mutex.
SerializedFile* PersistentManager::GetSerializedFile(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Streams.size())
        return nullptr;
    if (m_Streams[index].stream != nullptr)
        return m_Streams[index].stream;
    const std::string name = PathIDToPathName(index);
    if (name.empty())
        return nullptr;
    const std::string path = RemapToAbsolutePath(name);
    if (!FileExists(path))
        return nullptr;
    const bool builtin = IsBuiltinResourcesName(name);

    SerializedFile* file = CreateSerializedFile();
    if (file == nullptr)
        return nullptr;
    // Kinds without a file beside this one stay null. Images already loaded for the same path are
    // shared.
    ResourceImage* images[kResourceImageKindCount] = {};
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
    {
        const std::string imagePath = AppendPathExtension(path, kResourceImageSuffixes[kind]);
        if (FileExists(imagePath))
            images[kind] = GetResourceImage(imagePath, kind == kStreamingResourceImage);
    }
    if (!file->InitializeRead(path, images, kCacheBlockSize, m_CacheCount, builtin ? kIsBuiltinResourcesFile : 0, 0))
    {
        DeleteObjectWithLabel(file, kMemSerialization);
        // Its objects would be missing without a word: a level would load empty, an asset as
        // null. Said once, as every reference into the file asks again.
        if (!m_Streams[index].unreadableReported)
        {
            m_Streams[index].unreadableReported = true;
            ErrorString(FormatString("The file '%s' could not be read: it is empty, truncated or damaged.", name.c_str()));
        }
        return nullptr;
    }
    // The entry must hold the file before PostLoadStream runs, since that reads it from there.
    m_Streams[index].stream = file;
    PostLoadStream(index);
    return file;
}

void PersistentManager::PostLoadStream(int index)
{
    // Refers to the file object and not to the entry in m_Streams, because InsertPathName below
    // can add entries while the loop runs.
    SerializedFile& file = *m_Streams[index].stream;
    m_Streams[index].highestID = std::max(m_Streams[index].highestID, file.GetHighestID());
    const dynamic_block_vector<FileIdentifier>& externals = file.GetExternalRefs();
    for (size_t i = 0; i < externals.size(); ++i)
    {
        const std::string& pathName = externals[i].pathName;
        if (!StaysInsideDataFolder(pathName))
        {
            ErrorString(FormatString("The file '%s' refers to '%s', which is outside the data folder: its references there are ignored.",
                                     PathIDToPathName(index).c_str(), pathName.c_str()));
            continue;
        }
        const int global = InsertPathName(pathName.c_str(), true);
        // Local numbers start at 1, as 0 means the file itself: externals[0] with global index 7
        // gives 1 to 7 and 7 to 1. A skipped external still uses up its number, so the later ones
        // keep theirs, and references through it find no entry and become 0.
        const int local = static_cast<int>(i) + 1;
        m_GlobalToLocalNameSpace[index].Set(global, local);
        m_LocalToGlobalNameSpace[index].Set(local, global);
    }
    // Set after the externals, so that a file listed among its own external references still
    // translates its own index to 0.
    m_GlobalToLocalNameSpace[index].Set(index, 0);
    m_LocalToGlobalNameSpace[index].Set(0, index);
}

SerializedFile* PersistentManager::GetSerializedFileOfInstanceID(int instanceID, SerializedObjectIdentifier& identifier)
{
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    return GetSerializedFile(identifier.serializedFileIndex);
}

SerializedFile* PersistentManager::GetSerializedFileFromPath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    // The name gets an index even if no such file exists; IsStreamLoaded passes false instead, so
    // asking does not add names.
    return GetSerializedFile(InsertPathName(path.c_str(), true));
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(path.c_str(), false);
    return index != -1 && m_Streams[index].stream != nullptr;
}

void PersistentManager::SetPathRemap(const std::string& name, const std::string& targetPath)
{
    Mutex::AutoLock lock(m_Mutex);
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), name, RemapNameLess);
    const bool exists = found != m_PathRemap.end() && CompareIgnoreCase(found->first, name) == 0;
    if (targetPath.empty())
    {
        if (exists)
            m_PathRemap.erase(found);
    }
    else if (!exists)
        m_PathRemap.insert(found, {name, targetPath});
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& name)
{
    // GetSerializedFile gets here while its caller already holds m_Mutex, so the mutex has to
    // allow repeated locking by one thread.
    Mutex::AutoLock lock(m_Mutex);
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), name, RemapNameLess);
    if (found != m_PathRemap.end() && CompareIgnoreCase(found->first, name) == 0)
        return found->second;
    return PathToAbsolutePath(name);
}

void PersistentManager::AddExplicitlyLoadedName(const std::string& pathName)
{
    // A mutex of its own lets IsExplicitlyLoadedStream answer without waiting for m_Mutex, which
    // is held during whole file reads.
    Mutex::AutoLock lock(m_NamesMutex);
    m_ExplicitlyLoadedNames.insert(pathName);
}

// Takes over the file: it is deleted if opening failed, otherwise the entry owns it. The explicit
// mark keeps UnloadNonDirtyStreams from closing it. The caller holds m_Mutex.
bool PersistentManager::FinishExplicitLoad(int index, const std::string& pathName, SerializedFile* file, bool opened)
{
    if (!opened)
    {
        DeleteObjectWithLabel(file, kMemSerialization);
        return false;
    }
    m_Streams[index].stream = file;
    file->SetExplicitlyLoaded(true);
    PostLoadStream(index);
    AddExplicitlyLoadedName(pathName);
    return true;
}

bool PersistentManager::LoadExternalStream(const std::string& pathName, const std::string& filePath)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(pathName.c_str(), true);
    if (m_Streams[index].stream != nullptr)
        ErrorString("Tryng to load a stream which is already loaded.");
    // Tested before the old file is closed, so a missing path leaves the stream that is already
    // open in place.
    if (!FileExists(filePath))
        return false;
    // The file already open under the name is replaced, not leaked.
    DestroyStream(index);
    SerializedFile* file = CreateSerializedFile();
    if (file == nullptr)
        return false;
    const bool opened = file->InitializeRead(filePath, nullptr, kCacheBlockSize, m_CacheCount, kSerializedFileReadOptionBase, 0);
    return FinishExplicitLoad(index, pathName, file, opened);
}

bool PersistentManager::LoadMemoryStream(const std::string& pathName, UInt8** blocks, UInt32 startOffset, size_t totalLength)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(pathName.c_str(), true);
    DestroyStream(index);
    SerializedFile* file = CreateSerializedFile();
    if (file == nullptr)
        return false;
    // Built-in resources keep their flag when they come from memory, as they do when
    // GetSerializedFile opens them from disk.
    const int options = IsBuiltinResourcesName(pathName) ? kIsBuiltinResourcesFile | kSerializedFileReadOptionBase : kSerializedFileReadOptionBase;
    const bool opened = file->InitializeReadFromMemory(blocks, totalLength, startOffset, options);
    return FinishExplicitLoad(index, pathName, file, opened);
}

bool PersistentManager::LoadFileStreamAt(const std::string& pathName, const std::string& filePath, int options, UInt32 startOffset)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(pathName.c_str(), true);
    // Unlike the two loads above, this one does not replace: a name that is already open makes it
    // fail and keeps its file.
    if (m_Streams[index].stream != nullptr || !FileExists(filePath))
        return false;
    SerializedFile* file = CreateSerializedFile();
    if (file == nullptr)
        return false;
    const bool opened = file->InitializeRead(filePath, nullptr, kCacheBlockSize, m_CacheCount, options, startOffset);
    return FinishExplicitLoad(index, pathName, file, opened);
}

bool PersistentManager::IsExplicitlyLoadedStream(const std::string& pathName)
{
    Mutex::AutoLock lock(m_NamesMutex);
    return m_ExplicitlyLoadedNames.count(pathName) != 0;
}

void PersistentManager::UnloadStream(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(pathName.c_str(), false);
    if (index == -1 || m_Streams[index].stream == nullptr)
        return;
    DestroyStream(index);
    Mutex::AutoLock namesLock(m_NamesMutex);
    m_ExplicitlyLoadedNames.erase(pathName);
}

void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t index = 0; index < m_Streams.size(); ++index)
    {
        const SerializedFile* file = m_Streams[index].stream;
        if (file == nullptr)
            continue;
        // These cannot be opened again just by their name, as they came from memory or from a path
        // or offset given by the caller. The others are reopened by GetSerializedFile at their
        // next use.
        if (file->IsMemoryStream() || file->IsExplicitlyLoaded())
        {
            ++kept;
            continue;
        }
        DestroyStream(static_cast<int>(index));
        ++unloaded;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", unloaded, kept, 0);
}

// --- identifiers ---

int PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, SInt32 localIdentifier)
{
    // The file is not opened, so an instance ID from here does not tell whether the object exists.
    // IsObjectAvailable answers that.
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = InsertPathName(path.c_str(), true);
    identifier.localIdentifierInFile = localIdentifier;
    return m_Remapper->SerializedObjectIdentifierToInstanceID(identifier);
}

int PersistentManager::GetClassIDFromPathAndFileID(const std::string& path, SInt32 localIdentifier)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFile(InsertPathName(path.c_str(), true));
    if (file == nullptr || !file->IsAvailable(localIdentifier))
        return -1;
    return file->GetClassID(localIdentifier);
}

bool PersistentManager::ForgetFileIdentifiers(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(path.c_str(), false);
    if (index == -1)
        return false;
    std::vector<int> instanceIDs;
    // Only the remapper's identifiers are dropped. The path keeps its index and an open file stays
    // open; the list of removed IDs is not needed here.
    m_Remapper->RemoveCompleteSerializedFileIndex(index, instanceIDs);
    return true;
}

void PersistentManager::CollectLoadedObjectsOfPath(const std::string& path, std::set<int>& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(path.c_str(), false);
    if (index != -1)
        m_Remapper->CollectLoadedInstanceIDs(index, instanceIDs);
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    // An object that is not in memory goes on, as its identifier may still be mapped; one in
    // memory that is not persistent has nothing to undo.
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        // Mode 1 also marks the stored object as destroyed, which may open the file. This must
        // precede RemoveInstanceID, after which the ID no longer leads to its place in the file.
        if (mode == 1)
        {
            if (SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex))
                file->MarkObjectDestroyed(identifier.localIdentifierInFile);
        }
        m_Remapper->RemoveInstanceID(instanceID);
    }
    if (object != nullptr)
        object->SetIsPersistent(false);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    // Asked first because an object that a thread is loading or has loaded is known to be
    // available without opening its file.
    if (IsThreadLoadedOrLoading(instanceID))
        return true;
    SerializedObjectIdentifier identifier;
    SerializedFile* file = GetSerializedFileOfInstanceID(instanceID, identifier);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
        return false;
    const ClassInfo* info = Object::ClassIDToClassInfo(file->GetClassID(identifier.localIdentifierInFile));
    return info != nullptr && !info->isAbstract;
}

// Turns a reference as stored in the active file into an instance ID. With file 5 active and 2
// mapped to 9, the stored pair (2, 40) becomes identifier 40 in file 9, and (0, 40) becomes 40 in
// file 5 itself. A null reference or an unknown local file number gives 0.
void PersistentManager::LocalIdentifierToInstanceID(const LocalObjectIdentifier& localIdentifier, int& instanceID)
{
    instanceID = 0;
    if (localIdentifier.localIdentifierInFile == 0)
        return;
    if (m_ActiveNameSpace.empty())
    {
        ErrorString("A reference was converted while no serialized file is being read or written.");
        return;
    }
    const int active = m_ActiveNameSpace.back();
    int global = active;
    if (localIdentifier.localSerializedFileIndex != 0 &&
        !m_LocalToGlobalNameSpace[active].Find(localIdentifier.localSerializedFileIndex, global))
        return;
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = global;
    identifier.localIdentifierInFile = localIdentifier.localIdentifierInFile;
    instanceID = m_Remapper->SerializedObjectIdentifierToInstanceID(identifier);
}

// The reverse conversion. The result starts as a null reference and stays one if the object has no
// place in a file or no file is active.
void PersistentManager::InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& localIdentifier)
{
    localIdentifier = LocalObjectIdentifier();
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return;
    if (m_ActiveNameSpace.empty())
    {
        ErrorString("A reference was converted while no serialized file is being read or written.");
        return;
    }
    const int active = m_ActiveNameSpace.back();
    int local = 0;
    if (!m_GlobalToLocalNameSpace[active].Find(identifier.serializedFileIndex, local))
    {
        SerializedFile* activeFile = m_Streams[active].stream;
        if (activeFile == nullptr)
            return;
        FileIdentifier file;
        file.pathName = PathIDToPathName(identifier.serializedFileIndex);
        // A file not yet referred to joins the end of the external references, so the new count is
        // its local number: with two present, it becomes 3. Both tables record it, so the next
        // reference there reuses the number.
        activeFile->AddExternalReference(file);
        local = static_cast<int>(activeFile->GetExternalRefs().size());
        m_GlobalToLocalNameSpace[active].Set(identifier.serializedFileIndex, local);
        m_LocalToGlobalNameSpace[active].Set(local, identifier.serializedFileIndex);
    }
    localIdentifier.localSerializedFileIndex = local;
    localIdentifier.localIdentifierInFile = identifier.localIdentifierInFile;
}

void PersistentManager::ReserveInstanceIDRange()
{
    Mutex::AutoLock lock(m_Mutex);
    // Raises the highest ID to at least 10000 and does not lower it: 300 becomes 10000, 12000
    // stays. The remapper is set before Object reserves its own range.
    m_Remapper->SetHighestInstanceID(std::max(m_Remapper->GetHighestInstanceID(), kReservedPersistentInstanceIDs));
    Object::ReserveInstanceIDRange();
}

// --- reading on the main thread ---

Object* PersistentManager::ReadObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    // An object already loaded by a thread is taken over instead of being read a second time.
    if (Object* integrated = ActivateThreadLoadedObject(instanceID))
        return integrated;
    SerializedObjectIdentifier identifier;
    SerializedFile* file = GetSerializedFileOfInstanceID(instanceID, identifier);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    // A stack, because a read may lead to another file's read before it ends. The pop comes before
    // the awake, so reads started there push their own file on a clean level.
    m_ActiveNameSpace.push_back(identifier.serializedFileIndex);
    file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, nullptr, nullptr, object);
    m_ActiveNameSpace.pop_back();
    if (object != nullptr)
        AwakeReadObject(*object, kDidLoadFromDisk);
    return object;
}

// Checks an object, awakes what its check read, then awakes the object itself, using an explicit
// stack in place of recursion. If the check of A reads B and C, they are noted in m_ReadsOfChecks;
// the loop then checks and awakes B, then C, and A last. Inside a check, reads are only noted,
// unless the object awakes as soon as it is read.
void PersistentManager::AwakeReadObject(Object& object, int awakeMode)
{
    if (m_CheckingReadObject && !object.AwakesAsSoonAsRead())
    {
        m_ReadsOfChecks.emplace_back(object.GetInstanceID(), awakeMode);
        return;
    }
    // A read awoken at once inside a check leaves that check's later reads deferred.
    const bool insideCheck = std::exchange(m_CheckingReadObject, false);
    // Reads made by an awake come back awoken: this loop runs inside that awake. An object
    // destroyed while it waits is skipped.
    const size_t base = m_ReadsAwaitingAwake.size();
    m_ReadsAwaitingAwake.push_back({object.GetInstanceID(), awakeMode, false, 0, 0});
    while (m_ReadsAwaitingAwake.size() > base)
    {
        const size_t top = m_ReadsAwaitingAwake.size() - 1;
        // A copy, since the check and the pushes below can reallocate the vector; changes to the
        // entry go through its index.
        const ReadAwaitingAwake current = m_ReadsAwaitingAwake[top];
        if (!current.checked)
        {
            m_ReadsAwaitingAwake[top].checked = true;
            // Marks where the reads of this check will begin. A read awoken at once during the
            // check starts above what is noted so far and cuts back only to its own mark.
            m_ReadsAwaitingAwake[top].firstRead = m_ReadsAwaitingAwake[top].nextRead = m_ReadsOfChecks.size();
            if (Object* read = Object::IDToPointer(current.instanceID); read != nullptr && (current.awakeMode & kDidLoadFromDisk))
            {
                m_CheckingReadObject = true;
                read->CheckConsistency();
                m_CheckingReadObject = false;
            }
            continue;
        }
        // The reads of this object's check follow every read of an earlier one's, and those
        // are worked off and dropped before this object is on top again.
        if (current.nextRead < m_ReadsOfChecks.size())
        {
            const auto [instanceID, mode] = m_ReadsOfChecks[current.nextRead];
            ++m_ReadsAwaitingAwake[top].nextRead;
            m_ReadsAwaitingAwake.push_back({instanceID, mode, false, 0, 0});
            continue;
        }
        // Both removals come before AwakeFromLoad, because reads made there run a loop of their
        // own from the present ends of the two vectors.
        m_ReadsAwaitingAwake.pop_back();
        m_ReadsOfChecks.resize(current.firstRead);
        if (Object* read = Object::IDToPointer(current.instanceID))
            read->AwakeFromLoad(current.awakeMode);
    }
    m_CheckingReadObject = insideCheck;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    Mutex::AutoLock lock(m_Mutex);
    const int instanceID = object->GetInstanceID();
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    // A game object read again takes its stored list, which leaves out components entered into
    // it since it was first read (added at run time, or a damaged list's repair). They still name
    // it and their own checks do not run again: each joins the list again before the game
    // object's check, a stored one reported as the damage it is, one added at run time quietly.
    std::vector<ComponentReference> listed;
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject != nullptr)
        listed = gameObject->GetComponentReferences();
    m_ActiveNameSpace.push_back(identifier.serializedFileIndex);
    file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, nullptr, nullptr, object);
    m_ActiveNameSpace.pop_back();
    // If the ID no longer leads to this object after the read, the pointer is not used any
    // further, so neither the component list nor the awake is touched.
    if (Object::IDToPointer(instanceID) != object)
        return true;
    for (const ComponentReference& reference : listed)
    {
        // Looked up again by ID, as the pointer may not have outlived the read. A component that
        // now names another game object is left out.
        Component* component = dynamic_cast<Component*>(Object::IDToPointer(reference.component.GetInstanceID()));
        if (component == nullptr || component->GetGameObjectInstanceID() != instanceID)
            continue;
        if (component->IsPersistent())
            component->EnterIntoItsGameObject();
        else if (gameObject->GetComponentIndex(component) == -1)
            gameObject->AppendComponentNoAwake(component);
    }
    AwakeReadObject(*object, kDidLoadFromDisk);
    return true;
}

// Finds the first object in the file's table with exactly this class ID whose game object
// reference names the given one, and returns its instance ID, or 0. Candidates already read are
// asked directly, the rest through their stored reference, so the search creates no objects.
int PersistentManager::FindStoredComponent(int gameObjectInstanceID, int classID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier owner;
    SerializedFile* file = GetSerializedFileOfInstanceID(gameObjectInstanceID, owner);
    if (file == nullptr)
        return 0;
    for (const ObjectInfo& info : file->GetObjectTable())
    {
        if (info.destroyed != 0 || info.classID != classID)
            continue;
        SerializedObjectIdentifier identifier;
        identifier.serializedFileIndex = owner.serializedFileIndex;
        identifier.localIdentifierInFile = info.localIdentifier;
        const int instanceID = m_Remapper->SerializedObjectIdentifierToInstanceID(identifier);
        Object* read = Object::IDToPointer(instanceID);
        if (read == nullptr)
        {
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            auto found = m_ThreadLoadedMap.find(instanceID);
            // The flag is read with acquire order before the object is touched, so that what the
            // loading thread wrote before publishing it is visible. A record that is not completed
            // counts as not read, and its stored reference is used.
            if (found != m_ThreadLoadedMap.end() && found->second->completed.load(std::memory_order_acquire))
                read = found->second->object;
        }
        int named = 0;
        if (read != nullptr)
        {
            const Component* component = dynamic_cast<const Component*>(read);
            named = component != nullptr ? component->GetGameObjectInstanceID() : 0;
        }
        else
        {
            // Not read: only its stored reference is, and nothing is made of it.
            m_ActiveNameSpace.push_back(owner.serializedFileIndex);
            named = file->ReadLeadingReference(info.localIdentifier);
            m_ActiveNameSpace.pop_back();
        }
        if (named == gameObjectInstanceID)
            return instanceID;
    }
    return 0;
}

void PersistentManager::AwakeQueueAfterLoad(AwakeFromLoadQueue& queue)
{
    // Objects from a threaded load are awoken by the queue with their own mode; they do not pass
    // through the stack in AwakeReadObject.
    queue.AwakeAll(kDidLoadThreaded);
}
