#include "Runtime/Misc/AssetBundle.h"

#include <set>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(AssetBundle, false)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

namespace
{
const char kInvalidBundle[] = "The korva3d file is not a valid asset bundle.";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsLoaded(const PPtr<Object>& object)
{
    return object.GetInstanceID() != 0 && Object::IDToPointer(object.GetInstanceID()) != nullptr;
}
}

template <class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

template <class TransferFunction>
void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(className, "className");
    transfer.Transfer(nameSpace, "nameSpace");
    transfer.Transfer(assemblyName, "assemblyName");
    transfer.Transfer(hash, "hash");
}

AssetBundle::AssetBundle(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

AssetBundle::~AssetBundle() { SetWebStream(nullptr); }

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

void AssetBundle::SetWebStream(KorvaWebStream* stream)
{
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

AssetBundle::Range AssetBundle::FindEntries(const std::string& name) { return m_Container.equal_range(ToLower(name)); }

bool AssetBundle::Contains(const std::string& name)
{
    const Range range = FindEntries(name);
    return range.first != range.second;
}

void AssetBundle::PreloadRange(const AssetInfo& info)
{
    // The range comes from a downloaded file: clip it to the table.
    const int tableSize = static_cast<int>(m_PreloadTable.size());
    const int begin = std::max(info.preloadIndex, 0);
    const int end = static_cast<int>(std::min<long long>(static_cast<long long>(begin) + std::max(info.preloadSize, 0), tableSize));
    for (int i = begin; i < end; ++i)
        static_cast<Object*>(m_PreloadTable[i]);
}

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

Object* AssetBundle::TakeMatching(AssetInfo& info, int classID)
{
    Object* asset = info.asset;
    if (asset == nullptr)
        return nullptr;
    if (Object::IsDerivedFromClassID(asset->GetClassID(), classID))
    {
        PreloadRange(info);
        return static_cast<Object*>(info.asset);
    }
    if (asset->GetClassID() == GameObject::GetClassIDStatic())
    {
        if (Component* component = static_cast<GameObject*>(asset)->QueryComponentByClassID(classID))
        {
            PreloadRange(info);
            return component;
        }
    }
    return nullptr;
}

Object* AssetBundle::LoadAsset(const std::string& name, int classID)
{
    Range range = FindEntries(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (Object* taken = TakeMatching(it->second, classID))
            return taken;
    }
    return nullptr;
}

std::vector<Object*> AssetBundle::LoadAllAssets(int classID)
{
    std::vector<Object*> assets;
    for (auto& entry : m_Container)
    {
        if (Object* taken = TakeMatching(entry.second, classID))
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

bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& bundleName, std::string& error)
{
    bool scriptsMatch = true;
    for (const AssetBundleScriptInfo& info : bundle.m_ScriptCompatibility)
    {
        MonoScript* script = FindScriptByClassName(info.nameSpace.empty() ? info.className : info.nameSpace + "." + info.className);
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

AssetBundle* CreateAssetBundleObject(const std::string& bundleName, const std::string& firstFileName,
                                     KorvaWebStream* stream, bool skipChecks)
{
    PersistentManager& persistent = GetPersistentManager();
    AssetBundle* bundle = nullptr;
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
    if (stream != nullptr)
    {
        bundle->SetWebStream(stream);
        stream->SetBundleInstanceID(bundle->GetInstanceID());
    }
    if (!skipChecks)
    {
        std::string error;
        if (!CheckAssetBundleCompatibility(*bundle, bundleName, error))
        {
            ErrorString(error);
            UnloadAssetBundleFile(bundle, true);
            return nullptr;
        }
    }
    return bundle;
}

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
    const bool named = StartsWith(files[0].name, "BuildPlayer-") ||
                       (files.size() >= 2 && StartsWith(files[1].name, "BuildPlayer-")) ||
                       StartsWith(files[0].name, "CustomAssetBundle") || StartsWith(files[0].name, "CAB");
    if (!named)
    {
        ErrorString(kInvalidBundle);
        return nullptr;
    }
    PersistentManager& persistent = GetPersistentManager();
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
    for (const FileStreamEntry& file : files)
    {
        if (file.blocks == nullptr ||
            !persistent.LoadMemoryStream(file.name, const_cast<UInt8**>(file.blocks->blocks.data()), file.begin, file.end))
        {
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

AssetBundle* GetAssetBundleFromWWW(WWW* request)
{
    if (request == nullptr || !request->IsDone())
        return nullptr;
    request->BlockUntilDone();
    KorvaWebStream* stream = request->GetWebStream();
    if (stream == nullptr)
        return nullptr;
    if (stream->HasFailed())
    {
        ErrorString(stream->GetError());
        return nullptr;
    }
    return LoadAssetBundleFromWebStream(stream, request->GetUrl(), false);
}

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
            if (instanceID == bundleID)
                continue;
            if (unloadAllObjects)
                DestroyObjectByInstanceID(instanceID);
            else
                persistent.MakeObjectUnpersistent(instanceID, 0);
        }
    }
    // The stream (and the memory the files are read from) goes with the bundle, after the files.
    stream->Retain();
    DestroyObjectByInstanceID(bundleID);
    for (const std::string& name : fileNames)
        persistent.UnloadStream(name);
    stream->Release();
    preload.UnlockPreloading();
}
