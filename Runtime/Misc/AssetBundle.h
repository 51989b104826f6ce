#pragma once
// A bundle of serialized files downloaded or read from memory: its files are registered with the
// persistent manager under their names, and this object maps asset names to objects, with the
// objects to load before each asset is handed out.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class KorvaWebStream;
class PreloadLevelOperation;
class WWW;

struct AssetInfo
{
    int preloadIndex = 0;  // first entry in m_PreloadTable
    int preloadSize = 0;
    PPtr<Object> asset;

    DECLARE_SERIALIZE(AssetInfo)
};

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    UInt32 hash = 0;  // the serialization hash of the script class's fields

    DECLARE_SERIALIZE(AssetBundleScriptInfo)
};

// Where the files of a bundle opened from the bundle cache are: the cached version and the
// entry's folder and file names.
struct CachedBundleRecord
{
    int version = 0;
    std::string entryFolder;
    std::vector<std::string> fileNames;
};

// One serialized file inside an uncompressed bundle file on disk.
struct BundleFileDirectoryEntry
{
    std::string name;
    uint32_t offset = 0;  // in the bundle file
    uint32_t size = 0;
};

class AssetBundle : public NamedObject
{
    REGISTER_DERIVED_CLASS(AssetBundle, NamedObject, 142)
    DECLARE_OBJECT_SERIALIZE()

public:
    using Container = std::multimap<std::string, AssetInfo>;
    using Range = std::pair<Container::iterator, Container::iterator>;

    AssetBundle(MemLabelId label, ObjectCreationMode mode);
    ~AssetBundle() override;

    // What the bundle lists is not what it uses.
    bool IgnoreInDependencyScan() override { return true; }

    // The entries of the (ASCII lower-cased) name.
    Range FindEntries(const std::string& name);
    bool Contains(const std::string& name);
    // Resolves every entry of the asset's preload range.
    void PreloadRange(const AssetInfo& info);
    // The asset's range [first, second) of m_PreloadTable, within the table.
    std::pair<int, int> ClipPreloadRange(const AssetInfo& info) const;
    // An empty name is the main asset; nothing happens when the asset is loaded already.
    void PreloadAsset(const std::string& name);
    // The first asset of the name that is of the class, or a game object's component of it
    // (with its preload range loaded first); null when none.
    Object* LoadAsset(const std::string& name, int classID);
    // Every entry's asset of the class and, as well, a game object's component of it, in key order.
    std::vector<Object*> LoadAllAssets(int classID);
    Object* GetMainAsset();

    // The web stream the bundle was opened from (one more reference); null to detach.
    void SetWebStream(KorvaWebStream* stream);
    KorvaWebStream* GetWebStream() const { return m_WebStream; }
    // Opened from the bundle cache: the entry stays in use (never evicted) while the bundle lives.
    void SetCacheRecord(std::unique_ptr<CachedBundleRecord> record);
    const CachedBundleRecord* GetCacheRecord() const { return m_CacheRecord.get(); }
    // Opened from a bundle file on disk.
    void SetFileDirectory(std::vector<BundleFileDirectoryEntry> directory) { m_FileDirectory = std::move(directory); }
    const std::vector<BundleFileDirectoryEntry>& GetFileDirectory() const { return m_FileDirectory; }
    void ClearFileDirectory() { m_FileDirectory.clear(); }

    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int, UInt32>> m_ClassCompatibility;
    UInt32 m_RuntimeCompatibility = 1;

private:
    // The asset of an entry when it is of the class, with its preload range loaded first.
    Object* TakeAsset(AssetInfo& info, int classID);
    // The first component of the class of an entry that is a game object, likewise.
    Object* TakeComponent(AssetInfo& info, int classID);

    KorvaWebStream* m_WebStream = nullptr;
    std::unique_ptr<CachedBundleRecord> m_CacheRecord;
    std::vector<BundleFileDirectoryEntry> m_FileDirectory;
};

// Opens the bundle whose files a finished web stream holds; null (reported) when they are no
// bundle, are already open, or fail the compatibility check (unless skipped).
AssetBundle* LoadAssetBundleFromWebStream(KorvaWebStream* stream, const std::string& bundleName, bool skipChecks);
// Finds the bundle object in the first file (local identifier 1 or 2) or makes one; a file
// bundle's directory is attached (taken over).
AssetBundle* CreateAssetBundleObject(const std::string& bundleName, const std::string& firstFileName,
                                     KorvaWebStream* stream, bool skipChecks,
                                     std::vector<BundleFileDirectoryEntry>* directory = nullptr);
// False with the reason when the bundle's scripts, classes or runtime do not match this player.
bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& bundleName, std::string& error);
// The bundle of a finished request's web stream (the same object when asked again); null while
// the request runs or when its body is no bundle.
AssetBundle* GetAssetBundleFromWWW(WWW* request);
// An uncompressed ("KorvaRaw") bundle file on disk, opened in place; null (reported, except
// for a file that cannot be opened or a header that ends early) otherwise.
AssetBundle* CreateAssetBundleFromFile(const std::string& path);
// Loads the preload range of the named asset (empty: the main asset) on the loading thread; an
// operation that is done at once when there is nothing to load. The caller owns the reference.
PreloadLevelOperation* LoadAssetBundleAssetAsync(AssetBundle& bundle, const std::string& name);
// Destroys the bundle and unregisters its files; with unloadAllObjects their loaded objects go
// too, otherwise they stay as objects of their own.
void UnloadAssetBundleFile(AssetBundle* bundle, bool unloadAllObjects);
