/*
 * Builds a player's data folder and its downloadable bundles from a content folder described by
 * project.json. BuildContent works in a staging folder beside the output and swaps it in at the
 * end. ContentBuilder first makes managers, built-in resources, levels and bundles as live engine
 * objects and queues their field values in m_Pending. ApplyPendingFields then sets those fields,
 * and resolving a reference may load, queue and place further assets until the queue is empty.
 * Clips and avatars are derived from the finished fields, and WriteFiles serializes the files. A
 * step that fails returns false with its reason in m_Error.
 */
#include "tools/ContentBuilder/ContentBuild.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitDecoder.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tools/ContentBuilder/AnimatorControllerImport.h"
#include "tools/ContentBuilder/AnimatorRigImport.h"
#include "tools/ContentBuilder/FieldOverlay.h"
#include "tools/ContentBuilder/MaterialImport.h"
#include "tools/ContentBuilder/MeshImport.h"
#include "tools/ContentBuilder/NavMeshImport.h"
#include "tools/ContentBuilder/TerrainImport.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace
{
const char kBuiltinFileName[] = "korva default resources";
// The file lies in the data folder under the name above, while other files refer to it by this
// path. NewBuiltin derives instance IDs from the path as well, so both uses must agree on it.
const char kBuiltinPathName[] = "library/korva default resources";
const char kResourcesFileName[] = "resources.assets";
// The first level's objects follow the slots of the global and level managers.
const SInt32 kFirstLevelObjectIdentifier = 100;
// Prefabs inside prefabs: deeper than this is taken for a cycle.
const int kMaxPrefabNesting = 32;
// Game objects one scene or prefab file may expand to: prefabs that each hold copies of the next
// grow exponentially, and a file past this is refused before it takes the memory.
const int kMaxHierarchyObjects = 100000;
// Arrays and objects in a content file nest at most this deep: the JSON library copies and
// compares trees by recursion, which a deeper file would take past the native stack.
const int kMaxJsonNesting = 1000;

// The member of that kind (an array or an object), or an empty one when the object lacks it: a
// reference into the tree, never a copy of it.
const json& Member(const json& object, const char* key, json::value_t kind)
{
    // Function statics, so that the reference returned for a missing key outlives the call. A key
    // that is present is returned whatever its kind, so the callers test is_array or is_object
    // themselves: for "levels": 3 the number comes back.
    static const json kEmptyArray = json::array();
    static const json kEmptyObject = json::object();
    if (object.is_object())
    {
        const auto found = object.find(key);
        if (found != object.end())
            return *found;
    }
    return kind == json::value_t::array ? kEmptyArray : kEmptyObject;
}

// Whether arrays and objects nest deeper than the limit, walked with a list of its own.
bool NestsDeeperThan(const json& value, int limit)
{
    // The root counts as level 1, and the list takes the place of recursion, so the check does not
    // use up the stack on the very files it is there to refuse. With a limit of 1, [5] passes,
    // since a number is no structure, and [[]] fails, its inner array being at level 2.
    std::vector<std::pair<const json*, int>> pending{{&value, 1}};
    while (!pending.empty())
    {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const json& child : *current)
            pending.push_back({&child, depth + 1});
    }
    return false;
}

// classID may differ from T::kClassID, for code that learns the class at run time and asks for a
// base type, as in CreateObject<Component>(classID). The object is at its defaults on return, and
// a null from the factory stays null. NewBuiltin passes a fixed instance ID; the other callers
// leave it at 0.
template <class T>
T* CreateObject(int classID = T::kClassID, int instanceID = 0)
{
    Object* object = Object::CreateInstanceOfClass(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->ResetToDefaults();
    return static_cast<T*>(object);
}

// An empty context adds no colon, so a nested call can pass "" and leave it to its caller to say
// where the fault is.
std::string Join(const std::string& context, const std::string& detail)
{
    return context.empty() ? detail : context + ": " + detail;
}

// A sound file decoded to its end as the player's audio kit will: empty when it decodes, else
// what is wrong. The player would only play nothing (or stop early) without a word.
std::string CheckSoundDecodes(int type, const std::string& bytes)
{
    std::unique_ptr<audiokit::Decoder> decoder;
    audiokit::CreateSoundExInfo info;
    // The decoder found must be of the type the import asked for, so a file that opens as another
    // format is refused here too.
    if (audiokit::OpenDecoder(type, false, info, audiokit::MakeMemorySource(bytes.data(), bytes.size()), decoder) !=
            audiokit::kOK ||
        decoder == nullptr || decoder->type != type)
        return "its header cannot be read";
    const int frameBytes = decoder->BytesPerFrame();
    if (frameBytes <= 0)
        return "its header cannot be read";
    constexpr unsigned kFramesPerRead = 4096;
    // The samples are overwritten with the next read, since just the number of frames matters
    // here. With 4 bytes per frame the buffer holds 16384 bytes.
    std::vector<uint8_t> buffer(size_t(kFramesPerRead) * size_t(frameBytes));
    uint64_t decoded = 0;
    for (;;)
    {
        unsigned got = 0;
        // An error in the middle is reported with the frames decoded before it. A read that
        // succeeds with no frames is the end of the sound and leaves the loop.
        if (decoder->read(buffer.data(), kFramesPerRead, &got) != audiokit::kOK)
            return "its data is damaged after " + std::to_string(decoded) + " frames";
        if (got == 0)
            break;
        decoded += got;
    }
    if (decoded == 0)
        return "it holds no sound";
    // A lengthFrames of 0 gives nothing to compare with and is let pass. Otherwise the counts must
    // agree: a file that announces 1000 frames and yields 900 is refused, although no read failed.
    if (decoder->lengthFrames != 0 && decoded != decoder->lengthFrames)
        return "its data is damaged: " + std::to_string(decoded) + " of its " + std::to_string(decoder->lengthFrames) +
               " frames decode";
    return std::string();
}

// Keeps a misspelt key from being ignored: the first key that is not in the list fails, with its
// message in error. The builder's steps mostly pass m_Error there, so they can return false at
// once. Callers first make sure that spec is an object.
bool CheckKeys(const json& spec, std::initializer_list<const char*> allowed, const std::string& where, std::string& error)
{
    for (const auto& [key, unused] : spec.items())
    {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; }))
        {
            error = Join(where, "unknown key \"" + key + "\"");
            return false;
        }
    }
    return true;
}

// A content-relative path that stays inside the content folder.
bool IsSafeRelativePath(const std::string& path)
{
    // The path is judged as text, one element after the other. "a..b/c" passes, as no element is
    // exactly "..", while "a/../b" is refused although it would lead back inside.
    if (path.empty() || path[0] == '/')
        return false;
    for (const auto& part : fs::path(path))
    {
        if (part == "..")
            return false;
    }
    return true;
}

// The objects one reference scope names by path: a scene, a prefab, or one instance of a prefab.
struct Scope
{
    // Keyed by the names from the root down, joined with "/", such as "Lane/Ball".
    std::map<std::string, GameObject*> objects;
};

// One file to write and the live engine objects that go into it. Numbers below the starting
// nextIdentifier are held back for objects that are added later or have fixed places, such as
// managers, a preload list or a bundle object.
struct OutputFile
{
    std::string fileName;  // in the data folder (a bundle's: inside its web stream)
    std::string pathName;  // the name other files refer to it by
    std::vector<std::pair<Object*, SInt32>> objects;
    SInt32 nextIdentifier = 1;
    // Objects of the same file may be in here as well; WriteFiles leaves those out when it
    // declares external objects.
    std::set<int> references;  // instance IDs its objects refer to
    std::string bundle;        // the asset bundle it is built into; empty for the data folder
};

// A content file loaded for one destination. The same path can exist once for the data folder and
// once for each bundle that uses it, with separate objects. Which file the objects go into is
// decided by the first reference, or at once for listed assets.
struct Asset
{
    std::string path;
    std::string bundle;            // the asset bundle it is built into; empty for the data folder
    Object* main = nullptr;
    std::vector<Object*> objects;  // main first
    int file = -1;                 // -1 until something refers to it
    std::set<int> references;      // objects outside the asset its fields refer to
};

// An asset bundle in a web stream: of assets, one serialized file with the bundle object first;
// of levels, each level's shared-assets file (the first with the bundle object after its preload
// list) and its objects' file, as the engine finds a bundle's levels by name.
struct Bundle
{
    std::string name;
    bool compressed = false;  // KorvaWeb (LZMA) rather than KorvaRaw
    int file = -1;            // the first file, where the bundle object goes
    std::vector<int> files;   // in the stream's order
    std::vector<Asset*> assets;  // the main asset first
    bool levels = false;
};

// Field values that wait until the objects they may name exist. scope and asset are plain pointers
// to objects owned by m_Scopes and m_Assets; both hold them through unique_ptr, so the addresses
// stay the same while the containers grow.
struct PendingFields
{
    Object* object;
    json fields;
    std::string where;
    Scope* scope;
    Asset* asset;  // the asset the object belongs to; null for a level's objects
    int file;      // a level's file (an asset's is its own, once placed)
    int placeIn;   // where the assets a level's objects need go: its shared-assets file
};

// Meant for one Build per instance: what the steps gather in the members is not cleared. Objects
// are tied together by instance ID, and m_Locations tells which file and identifier an ID ends up
// with.
class ContentBuilder
{
public:
    explicit ContentBuilder(const ContentBuildOptions& options) : m_Options(options) {}
    bool Build(const std::string& stagingFolder, std::string& error);

private:
    bool BuildFiles(const std::string& stagingFolder, std::string& error);

private:
    // Returns false so that a caller can write return Fail(...). The new message replaces an
    // earlier one, which LoadAsset uses to put its own context in front of the message that
    // ReadJson left.
    bool Fail(const std::string& message)
    {
        m_Error = message;
        return false;
    }
    bool ReadJson(const std::string& relativePath, json& value);
    bool StartScripting(const json& project, const std::string& stagingFolder);
    bool MakeManagers(const json& project);
    bool MakeBuiltins();
    // The object of an entry of the engine's built-in table, in the built-in file under the
    // instance ID a load of that file gives it, so that what is ordered by instance ID (the
    // script mapper's shaders) is written in the order a load reads it back; null on failure.
    template <class T>
    T* NewBuiltin(const char* name);
    // The default font with its texture and material, and the spot lights' default cookie.
    bool MakeBuiltinFontAndTextures();
    // The GUI's built-in skin: its images and the skin object described beside them.
    bool MakeBuiltinSkin();
    // A script object without a game object ({"script", "assembly", "fields"}); its fields are
    // left to set with the others.
    // A script object; in a bundle (named) it gets the bundle's own copy of its script.
    MonoBehaviour* MakeScriptObject(const json& spec, const std::string& where, MonoBehaviour* object, json& fields,
                                    const std::string& bundle = std::string());
    // A dynamic font on the TrueType data at the pixel size, with its texture and its material on
    // "GUI/Text Shader" (whose fields, naming the texture by textureReference, are left to set
    // with the others); alias is a second name the font answers to.
    bool MakeDynamicFont(Font& font, Texture2D& texture, Material& material, std::vector<UInt8> data, int size,
                         const std::string& alias, const json& textureReference, const std::string& where,
                         json& materialFields);
    bool MakeLevel(int levelIndex, const std::string& scenePath);
    // A level's game objects into its file, its assets into its shared-assets file.
    bool MakeLevelObjects(const std::string& scenePath, int levelFile, int sharedFile);
    bool MakeResources();
    // The prefabs scripts may instantiate over the network, named by a GUID made from their path.
    bool MakeNetworkPrefabs(const json& prefabs);
    bool ApplyPendingFields();
    bool FinishRigImports();
    bool WriteFiles(const std::string& stagingFolder);

    // Game objects from specs below parent (null: roots), all into the scope and the file.
    // For an asset, file and placeIn are -1: its objects go where the asset is placed.
    bool MakeHierarchy(const json& roots, const std::string& fileName, Scope& scope, Asset* asset, int file,
                       int placeIn, std::vector<GameObject*>* rootObjects);
    bool ExpandPrefabInstance(const json& instance, const std::string& where, json& expanded);
    bool MakeComponent(GameObject& gameObject, const json& spec, const std::string& where, Scope& scope, Asset* asset,
                       int file, int placeIn);
    // One script asset per class for the data folder, and one for each bundle that uses it.
    MonoScript* GetScript(const std::string& className, const std::string& assemblyName, const std::string& bundle,
                          const std::string& where, int scriptType = kScriptTypeMonoBehaviourDerived);

    // The asset of the path as the data folder (bundle empty) or that bundle has it.
    Asset* LoadAsset(const std::string& path, const std::string& where, const std::string& bundle = std::string());
    bool MakeBundles(const json& bundles);
    // The bundle of levels the spec lists, each level's name unused by other bundled levels.
    bool MakeLevelBundle(const json& spec, const std::string& where, Bundle& bundle, std::set<std::string>& levelNames);
    // The bundle object: the assets by name, each with the objects it needs in its preload range.
    void FillBundleObject(const Bundle& bundle);
    // The bundle a level's or an asset's objects belong to (empty: the data folder's).
    const std::string& BundleOf(const Asset* asset, int file) const
    {
        // Static, because the function returns a reference. An asset decides by itself; without
        // one the file does, and a negative file stands for the data folder.
        static const std::string kNone;
        return asset != nullptr ? asset->bundle : file >= 0 ? m_Files[file].bundle : kNone;
    }
    bool MakeAssetObject(Asset& asset, const json& spec, const std::string& where);
    // The bytes of the file import[key] names beside the asset (file: its content path).
    bool ReadImportedFile(const json& import, const char* key, const fs::path& folder, const std::string& where,
                          std::string& file, std::string& bytes);
    bool PlaceAsset(Asset& asset, int file);
    void Place(Object& object, int file);

    bool Resolve(const json& value, const std::string& expectedClass, const PendingFields& pending, int& instanceID,
                 std::string& error);

    // Hands out an index rather than a reference, because m_Files moves its elements when it
    // grows. firstIdentifier leaves room below it: 2 keeps number 1 free, and mainData's 100 keeps
    // the manager slots free.
    int AddFile(const std::string& fileName, const std::string& pathName, SInt32 firstIdentifier)
    {
        OutputFile file;
        file.fileName = fileName;
        file.pathName = pathName;
        file.nextIdentifier = firstIdentifier;
        m_Files.push_back(std::move(file));
        return int(m_Files.size()) - 1;
    }

    // Held by reference, so the options must outlive the builder, as the local copy in
    // BuildContent does.
    const ContentBuildOptions& m_Options;
    std::string m_Error;
    std::string m_Context;  // where the build is, for a value of the wrong JSON kind
    std::vector<std::string> m_AssemblyNames;
    std::string m_DefaultScriptAssembly;
    std::vector<OutputFile> m_Files;
    // Filled when an object gets its place and read by WriteFiles to turn a reference into a file
    // and an identifier. A referenced ID that is missing here makes the writing fail, so code that
    // adds to a file's objects must add to this map too.
    std::map<int, std::pair<int, SInt32>> m_Locations;  // instance ID to (file, local identifier)
    std::map<std::string, std::unique_ptr<Asset>> m_Assets;
    std::map<std::string, json> m_Prefabs;              // parsed prefab files
    // The first part of the key joins bundle name and class name with a newline, the second is the
    // assembly name. The same class used in two bundles therefore has two entries.
    std::map<std::pair<std::string, std::string>, MonoScript*> m_Scripts;
    std::map<std::pair<std::string, int>, Object*> m_Builtins;  // (name, class ID)
    // Worked off from the front, while resolving a reference may append at the back.
    std::deque<PendingFields> m_Pending;
    // Clips and avatars made from other objects' fields, after every field is applied.
    struct RigImport
    {
        Object* object;
        json options;  // a clip's compile options, an avatar's human description (null: generic)
        // Set for an avatar and null for a clip; FinishRigImports tells the two apart by it.
        GameObject* avatarRoot;
        std::string rootMotion;
        std::string where;
    };
    std::vector<RigImport> m_RigImports;
    // References by "object" path are looked up here long after MakeHierarchy has returned, so the
    // scopes live as long as the builder.
    std::vector<std::unique_ptr<Scope>> m_Scopes;
    // Levels of bundles are in here as well, since MakeLevelObjects makes the entry, and so their
    // shared files get a preload list too.
    std::vector<int> m_SharedAssetsFiles;  // per level
    int m_BuiltinFile = -1;
    // Stays -1 until MakeResources finds a Resources folder or MakeNetworkPrefabs needs the file.
    int m_ResourcesFile = -1;
    ResourceManager* m_ResourceManager = nullptr;
    NetworkManager* m_NetworkManager = nullptr;
    std::vector<std::pair<std::string, Asset*>> m_Resources;  // (path below Resources, asset)
    std::vector<Bundle> m_Bundles;
    BuiltinShaderLibrary m_BuiltinShaders;
};

bool ContentBuilder::ReadJson(const std::string& relativePath, json& value)
{
    if (!IsSafeRelativePath(relativePath))
        return Fail(relativePath + ": not a path inside the content folder");
    std::ifstream stream(fs::path(m_Options.contentFolder) / relativePath, std::ios::binary);
    if (!stream)
        return Fail(relativePath + ": cannot be read");
    std::stringstream text;
    text << stream.rdbuf();
    // Caught here so that the message names the file. Exceptions from reading values of the wrong
    // kind arise later and are left to Build.
    try
    {
        value = json::parse(text.str());
    }
    catch (const json::parse_error& exception)
    {
        return Fail(relativePath + ": not valid JSON (" + exception.what() + ")");
    }
    // Has to come before anyone uses the value, because later steps copy and compare the tree by
    // recursion.
    if (NestsDeeperThan(value, kMaxJsonNesting))
        return Fail(relativePath + ": arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    return true;
}

// Fills m_AssemblyNames in slot order, copies the given assemblies into the staging folder's
// "Managed" and starts the runtime on those copies. It runs before MakeManagers, which hands the
// names to the script manager and checks that the images load.
bool ContentBuilder::StartScripting(const json& project, const std::string& stagingFolder)
{
    const json& assemblies = Member(project, "assemblies", json::value_t::array);
    if (!assemblies.is_array() || assemblies.size() < 2)
        return Fail("project.json: \"assemblies\" must list the engine assembly, the editor slot and the scripts");
    const fs::path managed = fs::path(stagingFolder) / "Managed";
    fs::create_directories(managed);
    for (size_t slot = 0; slot < assemblies.size(); ++slot)
    {
        if (!assemblies[slot].is_string())
            return Fail("project.json: assemblies[" + std::to_string(slot) + "] must be a file name");
        const std::string name = assemblies[slot].get<std::string>();
        m_AssemblyNames.push_back(name);
        // Slot 1 is the editor's, never loaded by the player.
        if (slot == size_t(MonoManager::kEditorAssemblySlot))
            continue;
        // The project lists bare file names and the caller gives the paths, so "Game.dll" matches
        // "/build/Game.dll" by its last element. With two paths of that name the first is taken.
        auto given = std::find_if(m_Options.assemblyPaths.begin(), m_Options.assemblyPaths.end(),
                                  [&](const std::string& path) { return fs::path(path).filename() == name; });
        if (given == m_Options.assemblyPaths.end())
            return Fail("project.json: the assembly " + name + " was not given to the builder");
        std::error_code failure;
        fs::copy_file(*given, managed / name, fs::copy_options::overwrite_existing, failure);
        if (failure)
            return Fail("cannot copy " + *given + ": " + failure.message());
        // The symbol file gives script stack traces their files and lines.
        if (fs::exists(*given + ".mdb"))
            fs::copy_file(*given + ".mdb", managed / (name + ".mdb"), fs::copy_options::overwrite_existing, failure);
        // failure is clear when the symbol file does not exist, as the copy before it succeeded; a
        // missing symbol file is therefore no error, a failed copy of one is.
        if (failure)
            return Fail("cannot copy " + *given + ".mdb: " + failure.message());
    }
    // Scripts that name no assembly are looked up in this one. Without "scriptAssembly" it is the
    // last assembly listed.
    m_DefaultScriptAssembly = project.value("scriptAssembly", m_AssemblyNames.back());

    // The scripting manager finds its assemblies below the data folder, as the player does.
    SetCurrentDirectoryString(stagingFolder);
    SetRegisterEngineInternalCalls(&RegisterEngineInternalCalls);
    if (!InitializeScriptingRuntime({managed.string()}, managed.string()))
        return Fail("the scripting runtime did not start");
    return true;
}

// Creates the global managers one after another, applies the project's settings to them and enters
// them in file 0. The fields are set at once instead of being queued: noReferences refuses any
// object reference, so nothing has to be loaded first.
bool ContentBuilder::MakeManagers(const json& project)
{
    const json& settings = Member(project, "settings", json::value_t::object);
    if (!settings.is_object())
        return Fail("project.json: \"settings\" must be an object");
    std::set<std::string> used;
    const ReferenceResolver noReferences = [](const json&, const std::string&, int&, std::string& error) {
        error = "settings cannot refer to objects";
        return false;
    };
    RegisterDefaultTagsAndLayers();
    // The tag manager first: the others' fields and every scene may name its tags.
    const int order[] = {kTagManagerSlot, kPlayerSettingsSlot, kInputManagerSlot, kAudioManagerSlot, kScriptMapperSlot,
                         kMonoManagerSlot, kGraphicsSettingsSlot, kTimeManagerSlot, kAnimationManagerSlot,
                         kDelayedCallManagerSlot, kPhysicsManagerSlot, kBuildSettingsSlot, kQualitySettingsSlot,
                         kResourceManagerSlot, kNetworkManagerSlot, kMasterServerInterfaceSlot, kNavMeshLayersSlot};
    // The order decides when a manager is made, not its number: the tag manager comes first and
    // still gets kTagManagerSlot + 1. A slot that has no class here is skipped without an error,
    // unless the settings name it, which the loop at the end catches.
    for (int slot : order)
    {
        const int classID = GetManagerTable().m_ManagerClassIDs[slot];
        const ClassInfo* info = classID != -1 ? Object::ClassIDToClassInfo(classID) : nullptr;
        if (info == nullptr || info->factory == nullptr)
            continue;  // this build has no such manager (or only its name)
        const std::string className = Object::ClassIDToString(classID);
        Object* manager = nullptr;
        if (slot == kMonoManagerSlot)
        {
            MonoManager* monoManager = CreateObject<MonoManager>();
            // The names must be in place before AwakeFromLoad further down, after which the images
            // are looked up by slot.
            monoManager->SetAssemblyNames(m_AssemblyNames);
            manager = monoManager;
        }
        else
            manager = CreateObject<Object>(classID);
        if (manager == nullptr)
            return Fail("cannot create the manager " + className);
        auto given = settings.find(className);
        if (given != settings.end())
        {
            used.insert(className);
            if ((slot == kMonoManagerSlot && given->contains("m_AssemblyNames")) ||
                (slot == kBuildSettingsSlot && given->contains("levels")))
                return Fail("project.json: settings: " + className + ": the builder sets this list from the project");
            std::string error;
            // Runs before the lines below, so the values that the builder sets itself win over
            // those from the project.
            if (!ApplyFields(*manager, *given, noReferences, error))
                return Fail("project.json: settings: " + className + ": " + error);
        }
        // The builder's option overrides whatever "settings" gave for the graphics target.
        if (slot == kPlayerSettingsSlot && m_Options.targetGLES1)
            static_cast<PlayerSettings&>(*manager).targetGlesGraphics = 0;
        if (slot == kBuildSettingsSlot)
        {
            BuildSettings& buildSettings = static_cast<BuildSettings&>(*manager);
            buildSettings.levels.clear();
            // A level that is no string gets an empty name, which keeps the list in step with the
            // project's. BuildFiles refuses such an entry when it comes to make that level.
            for (const json& level : Member(project, "levels", json::value_t::array))
                buildSettings.levels.push_back(level.is_string() ? level.get<std::string>() : std::string());
        }
        if (slot == kResourceManagerSlot)
            m_ResourceManager = static_cast<ResourceManager*>(manager);
        if (slot == kNetworkManagerSlot)
            m_NetworkManager = static_cast<NetworkManager*>(manager);
        if (slot == kMonoManagerSlot)
        {
            // The runtime's manager: the build resolves scripts through it.
            manager->AwakeFromLoad(kDidLoadFromDisk);
            // An assembly that did not load would otherwise show up later as script classes that
            // cannot be found, so it is reported here by its name. The editor's slot has no file
            // and is left out.
            for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
            {
                if (int(i) != MonoManager::kEditorAssemblySlot &&
                    static_cast<MonoManager*>(manager)->GetAssemblyImage(int(i)) == nullptr)
                    return Fail("project.json: the assembly " + m_AssemblyNames[i] + " did not load");
            }
        }
        OutputFile& mainData = m_Files[0];
        // The identifier is the slot plus one, so slot 0 becomes object 1. Both entries are
        // needed: the list to write the manager, the location to refer to it.
        mainData.objects.push_back({manager, SInt32(slot + 1)});
        m_Locations[manager->GetInstanceID()] = {0, SInt32(slot + 1)};
    }
    // A name is marked as used once its manager has been made, so what is left is either misspelt
    // or a manager that this build lacks. Both stop the build rather than being dropped.
    for (const auto& [name, unused] : settings.items())
    {
        if (used.count(name) == 0)
            return Fail("project.json: settings: " + name + " is not a global manager of this engine");
    }
    return true;
}

// Looks the name up among the table entries of T's class, since one name can stand for several
// objects: "Arial.ttf" is made as a texture, a font and a material. The object is entered in the
// built-in file, in m_Locations and in m_Builtins, where {"builtin": name} finds it. The built-in
// file must exist, so MakeBuiltins adds it before anything else.
template <class T>
T* ContentBuilder::NewBuiltin(const char* name)
{
    const std::string className = Object::ClassIDToString(T::kClassID);
    SInt32 localIdentifier = 0;
    for (const BuiltinResourceName& entry : GetBuiltinResourceNames())
    {
        if (className == entry.className && std::string(entry.name) == name)
            localIdentifier = entry.localIdentifier;
    }
    // An entry's identifier is not 0, so 0 still standing here means that the table has no such
    // name for this class.
    if (localIdentifier == 0)
    {
        Fail("the built-in " + className + " " + name + " has no built-in entry");
        return nullptr;
    }
    const int instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(kBuiltinPathName, localIdentifier);
    T* object = CreateObject<T>(T::kClassID, instanceID);
    if (object == nullptr)
    {
        Fail("cannot create the built-in " + className + " " + name);
        return nullptr;
    }
    m_Files[m_BuiltinFile].objects.push_back({object, localIdentifier});
    m_Locations[object->GetInstanceID()] = {m_BuiltinFile, localIdentifier};
    m_Builtins[{name, T::kClassID}] = object;
    return object;
}

// Opens the built-in file and fills it with the primitive meshes and the shaders. It needs the
// script mapper from MakeManagers, and the steps after it need the file and the loaded shaders.
bool ContentBuilder::MakeBuiltins()
{
    m_BuiltinFile = AddFile(kBuiltinFileName, kBuiltinPathName, 1);
    for (int shape = 0; shape < kPrimitiveShapeCount; ++shape)
    {
        Mesh* mesh = NewBuiltin<Mesh>(GetPrimitiveMeshName(PrimitiveShape(shape)));
        if (mesh == nullptr)
            return false;
        FillPrimitiveMesh(PrimitiveShape(shape), *mesh);
    }
    // The older names of four shapes hold the same geometry as their new ones.
    const std::pair<PrimitiveShape, const char*> olderNames[] = {{kPrimitiveSphere, "Sphere.fbx"},
                                                                 {kPrimitiveCylinder, "Cylinder.fbx"},
                                                                 {kPrimitivePlane, "Plane.fbx"},
                                                                 {kPrimitiveCapsule, "Capsule.fbx"}};
    for (const auto& [shape, name] : olderNames)
    {
        Mesh* mesh = NewBuiltin<Mesh>(name);
        if (mesh == nullptr)
            return false;
        FillPrimitiveMesh(shape, *mesh);
        // Set after the filling, so that the older name stands whatever name FillPrimitiveMesh may
        // have given the mesh.
        mesh->SetName(name);
    }

    std::string error;
    std::vector<std::string> shaderFolders = {m_Options.contentFolder};
    shaderFolders.insert(shaderFolders.end(), m_Options.shaderFolders.begin(), m_Options.shaderFolders.end());
    if (!m_BuiltinShaders.Load(m_Options.builtinShaderFolder, kBuiltinPathName, error) ||
        !m_BuiltinShaders.LoadContentShaders(shaderFolders, error))
        return Fail(error);
    // MakeManagers has put the mapper into file 0. When this build has none, the shaders are still
    // placed, but no table of names is filled.
    ScriptMapper* mapper = nullptr;
    for (const auto& [object, identifier] : m_Files[0].objects)
    {
        if (object->GetClassID() == ScriptMapper::kClassID)
            mapper = static_cast<ScriptMapper*>(object);
    }
    for (const auto& [entry, shader] : m_BuiltinShaders.GetShaders())
    {
        // The built-in resource file is the player bundle's own: the content's shaders go with
        // the main data.
        if (entry->fileName == nullptr)
            Place(*shader, 0);
        else
        {
            // A built-in shader keeps the identifier of its table entry, so it is entered by hand;
            // Place would give it the next free number.
            m_Files[m_BuiltinFile].objects.push_back({shader, entry->localIdentifier});
            m_Locations[shader->GetInstanceID()] = {m_BuiltinFile, entry->localIdentifier};
            m_Builtins[{entry->fileName, Shader::kClassID}] = shader;
        }
        // Shader.Find and the materials' default shader find them by name through the mapper.
        if (mapper != nullptr)
        {
            // Just the table from object to name is filled here; the reverse one is rebuilt from
            // it after the loop.
            mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader)] = entry->shaderName;
            // The mapper lies in the main data, so that file has to declare the shaders that lie
            // in the built-in file as external objects.
            m_Files[0].references.insert(shader->GetInstanceID());
        }
    }
    if (mapper != nullptr)
        mapper->m_Shaders.RebuildNameToObject();
    return true;
}

// Makes the cookie texture and the default font with its texture and material. It runs after
// MakeBuiltins, which opens the file these objects go into and loads the shaders that the font's
// material is made from.
bool ContentBuilder::MakeBuiltinFontAndTextures()
{
    // The spot lights' default cookie: a soft disc that fades to nothing before the border,
    // where the clamped cookie repeats.
    const int kCookieSize = 64;
    Texture2D* cookie = NewBuiltin<Texture2D>("Soft.psd");
    if (cookie == nullptr)
        return false;
    cookie->SetName("Soft");
    if (!cookie->InitTexture(kCookieSize, kCookieSize, kTexFormatAlpha8, kTextureCreateMipMap))
        return Fail("the built-in cookie texture could not be made");
    uint8_t* pixels = cookie->GetRawImageData();
    const float centre = kCookieSize * 0.5f;
    // Two pixels less than half the side keep the border empty. For x = 0 the horizontal distance
    // is (0.5 - 32) / 30 = -1.05, outside the disc, and the clamp below turns that into 0.
    const float radius = centre - 2.0f;
    for (int y = 0; y < kCookieSize; ++y)
    {
        for (int x = 0; x < kCookieSize; ++x)
        {
            const float dx = (float(x) + 0.5f - centre) / radius, dy = (float(y) + 0.5f - centre) / radius;
            // inside falls from 1 at the centre to 0 at the rim, and the next line smooths it with
            // t * t * (3 - 2 * t). At half the radius inside is 0.5, which gives 0.25 * 2 = 0.5
            // and a pixel value of 128, from 127.5 rounded up.
            const float inside = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            pixels[y * kCookieSize + x] = uint8_t(std::lround(255.0f * inside * inside * (3.0f - 2.0f * inside)));
        }
    }
    cookie->SetWrapMode(kTexWrapClamp);
    cookie->UpdateImageData();

    // The default font: a free face, rendered on demand into its texture, drawn with its material.
    std::ifstream stream(m_Options.builtinFontFile, std::ios::binary);
    // A file that does not open yields no bytes, so the test for empty data covers a missing file
    // as well.
    std::vector<UInt8> data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (data.empty())
        return Fail("the built-in font " + m_Options.builtinFontFile + " cannot be read");
    // Three built-in objects share this name and differ by class. That is why the texture
    // reference further down gives its class along with the name.
    Texture2D* texture = NewBuiltin<Texture2D>("Arial.ttf");
    Font* font = NewBuiltin<Font>("Arial.ttf");
    Material* material = NewBuiltin<Material>("Arial.ttf");
    if (texture == nullptr || font == nullptr || material == nullptr)
        return false;
    font->SetName("Arial");
    const std::string where = std::string(kBuiltinFileName) + ": Arial.ttf";
    json fields;
    // Its own face first, as a load puts it; then the name the engine asks for.
    if (!MakeDynamicFont(*font, *texture, *material, std::move(data), 16, "Arial", {{"builtin", "Arial.ttf"}, {"class", "Texture2D"}},
                         where, fields))
        return false;
    // The material belongs to no asset, so the built-in file is named twice: as the file that
    // records its references and as the place for what they bring in. The null scope rules out
    // references by game object path.
    m_Pending.push_back({material, std::move(fields), where, nullptr, nullptr, m_BuiltinFile, m_BuiltinFile});
    return true;
}

// Makes a script object, or uses the one passed in, and binds its script. The fields are handed
// back instead of being queued, because the caller knows which asset or file the object belongs
// to. A null result is a failure, with the reason in m_Error.
MonoBehaviour* ContentBuilder::MakeScriptObject(const json& spec, const std::string& where, MonoBehaviour* object,
                                                json& fields, const std::string& bundle)
{
    if (!spec.is_object() || !CheckKeys(spec, {"script", "assembly", "name", "fields"}, where, m_Error))
    {
        // CheckKeys has already written its own message for an unknown key. The text is still
        // empty when spec was no object at all, and then this one is set.
        if (m_Error.empty())
            Fail(Join(where, "a script object must be an object"));
        return nullptr;
    }
    if (!spec.contains("script") || !spec["script"].is_string())
    {
        Fail(Join(where, "\"script\" names one script class"));
        return nullptr;
    }
    fields = spec.value("fields", json::object());
    if (!fields.is_object() || fields.contains("m_Script"))
    {
        Fail(Join(where, "\"fields\" must be an object (without m_Script, which \"script\" sets)"));
        return nullptr;
    }
    const std::string className = spec["script"].get<std::string>();
    // Asks for a ScriptableObject class: a class derived from MonoBehaviour belongs on a game
    // object, and GetScript refuses to make a script for it here.
    MonoScript* script = GetScript(className, spec.value("assembly", m_DefaultScriptAssembly), bundle,
                                   Join(where, className), kScriptTypeScriptableObjectDerived);
    if (script == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = object != nullptr ? object : CreateObject<MonoBehaviour>();
    if (behaviour == nullptr)
    {
        Fail(Join(where, "cannot create " + className));
        return nullptr;
    }
    // The instance comes from the script, and the script's fields live in the instance, so the
    // binding has to precede the field values the caller will queue.
    behaviour->SetScript(script->GetInstanceID());
    if (behaviour->GetInstance() == nullptr)
    {
        Fail(Join(where, className + ": the script's instance could not be made"));
        return nullptr;
    }
    // The script goes through the fields as a reference, not just through SetScript. That is what
    // makes the resolver in ApplyPendingFields give the script a place in a file and record the
    // reference for the writer.
    fields["m_Script"] = {{"$instance", script->GetInstanceID()}};
    return behaviour;
}

bool ContentBuilder::MakeBuiltinSkin()
{
    // No skin folder means a build without the skin, which is not an error.
    if (m_Options.builtinSkinFolder.empty())
        return true;
    const fs::path folder(m_Options.builtinSkinFolder);
    const std::string prefix = "GameSkin/";
    for (const BuiltinResourceName& entry : GetBuiltinResourceNames())
    {
        const std::string name = entry.name;
        // The compare tests whether the name begins with the prefix. The rest is the file's name
        // in the skin folder: "GameSkin/a.png" is read from "a.png".
        if (std::string(entry.className) != "Texture2D" || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::ifstream stream(folder / name.substr(prefix.size()), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        Texture2D* texture = NewBuiltin<Texture2D>(entry.name);
        if (texture == nullptr)
            return false;
        // A missing file leaves bytes empty, so this one test reports both a file that is not
        // there and one that is no PNG.
        if (bytes.empty() || !LoadPNGIntoTexture(*texture, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            return Fail(std::string(kBuiltinFileName) + ": " + name + " is not a PNG image in " + folder.string());
        texture->SetName(fs::path(name).stem().string().c_str());
        // Point sampled, so that a nine-slice keeps its frame's pixels as they are.
        texture->SetWrapMode(kTexWrapClamp);
        texture->SetFilterMode(kTexFilterNearest);
    }
    // The permission dialog's icon, a PNG of ours under the built-in name.
    const char* iconName = "WarningSign.psd";
    std::ifstream iconStream(folder / "WarningSign.png", std::ios::binary);
    const std::string iconBytes((std::istreambuf_iterator<char>(iconStream)), std::istreambuf_iterator<char>());
    Texture2D* icon = NewBuiltin<Texture2D>(iconName);
    if (icon == nullptr)
        return false;
    if (iconBytes.empty() || !LoadPNGIntoTexture(*icon, reinterpret_cast<const uint8_t*>(iconBytes.data()), iconBytes.size()))
        return Fail(std::string(kBuiltinFileName) + ": WarningSign.png is not a PNG image in " + folder.string());
    icon->SetName("WarningSign");
    icon->SetWrapMode(kTexWrapClamp);

    const char* skinName = "GameSkin/GameSkin.guiskin";
    std::ifstream stream(folder / "GameSkin.json");
    // This form of parse does not throw but marks its result as discarded, which is also what a
    // file without any text ends up as.
    json spec = json::parse(stream, nullptr, false);
    const std::string where = std::string(kBuiltinFileName) + ": " + skinName;
    if (spec.is_discarded())
        return Fail(where + ": " + (folder / "GameSkin.json").string() + " is not JSON");
    MonoBehaviour* skin = NewBuiltin<MonoBehaviour>(skinName);
    json fields;
    // The object of the built-in table is passed in, so the skin keeps its fixed identifier and
    // instance ID instead of becoming a new object.
    if (skin == nullptr || MakeScriptObject(spec, where, skin, fields) == nullptr)
        return false;
    skin->SetName("GameSkin");
    m_Pending.push_back({skin, std::move(fields), where, nullptr, nullptr, m_BuiltinFile, m_BuiltinFile});
    return true;
}

// Opens the data with FreeType just long enough to read the metrics and the family name, then sets
// up the three objects. No glyph is drawn, and the texture is written blank. The material's values
// are returned in materialFields for the caller to queue, because they refer to the texture.
bool ContentBuilder::MakeDynamicFont(Font& font, Texture2D& texture, Material& material, std::vector<UInt8> data, int size,
                                     const std::string& alias, const json& textureReference, const std::string& where,
                                     json& materialFields)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float ascent = 0.0f, lineSpacing = 0.0f;
    std::string family;
    // A call in this chain runs if the one before it succeeded. After a failure the two pointers
    // tell what has been opened and needs to be released.
    const bool opened = FT_Init_FreeType(&library) == 0 &&
                        FT_New_Memory_Face(library, data.data(), FT_Long(data.size()), 0, &face) == 0 &&
                        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) == 0;
    if (opened)
    {
        // FreeType gives these metrics in 1/64 of a pixel, so a value of 928 is 14.5 pixels.
        ascent = float(face->size->metrics.ascender) / 64.0f;
        lineSpacing = float(face->size->metrics.height) / 64.0f;
        family = face->family_name != nullptr ? face->family_name : "";
    }
    // Released after a failure as well, the face before the library it came from. The face reads
    // from data without owning it, so data must stay unchanged up to here.
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
    if (!opened || family.empty())
        return Fail(Join(where, "not a font FreeType reads"));

    texture.SetName("Font Texture");
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(size);
    font.SetAscent(ascent);
    font.SetLineSpacing(lineSpacing);
    // The face's own name leads. An alias that equals it is not added a second time, and fonts
    // imported from content pass an empty one.
    std::vector<std::string> names = {family};
    if (!alias.empty() && alias != family)
        names.push_back(alias);
    font.SetFontNames(names);
    font.SetFontData(data);
    font.SetTexture(PPtr<Texture>(&texture));
    // The texture as the font clears it for its glyphs when it loads.
    if (!texture.InitTexture(int(font.GetTexWidth()), int(font.GetTexHeight()), kTexFormatAlpha8, 0, 1, 0))
        return Fail(Join(where, "the font's texture could not be made"));
    // New pixel storage holds whatever memory held before: it is written to the file.
    std::memset(texture.GetRawImageData(), 0, size_t(texture.GetCompleteImageSize()));
    texture.UpdateImageData();
    material.SetName("Font Material");
    font.SetMaterial(PPtr<Material>(&material));
    // The same form that a Material asset has in the content, so the font's material goes through
    // the same conversion as any other.
    const json spec = {{"shader", "GUI/Text Shader"}, {"properties", {{"_MainTex", {{"texture", textureReference}}}}}};
    std::string error;
    if (!m_BuiltinShaders.MaterialFields(spec, materialFields, error))
        return Fail(Join(where, "the font's material: " + error));
    return true;
}

// Gives the object the file's next number and records the place in the file and in m_Locations.
// There is no test for an earlier place: PlaceAsset prevents a second one by asset.file, and
// ApplyPendingFields looks a script up in m_Locations before it calls this.
void ContentBuilder::Place(Object& object, int file)
{
    OutputFile& output = m_Files[file];
    const SInt32 identifier = output.nextIdentifier++;
    output.objects.push_back({&object, identifier});
    m_Locations[object.GetInstanceID()] = {file, identifier};
}

// The first file to ask gets the asset. A later call for another file changes nothing, and the
// objects are reached from there as external ones. Numbers follow the order of asset.objects, so
// the main object has the lowest.
bool ContentBuilder::PlaceAsset(Asset& asset, int file)
{
    if (asset.file != -1)
        return true;
    asset.file = file;
    for (Object* object : asset.objects)
        Place(*object, file);
    return true;
}

// Returns the script object for a class, an assembly and a bundle, and makes it at first use. A
// built-in script has its place in the built-in file from the start. Any other gets one later,
// when ApplyPendingFields meets a reference to it.
MonoScript* ContentBuilder::GetScript(const std::string& className, const std::string& assemblyName,
                                      const std::string& bundle, const std::string& where, int scriptType)
{
    const std::string key = bundle + "\n" + className;
    auto found = m_Scripts.find({key, assemblyName});
    if (found != m_Scripts.end())
        return found->second;
    // Splits at the last dot: "Game.UI.Menu" has the namespace "Game.UI" and the name "Menu".
    // Without a dot the namespace is empty.
    const size_t dot = className.rfind('.');
    const std::string nameSpace = dot == std::string::npos ? std::string() : className.substr(0, dot);
    const std::string name = dot == std::string::npos ? className : className.substr(dot + 1);
    // The engine's own scripts with a built-in entry (the terrain) live in the built-in resources,
    // where the engine finds them by their identifier: one object however many bundles use it.
    bool builtin = false;
    if (nameSpace == "KorvaEngine" && assemblyName == "KorvaEngine.dll")
    {
        for (const BuiltinResourceName& entry : GetBuiltinResourceNames())
            builtin = builtin || (std::string(entry.className) == "MonoScript" && name == entry.name);
    }
    // A key without a bundle name. A built-in script made for one bundle is found again under it
    // for the next, which then gets its own key pointing to the same object.
    const std::string builtinKey = "\n" + className;
    if (builtin)
    {
        auto made = m_Scripts.find({builtinKey, assemblyName});
        if (made != m_Scripts.end())
            return m_Scripts[{key, assemblyName}] = made->second;
    }
    MonoScript* script = builtin ? NewBuiltin<MonoScript>(name.c_str()) : CreateObject<MonoScript>();
    if (script == nullptr)
        return nullptr;
    // The order matters: the names are set before the cache is rebuilt from them, and the cache is
    // rebuilt before the type is read.
    script->Init(name, nameSpace, assemblyName);
    script->SetName(name.c_str());
    script->RebuildCache();
    if (script->GetScriptType() != scriptType)
    {
        if (builtin)
        {
            // NewBuiltin has already entered the script in the file, in m_Locations and in
            // m_Builtins. The entries are removed before the object is deleted, or they would keep
            // a pointer or an ID that no longer stands for anything.
            auto& objects = m_Files[m_BuiltinFile].objects;
            objects.erase(std::remove_if(objects.begin(), objects.end(), [script](const auto& item) { return item.first == script; }),
                          objects.end());
            m_Locations.erase(script->GetInstanceID());
            m_Builtins.erase({name, MonoScript::kClassID});
        }
        DeleteObject(script);
        const char* base = scriptType == kScriptTypeMonoBehaviourDerived ? "MonoBehaviour" : "ScriptableObject";
        Fail(Join(where, "no script class " + className + " derived from " + base + " in " + assemblyName));
        return nullptr;
    }
    m_Scripts[{key, assemblyName}] = script;
    if (builtin)
        m_Scripts[{builtinKey, assemblyName}] = script;
    return script;
}

// Checks one component's spec, adds the component to the game object and queues its fields.
// "class" names a native component, "script" a script class for a MonoBehaviour. No file is chosen
// here: MakeHierarchy places the components behind their game object once they have been made.
bool ContentBuilder::MakeComponent(GameObject& gameObject, const json& spec, const std::string& where, Scope& scope,
                                   Asset* asset, int file, int placeIn)
{
    if (!spec.is_object())
        return Fail(Join(where, "a component must be an object"));
    if (!CheckKeys(spec, {"class", "script", "assembly", "fields"}, where, m_Error))
        return false;
    json fields = spec.value("fields", json::object());
    if (!fields.is_object())
        return Fail(Join(where, "\"fields\" must be an object"));
    Component* component = nullptr;
    std::string label;
    if (spec.contains("script"))
    {
        if (!spec["script"].is_string() || spec.contains("class"))
            return Fail(Join(where, "\"script\" names one script class (and no \"class\")"));
        label = spec["script"].get<std::string>();
        const std::string assembly = spec.value("assembly", m_DefaultScriptAssembly);
        MonoScript* script = GetScript(label, assembly, BundleOf(asset, file), Join(where, label));
        if (script == nullptr)
            return false;
        MonoBehaviour* behaviour = CreateObject<MonoBehaviour>();
        gameObject.AppendComponentNoAwake(behaviour);
        // The script's fields come with its instance: bind it before the fields are set.
        behaviour->SetScript(script->GetInstanceID());
        if (behaviour->GetInstance() == nullptr)
            return Fail(Join(where, label + ": the script's instance could not be made"));
        component = behaviour;
        if (fields.contains("m_Script"))
            return Fail(Join(where, label + ": m_Script is set by the builder from \"script\""));
        // As a field, the script passes through the resolver, which places it and records the
        // reference.
        fields["m_Script"] = {{"$instance", script->GetInstanceID()}};
    }
    else
    {
        if (!spec.contains("class") || !spec["class"].is_string())
            return Fail(Join(where, "a component needs \"class\" or \"script\""));
        label = spec["class"].get<std::string>();
        const int classID = Object::StringToClassID(label);
        // MonoBehaviour itself is refused as a class, because it would have no script; "script" is
        // the way to get one.
        if (classID == -1 || !Object::IsDerivedFromClassID(classID, Component::kClassID) ||
            classID == MonoBehaviour::kClassID)
            return Fail(Join(where, label + " is not a component class of this engine"));
        if (classID == Transform::kClassID)
        {
            // MakeHierarchy has already given the game object its Transform, so this entry just
            // supplies fields for it. A count other than 1 means that another component was listed
            // before it.
            component = gameObject.GetTransformPtr();
            if (gameObject.GetComponentCount() != 1)
                return Fail(Join(where, "Transform must come first"));
        }
        else
        {
            component = CreateObject<Component>(classID);
            if (component == nullptr)
                return Fail(Join(where, "cannot create " + label));
            gameObject.AppendComponentNoAwake(component);
        }
    }
    // MakeHierarchy queues the parent and child links itself and AppendComponentNoAwake ties the
    // component to its game object, so a value from the content would compete with those.
    for (const char* owned : {"m_GameObject", "m_Father", "m_Children"})
    {
        if (fields.contains(owned))
            return Fail(Join(where, label + ": " + owned + " is set by the builder from the hierarchy"));
    }
    m_Pending.push_back({component, std::move(fields), Join(where, label), &scope, asset, file, placeIn});
    return true;
}

// Produces the game object spec that an instance stands for: a copy of the prefab's spec with the
// instance's values and overrides laid over it. The parsed file is kept in m_Prefabs unchanged, so
// the next instance of the same prefab starts afresh and reads nothing from disk.
bool ContentBuilder::ExpandPrefabInstance(const json& instance, const std::string& where, json& expanded)
{
    if (!CheckKeys(instance, {"prefab", "name", "tag", "layer", "active", "override"}, where, m_Error))
        return false;
    if (!instance["prefab"].is_string())
        return Fail(Join(where, "\"prefab\" must be a path"));
    const std::string path = instance["prefab"].get<std::string>();
    auto cached = m_Prefabs.find(path);
    if (cached == m_Prefabs.end())
    {
        json prefab;
        if (!ReadJson(path, prefab))
            return Fail(Join(where, m_Error));
        if (!prefab.is_object())
            return Fail(path + ": a prefab is one game object");
        cached = m_Prefabs.emplace(path, std::move(prefab)).first;
    }
    expanded = cached->second;
    // These are taken over as they stand, and a key that the instance lacks keeps the prefab's
    // value.
    for (const char* key : {"name", "tag", "layer", "active"})
    {
        if (instance.contains(key))
            expanded[key] = instance[key];
    }
    const json& overrides = Member(instance, "override", json::value_t::object);
    if (!overrides.is_object())
        return Fail(Join(where, "\"override\" must map component classes to fields"));
    json& components = expanded["components"];
    // operator[] has just added a null entry if the prefab lists no components, and that becomes
    // an empty list here.
    if (!components.is_array())
        components = json::array();
    for (const auto& [label, fields] : overrides.items())
    {
        if (!fields.is_object())
            return Fail(Join(where, "override: " + label + " must be an object of fields"));
        json* target = nullptr;
        for (json& component : components)
        {
            // The label may be a native class or a script class. When several components match,
            // the first one takes the override.
            if (component.is_object() && (component.value("class", "") == label || component.value("script", "") == label))
            {
                target = &component;
                break;
            }
        }
        if (target == nullptr && label == "Transform")
        {
            // A prefab may leave out its Transform, since MakeHierarchy makes one anyway. The new
            // entry goes to the front because MakeComponent refuses a Transform that is listed
            // after another component.
            components.insert(components.begin(), json{{"class", "Transform"}});
            target = &components[0];
        }
        if (target == nullptr)
            return Fail(Join(where, "override: the prefab " + path + " has no component " + label));
        json& targetFields = (*target)["fields"];
        if (!targetFields.is_object())
            targetFields = json::object();
        // Merged by field name, one whole value at a time: overriding b in {a, b} keeps a, and an
        // overridden list replaces the prefab's list rather than extending it.
        for (const auto& [field, value] : fields.items())
            targetFields[field] = value;
    }
    return true;
}

// Walks the specs depth first with a stack of its own. For one spec it expands the prefab, makes
// the game object and its components, enters the object in the scopes, places it and pushes its
// children. Component fields and parent links are queued, because they may name objects that do
// not exist yet. The stack points into roots, so roots must not change before the return.
bool ContentBuilder::MakeHierarchy(const json& roots, const std::string& fileName, Scope& scope, Asset* asset, int file,
                                   int placeIn, std::vector<GameObject*>* rootObjects)
{
    struct Work
    {
        const json* spec;
        // Shared with the children, whose specs point into the same tree, so the tree lives until
        // the last of them has been worked off.
        std::shared_ptr<const json> expanded;  // the spec, when it is an expanded prefab instance
        Transform* parent;
        std::string path;       // in the scene (or prefab)
        int nesting;
        std::string origin;     // the prefab file the spec comes from, for messages
        Scope* local;           // a prefab copy's own scope: references inside it use its names
        std::string localPath;  // the path there
        std::string chain;      // the prefabs expanded on the way here, outermost first
    };
    std::vector<Work> work;
    // Pushed in reverse because the stack returns the last entry first: of A, B and C, A is made
    // first. Objects are thus numbered in the order of the content file.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        work.push_back({&*it, nullptr, nullptr, std::string(), 0, std::string(), &scope, std::string(), std::string()});
    int made = 0;
    std::map<Transform*, std::vector<int>> children;
    std::vector<Transform*> transforms;
    while (!work.empty())
    {
        // Moved out of the vector, because pushing the children further down may relocate its
        // elements.
        Work item = std::move(work.back());
        work.pop_back();
        const std::string parentWhere = item.path.empty() ? fileName : fileName + ": " + item.path;
        // Kept current for Build, which reports it when a value of the wrong JSON kind throws
        // somewhere below.
        m_Context = parentWhere;
        if (!item.spec->is_object())
            return Fail(Join(parentWhere, "a game object must be an object"));
        while (item.spec->contains("prefab"))
        {
            // Children inherit the count, so it measures the expansions on the way down from a
            // root, and prefabs standing side by side do not add up. A prefab that contains itself
            // ends here instead of growing without end.
            if (++item.nesting > kMaxPrefabNesting)
                return Fail(Join(parentWhere, "prefabs nest too deep (a prefab that contains itself?)"));
            auto expanded = std::make_shared<json>();
            if (!ExpandPrefabInstance(*item.spec, parentWhere, *expanded))
                return false;
            // Read while item.spec still points to the instance. That spec may live in the tree
            // that item.expanded holds, and the tree can be freed when the new one is assigned, so
            // item.spec is set again directly after it.
            item.origin = item.spec->at("prefab").get<std::string>();
            item.chain = item.chain.empty() ? item.origin : item.chain + " > " + item.origin;
            // The copy gets its own scope, in which its objects go by the names of the prefab
            // file. With the prefab "Car" placed as "Red" below "Lot", a wheel is "Lot/Red/Wheel"
            // in the scene and "Car/Wheel" here, and references inside the prefab use the latter.
            m_Scopes.push_back(std::make_unique<Scope>());
            item.local = m_Scopes.back().get();
            item.localPath = m_Prefabs[item.origin].value("name", "GameObject");
            item.expanded = std::move(expanded);
            item.spec = item.expanded.get();
        }
        const json& spec = *item.spec;
        const std::string name = spec.value("name", "GameObject");
        const std::string path = item.path.empty() ? name : item.path + "/" + name;
        // Outside a prefab the local path is the full path. For a prefab's root it was set above,
        // and for the objects below it when they were pushed.
        if (item.localPath.empty() || item.local == &scope)
            item.localPath = path;
        const std::string where = fileName + ": " + path + (item.origin.empty() ? "" : " (from " + item.origin + ")");
        m_Context = where;
        if (!CheckKeys(spec, {"name", "tag", "layer", "active", "components", "children"}, where, m_Error))
            return false;
        if (name.empty() || name.find('/') != std::string::npos)
            return Fail(Join(where, "a game object's name must be non-empty and without \"/\""));

        // Counted before the object is made, so the file does not get past the limit. The chain in
        // the message shows which prefabs led here.
        if (++made > kMaxHierarchyObjects)
            return Fail(Join(where, "the file expands to more than " + std::to_string(kMaxHierarchyObjects) +
                                        " game objects" + (item.chain.empty() ? std::string() : " (prefabs " + item.chain + ")")));
        GameObject* gameObject = CreateObject<GameObject>();
        gameObject->SetName(name.c_str());
        json fields = json::object();
        // A tag or layer by its name, or by its number as it stands.
        auto number = [&](const char* key, const json& fallback, int (*lookup)(const std::string&), const char* field) {
            // A number is taken as it stands, so "layer": 8 sets m_Layer to 8, while a string such
            // as the default tag "Untagged" goes through the lookup, where -1 means that there is
            // no such name.
            const json value = spec.value(key, fallback);
            if (!value.is_string())
            {
                fields[field] = value;
                return true;
            }
            const int found = lookup(value.get<std::string>());
            if (found == -1)
                return Fail(Join(where, std::string("no ") + key + " named \"" + value.get<std::string>() + "\""));
            fields[field] = found;
            return true;
        };
        if (!number("tag", json("Untagged"), &StringToTag, "m_Tag") || !number("layer", json(0), &StringToLayer, "m_Layer"))
            return false;
        fields["m_IsActive"] = spec.value("active", json(true));
        std::string error;
        // These are plain values without references, so they are applied at once with an empty
        // resolver, and the layer can be checked right after.
        if (!ApplyFields(*gameObject, fields, ReferenceResolver(), error))
            return Fail(Join(where, error));
        if (gameObject->GetLayer() >= 32)
            return Fail(Join(where, "a layer is 0 to 31"));

        // References find game objects by path, so two children of one parent may not share a
        // name: a second "Lane/Ball" would hide the first.
        if (scope.objects.count(path) != 0)
            return Fail(Join(where, "two game objects have this path"));
        scope.objects[path] = gameObject;
        // Outside a prefab this writes the same entry as the line above. Inside one it makes the
        // object known under the prefab's own names.
        item.local->objects[item.localPath] = gameObject;
        Scope& local = *item.local;
        if (asset != nullptr)
            asset->objects.push_back(gameObject);
        else
            Place(*gameObject, file);

        Transform* transform = CreateObject<Transform>();
        // Appended ahead of the listed components, which makes the Transform component 0, as the
        // check in MakeComponent expects.
        gameObject->AppendComponentNoAwake(transform);
        const json& components = Member(spec, "components", json::value_t::array);
        if (!components.is_array())
            return Fail(Join(where, "\"components\" must be an array"));
        bool transformGiven = false;
        for (const json& component : components)
        {
            // value() is called after the test for an object, since it would throw on anything
            // else; a component that is no object is refused by MakeComponent.
            const bool isTransform = component.is_object() && component.value("class", "") == "Transform";
            if (isTransform && transformGiven)
                return Fail(Join(where, "more than one Transform"));
            transformGiven = transformGiven || isTransform;
            if (!MakeComponent(*gameObject, component, where, local, asset, file, placeIn))
                return false;
        }
        // Each component follows its game object, the transform first.
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            if (asset != nullptr)
                asset->objects.push_back(&component);
            else
                Place(component, file);
        }

        transforms.push_back(transform);
        // Gathered in the order in which the children are made, which becomes the order of
        // m_Children. An object without a parent is a root and is reported to the caller if it
        // asked for roots.
        if (item.parent != nullptr)
            children[item.parent].push_back(transform->GetInstanceID());
        else if (rootObjects != nullptr)
            rootObjects->push_back(gameObject);
        const json& childSpecs = Member(spec, "children", json::value_t::array);
        if (!childSpecs.is_array())
            return Fail(Join(where, "\"children\" must be an array"));
        for (auto it = childSpecs.rbegin(); it != childSpecs.rend(); ++it)
        {
            const std::string childName = it->is_object() ? it->value("name", "GameObject") : std::string();
            // In the file's own scope the local path is left empty and filled from the full path
            // when the child's turn comes. Inside a prefab it continues the prefab's path. The
            // child also inherits the nesting count and the chain of prefabs.
            work.push_back({&*it, item.expanded, transform, path, item.nesting, item.origin, item.local, item.local == &scope ? std::string() : item.localPath + "/" + childName, item.chain});
        }
        if (item.parent != nullptr)
        {
            // The father is linked with the fields, as a load does.
            json father = {{"$instance", item.parent->GetInstanceID()}};
            m_Pending.push_back({transform, {{"m_Father", father}}, where + ": Transform", &local, asset, file, placeIn});
        }
    }
    for (const auto& [parent, childIDs] : children)
    {
        // Queued after the walk, when the list of children is complete.
        json list = json::array();
        for (int id : childIDs)
            list.push_back({{"$instance", id}});
        m_Pending.push_back({parent, {{"m_Children", list}}, fileName + ": " + parent->GetGameObject().GetName(), &scope,
                             asset, file, placeIn});
    }
    return true;
}

// Joins the value to the asset's folder: "Wood.png" in Textures/Wood.asset means
// "Textures/Wood.png". An absolute value replaces the folder in the join and so reaches the check
// as an absolute path, which is refused. So is a value with "..", even if it would end up inside.
bool ContentBuilder::ReadImportedFile(const json& import, const char* key, const fs::path& folder, const std::string& where,
                                      std::string& file, std::string& bytes)
{
    file = (folder / import.value(key, "")).string();
    if (!IsSafeRelativePath(file))
        return Fail(Join(where, std::string("import: \"") + key + "\" must name a file inside the content folder"));
    std::ifstream stream(fs::path(m_Options.contentFolder) / file, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The iterators read from the stream's buffer and leave its state alone, so the state still
    // tells whether the file opened. An empty file passes with no bytes and is left for the caller
    // to judge.
    if (!stream.good() && !stream.eof())
        return Fail(Join(where, file + " cannot be read"));
    return true;
}

// Makes the object that an .asset file describes. With "script" it is a script object; otherwise
// "class" names a native class, and "import" may read files beside the asset. Imports fill the
// object directly or through importedFields, which join the queued fields at the end. Clips and
// avatars are just noted in m_RigImports, because they are made from fields that have not been
// applied yet.
bool ContentBuilder::MakeAssetObject(Asset& asset, const json& spec, const std::string& where)
{
    if (spec.is_object() && spec.contains("script"))
    {
        json fields;
        MonoBehaviour* object = MakeScriptObject(spec, where, nullptr, fields, asset.bundle);
        if (object == nullptr)
            return false;
        object->SetName(spec.value("name", fs::path(asset.path).stem().string()).c_str());
        asset.main = object;
        asset.objects.push_back(object);
        m_Pending.push_back({object, std::move(fields), where, nullptr, &asset, -1, -1});
        return true;
    }
    if (!spec.is_object() || !CheckKeys(spec, {"class", "name", "import", "fields", "shader", "properties"}, where, m_Error))
        return m_Error.empty() ? Fail(Join(where, "an asset must be an object")) : false;
    m_Context = where;
    if (!spec.contains("class") || !spec["class"].is_string())
        return Fail(Join(where, "an asset needs its \"class\""));
    const std::string className = spec["class"].get<std::string>();
    const int classID = Object::StringToClassID(className);
    // Components and game objects come from prefabs and managers from the settings, so none of
    // them can be an asset. The class must derive from NamedObject, as the object is given a name
    // right away.
    if (classID == -1 || Object::IsDerivedFromClassID(classID, Component::kClassID) ||
        Object::IsDerivedFromClassID(classID, GameManager::kClassID) || classID == GameObject::kClassID ||
        !Object::IsDerivedFromClassID(classID, NamedObject::kClassID))
        return Fail(Join(where, className + " is not an asset class of this engine"));
    Object* object = CreateObject<Object>(classID);
    if (object == nullptr)
        return Fail(Join(where, "cannot create " + className));
    // Without "name" the file name serves: Textures/Wood.asset gives "Wood".
    object->SetName(spec.value("name", fs::path(asset.path).stem().string()).c_str());
    asset.main = object;
    asset.objects.push_back(object);

    const json& import = Member(spec, "import", json::value_t::object);
    if (!import.is_object())
        return Fail(Join(where, "\"import\" must be an object"));
    const fs::path folder = fs::path(asset.path).parent_path();
    json importedFields = json::object();  // what the import sets through the fields, before "fields"
    if (classID == Mesh::kClassID && !import.empty())
    {
        std::string error;
        if (!ImportMesh(import, m_Options.contentFolder, folder.string(), static_cast<Mesh&>(*object), error))
            return Fail(Join(where, error));
        // Set once more, so that the spec's name holds whatever name the import may have put on
        // the mesh.
        object->SetName(spec.value("name", fs::path(asset.path).stem().string()).c_str());
    }
    else if (classID == Texture2D::kClassID && !import.empty())
    {
        std::string file, bytes;
        if (!CheckKeys(import, {"png"}, where + ": import", m_Error) || !ReadImportedFile(import, "png", folder, where, file, bytes))
            return false;
        if (bytes.empty() ||
            !LoadPNGIntoTexture(static_cast<Texture2D&>(*object), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            return Fail(Join(where, file + " is not a PNG image"));
    }
    else if (classID == AudioClip::kClassID && !import.empty())
    {
        std::string file, bytes;
        // One format at a time: when "ogg" is there, a "wav" beside it counts as an unknown key.
        const bool ogg = import.contains("ogg");
        const char* key = ogg ? "ogg" : "wav";
        if (!CheckKeys(import, {key}, where + ": import", m_Error) || !ReadImportedFile(import, key, folder, where, file, bytes))
            return false;
        if (ogg && (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0))
            return Fail(Join(where, file + " is not an Ogg file"));
        // A WAV file begins with "RIFF", a size of four bytes and "WAVE", so at least 12 bytes
        // must be there before the second comparison, which would throw on a shorter string.
        if (!ogg && (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0))
            return Fail(Join(where, file + " is not a WAV file"));
        // Decoded in full at build time, so that a damaged file stops the build with a reason
        // instead of going silent in the player.
        if (const std::string fault = CheckSoundDecodes(ogg ? audiokit::kSoundTypeOGGVORBIS : audiokit::kSoundTypeWAV, bytes);
            !fault.empty())
            return Fail(Join(where, file + " does not decode: " + fault));
        // The clip keeps the file as it stands: when it loads, the audio kit decodes it to learn
        // its length and that it decodes, keeps the compressed file (an Ogg one) and decodes it
        // again at its first play, read or record. Set through its fields, so that nothing here
        // loads (and drops) the data.
        importedFields = {{"m_Type", int(ogg ? audiokit::kSoundTypeOGGVORBIS : audiokit::kSoundTypeWAV)}, {"m_Stream", 0},
                          {"m_AudioData", json(std::vector<uint8_t>(bytes.begin(), bytes.end()))}};
    }
    else if (classID == Font::kClassID && !import.empty())
    {
        std::string file, bytes;
        if (!CheckKeys(import, {"ttf", "size"}, where + ": import", m_Error) || !ReadImportedFile(import, "ttf", folder, where, file, bytes))
            return false;
        const json size = import.value("size", json(16));
        // The kind is tested before the value, so a string or 16.5 is refused before get<int> is
        // reached.
        if (!size.is_number_integer() || size.get<int>() < 1 || size.get<int>() > 500)
            return Fail(Join(where, "import: \"size\" is the font's size in pixels, 1 to 500"));
        // The font's texture and material belong to its asset.
        Texture2D* texture = CreateObject<Texture2D>();
        Material* material = CreateObject<Material>();
        if (texture == nullptr || material == nullptr)
            return Fail(Join(where, "cannot create the font's texture and material"));
        // The font itself was added above as the first object, so placing the asset numbers font,
        // texture and material one after the other in the same file.
        asset.objects.push_back(texture);
        asset.objects.push_back(material);
        json materialFields;
        // The texture is named by instance ID, as it has no path of its own in the content. The
        // empty alias leaves the font with the family name from its file.
        if (!MakeDynamicFont(static_cast<Font&>(*object), *texture, *material, std::vector<UInt8>(bytes.begin(), bytes.end()),
                             size.get<int>(), std::string(), {{"$instance", texture->GetInstanceID()}}, Join(where, file),
                             materialFields))
            return false;
        m_Pending.push_back({material, std::move(materialFields), where + ": Font Material", nullptr, &asset, -1, -1});
    }
    else if (classID == SubstanceArchive::kClassID && !import.empty())
    {
        // A procedural package of the kit's format, kept as it stands.
        std::string file, bytes;
        if (!CheckKeys(import, {"package"}, where + ": import", m_Error) ||
            !ReadImportedFile(import, "package", folder, where, file, bytes))
            return false;
        if (bytes.size() < 4 || bytes.compare(0, 4, "KPKG") != 0)
            return Fail(Join(where, file + " is not a procedural package"));
        importedFields = {{"m_PackageData", json(std::vector<uint8_t>(bytes.begin(), bytes.end()))}};
    }
    else if (classID == AnimatorController::kClassID && !import.empty())
    {
        std::string file, text, error;
        if (!CheckKeys(import, {"controller"}, where + ": import", m_Error) ||
            !ReadImportedFile(import, "controller", folder, where, file, text))
            return false;
        if (!ImportAnimatorController(file, text, static_cast<AnimatorController&>(*object), importedFields, error))
            return Fail(Join(where, error));
    }
    else if (classID == AnimationClip::kClassID && !import.empty())
    {
        // Compiled from the clip's curves once its fields are in place.
        if (!CheckKeys(import, {"muscleClip"}, where + ": import", m_Error))
            return false;
        // import is not empty and holds no other key at this point, so "muscleClip" is known to be
        // there.
        if (!import["muscleClip"].is_object())
            return Fail(Join(where, "import: \"muscleClip\" is an object of the compiled clip's options"));
        m_RigImports.push_back({object, import["muscleClip"], nullptr, "", where});
    }
    else if (classID == Avatar::kClassID && !import.empty())
    {
        // Built from the prefab's hierarchy once its transforms have their fields.
        if (!CheckKeys(import, {"prefab", "rootMotion", "human"}, where + ": import", m_Error))
            return false;
        if (!import.value("prefab", json()).is_string() || !import.value("rootMotion", json("")).is_string())
            return Fail(Join(where, "import: \"prefab\" names a prefab file and \"rootMotion\" a transform"));
        const std::string prefab = import["prefab"].get<std::string>();
        // The cast further down depends on this test: for a .prefab file LoadAsset makes the main
        // object a game object.
        if (fs::path(prefab).extension() != ".prefab")
            return Fail(Join(where, "import: \"prefab\" must name a .prefab file"));
        // Loaded for the same bundle as the avatar. Loading queues the fields of the prefab's
        // transforms, so they are applied before FinishRigImports reads the hierarchy. It does not
        // put the prefab into a file; that still takes a reference to it.
        Asset* rig = LoadAsset(prefab, where, asset.bundle);
        if (rig == nullptr)
            return false;
        m_RigImports.push_back({object, import.value("human", json()), static_cast<GameObject*>(rig->main),
                                import.value("rootMotion", ""), where});
    }
    else if (classID == NavMesh::kClassID && !import.empty())
    {
        std::string file, bytes, error;
        if (!CheckKeys(import, {"navmesh"}, where + ": import", m_Error) ||
            !ReadImportedFile(import, "navmesh", folder, where, file, bytes))
            return false;
        if (!ImportNavMeshSet(bytes, file, importedFields, error))
            return Fail(Join(where, error));
    }
    else if (classID == TerrainData::kClassID && !import.empty())
    {
        if (!CheckKeys(import, {"heightmap", "size", "detailResolution", "detailResolutionPerPatch", "details"},
                       where + ": import", m_Error))
            return false;
        TerrainImportFiles files;
        // The height map is optional: without the key the bytes stay empty and ImportTerrainData
        // decides what that means.
        if (import.contains("heightmap") && !ReadImportedFile(import, "heightmap", folder, where, files.heightmapFile, files.heightmapBytes))
            return false;
        const json details = import.value("details", json::array());
        if (!details.is_array())
            return Fail(Join(where, "import: \"details\" is a list of detail layer pictures"));
        for (const json& name : details)
        {
            std::string file, bytes;
            // The name is wrapped in an object with one key, so that ReadImportedFile can check
            // and read it just like a file named directly in the import block.
            if (!name.is_string() || !ReadImportedFile({{"details", name}}, "details", folder, where, file, bytes))
                return name.is_string() ? false : Fail(Join(where, "import: \"details\" is a list of file names"));
            files.detailFiles.push_back(file);
            files.detailBytes.push_back(bytes);
        }
        std::string error;
        if (!ImportTerrainData(static_cast<TerrainData&>(*object), import, files, error))
            return Fail(Join(where, error));
    }
    else if (classID == TextAsset::kClassID && !import.empty())
    {
        // The file's bytes as they stand (a byte-order mark and CR LF line ends stay): the reader
        // of the asset decides what they mean.
        std::string file, bytes;
        if (!CheckKeys(import, {"text"}, where + ": import", m_Error) || !ReadImportedFile(import, "text", folder, where, file, bytes))
            return false;
        static_cast<TextAsset&>(*object).AssignScriptText(bytes);
    }
    else if (!import.empty())
        return Fail(Join(where, "a " + className + " cannot be imported"));

    json fields = spec.value("fields", json::object());
    if (!fields.is_object())
        return Fail(Join(where, "\"fields\" must be an object"));
    // "fields" is laid over what the import produced, so a value given by hand wins: "m_Stream": 1
    // beside a "wav" replaces the import's 0.
    for (auto& [key, value] : fields.items())
        importedFields[key] = value;
    fields = std::move(importedFields);
    if (spec.contains("shader") || spec.contains("properties"))
    {
        if (classID != Material::kClassID)
            return Fail(Join(where, "only a Material has \"shader\" and \"properties\""));
        // The loop below would overwrite these two without a word, so giving them both ways is an
        // error.
        if (fields.contains("m_Shader") || fields.contains("m_SavedProperties"))
            return Fail(Join(where, "m_Shader and m_SavedProperties are set from \"shader\" and \"properties\""));
        json materialFields;
        std::string error;
        if (!m_BuiltinShaders.MaterialFields(spec, materialFields, error))
            return Fail(Join(where, error));
        for (auto& [key, value] : materialFields.items())
            fields[key] = value;
    }
    // The null scope means that such an asset cannot refer to a game object by path. The -1 for
    // its files does not matter, as the asset's own file is used when the fields are applied.
    m_Pending.push_back({object, std::move(fields), where, nullptr, &asset, -1, -1});
    return true;
}

// Returns the asset for a path and a bundle, reading its file the first time and taking it from
// m_Assets after that. The result has no place in a file yet: the caller places it, or
// ApplyPendingFields does when a reference leads to it. Null means failure, with the reason in
// m_Error.
Asset* ContentBuilder::LoadAsset(const std::string& path, const std::string& where, const std::string& bundle)
{
    // A bundle has its own copy of every asset it holds: its file is loaded apart from the data's.
    const std::string key = bundle + "\n" + path;
    auto found = m_Assets.find(key);
    if (found != m_Assets.end())
        return found->second.get();
    json spec;
    if (!ReadJson(path, spec))
    {
        Fail(Join(where, m_Error));
        return nullptr;
    }
    auto asset = std::make_unique<Asset>();
    asset->path = path;
    asset->bundle = bundle;
    Asset* result = asset.get();
    // Entered before its objects are made. The fields wait in m_Pending and are resolved later, so
    // two assets that refer to each other find both entries here instead of loading one another
    // without end.
    m_Assets[key] = std::move(asset);
    const std::string extension = fs::path(path).extension().string();
    if (extension == ".prefab")
    {
        m_Scopes.push_back(std::make_unique<Scope>());
        std::vector<GameObject*> roots;
        // The prefab is passed as a list with one root. The list is a temporary that lasts until
        // the call returns, which is as long as the pointers into it are used. Both file numbers
        // are -1, since the asset has no place yet.
        if (!MakeHierarchy(json::array({spec}), path, *m_Scopes.back(), result, -1, -1, &roots))
            return nullptr;
        result->main = roots.front();
        // The root first: it is what the asset's path names.
        auto position = std::find(result->objects.begin(), result->objects.end(), result->main);
        // Moves the root to the front and keeps the order of the others, so that it gets the
        // asset's first number.
        std::rotate(result->objects.begin(), position, position + 1);
    }
    else if (extension == ".asset")
    {
        if (!MakeAssetObject(*result, spec, path))
            return nullptr;
    }
    else
    {
        Fail(Join(where, path + ": an asset file ends in .asset or .prefab"));
        return nullptr;
    }
    return result;
}


// A behaviour of the class, or of a class derived from it (a field of a base class may hold any
// of its subclasses).
static bool ScriptClassDerivesFrom(const MonoBehaviour& behaviour, const std::string& className)
{
    if (behaviour.GetScriptClassName() == className)
        return true;
    // Starts at the class itself and goes up through its parents until there is none left.
    // mono_class_get_name gives the name without the namespace, so a class inside a namespace is
    // matched here by its short name.
    for (MonoClass* klass = behaviour.GetClass(); klass != nullptr; klass = mono_class_get_parent(klass))
    {
        if (className == mono_class_get_name(klass))
            return true;
    }
    return false;
}
// Turns a reference from a field's JSON into an instance ID in three steps: find the target by
// whichever key is present, go on to one of its components if "component" is given, and check the
// result against the class the field expects. Null is a valid empty reference and gives 0. An
// asset that was not met before is loaded here, which may add to m_Pending.
bool ContentBuilder::Resolve(const json& value, const std::string& expectedClass, const PendingFields& pending,
                             int& instanceID, std::string& error)
{
    instanceID = 0;
    if (value.is_null())
        return true;
    Object* target = nullptr;
    // value() throws for anything that is no object, such as a bare number. Build catches that and
    // reports it together with m_Context.
    const std::string componentName = value.value("component", "");
    // The form the builder uses for links it makes itself, such as fathers, children and scripts,
    // where the object is known but has no path to name it by.
    if (value.contains("$instance"))
        target = Object::IDToPointer(value["$instance"].get<int>());
    else if (value.contains("object"))
    {
        if (!CheckKeys(value, {"object", "component"}, "", error))
            return false;
        if (pending.scope == nullptr || !value["object"].is_string())
        {
            error = "only objects of a scene or prefab refer to game objects by path";
            return false;
        }
        // For a component inside a prefab copy this is the copy's own scope, so the names to use
        // are those of the prefab file and not those of the scene around it.
        auto found = pending.scope->objects.find(value["object"].get<std::string>());
        if (found == pending.scope->objects.end())
        {
            error = "no game object \"" + value["object"].get<std::string>() + "\" here";
            return false;
        }
        target = found->second;
    }
    else if (value.contains("asset"))
    {
        if (!CheckKeys(value, {"asset", "component"}, "", error))
            return false;
        if (!value["asset"].is_string())
        {
            error = "\"asset\" must be a path";
            return false;
        }
        // Loaded for the bundle that the referring object belongs to, so an object in a bundle
        // gets the bundle's own copy and does not point into the data folder.
        Asset* asset = LoadAsset(value["asset"].get<std::string>(), "", BundleOf(pending.asset, pending.file));
        if (asset == nullptr)
        {
            error = m_Error;
            return false;
        }
        target = asset->main;
    }
    else if (value.contains("builtin"))
    {
        if (!CheckKeys(value, {"builtin", "class"}, "", error))
            return false;
        const std::string name = value["builtin"].is_string() ? value["builtin"].get<std::string>() : std::string();
        // One built-in name can stand for objects of several classes. When the reference gives no
        // "class", the class the field expects picks among them.
        const int classID = Object::StringToClassID(value.value("class", expectedClass));
        auto found = m_Builtins.find({name, classID});
        if (found == m_Builtins.end())
        {
            error = "no built-in resource \"" + name + "\" of class " + value.value("class", expectedClass);
            return false;
        }
        target = found->second;
    }
    else if (value.contains("script"))
    {
        // A script class itself, as an animation clip's curve on a script's field names it.
        if (!CheckKeys(value, {"script", "assembly"}, "", error))
            return false;
        if (!value["script"].is_string() || !value.value("assembly", json("")).is_string())
        {
            error = "\"script\" names a class and \"assembly\" its assembly";
            return false;
        }
        // The bundle matters here as well: a bundled object refers to the bundle's own script
        // object unless the script is a built-in one.
        target = GetScript(value["script"].get<std::string>(), value.value("assembly", m_DefaultScriptAssembly),
                           BundleOf(pending.asset, pending.file), "");
        if (target == nullptr)
        {
            error = m_Error;
            return false;
        }
    }
    else
    {
        error = "a reference is {\"object\": path}, {\"asset\": path}, {\"builtin\": name}, {\"script\": class} or null";
        return false;
    }
    if (target == nullptr)
    {
        error = "the reference names nothing";
        return false;
    }
    if (!componentName.empty())
    {
        // The cast below needs a game object, which "object" and a prefab asset give; a material
        // or a clip, for example, has no components to choose from.
        if (target->GetClassID() != GameObject::kClassID)
        {
            error = "\"component\" needs a game object";
            return false;
        }
        GameObject& gameObject = static_cast<GameObject&>(*target);
        target = nullptr;
        const int classID = Object::StringToClassID(componentName);
        for (int i = 0; i < gameObject.GetComponentCount() && target == nullptr; ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            // The name of a native class also matches components derived from it, while any other
            // name must equal the script's class name. The first match in component order is
            // taken.
            if (classID != -1 ? Object::IsDerivedFromClassID(component.GetClassID(), classID)
                              : component.GetClassID() == MonoBehaviour::kClassID &&
                                    static_cast<MonoBehaviour&>(component).GetScriptClassName() == componentName)
                target = &component;
        }
        if (target == nullptr)
        {
            error = std::string("the game object ") + gameObject.GetName() + " has no " + componentName;
            return false;
        }
    }
    // Script fields name their class "$Class": a native class, or a script class (a behaviour of it).
    const std::string expected = !expectedClass.empty() && expectedClass[0] == '$' ? expectedClass.substr(1) : expectedClass;
    const int expectedID = Object::StringToClassID(expected);
    // When the expected name is a native class, the target must derive from it. Otherwise the name
    // is taken for a script class, and the target must be a behaviour of that class or of one
    // derived from it.
    const bool matches =
        expectedID != -1 ? Object::IsDerivedFromClassID(target->GetClassID(), expectedID)
                         : target->GetClassID() == MonoBehaviour::kClassID &&
                               ScriptClassDerivesFrom(static_cast<MonoBehaviour&>(*target), expected);
    if (!matches)
    {
        error = "expected a reference to " + expected + ", got a " + Object::ClassIDToString(target->GetClassID());
        return false;
    }
    instanceID = target->GetInstanceID();
    // Kept for the asset in addition to the file's own set: the preload ranges of bundles and the
    // dependency lists of resources are walked from asset to asset along these entries.
    if (pending.asset != nullptr)
        pending.asset->references.insert(instanceID);
    return true;
}

// Works until the queue is empty, including what resolving appends on the way, so assets get
// loaded as far as something refers to them. A newly found asset is placed as soon as its
// reference is resolved, while its own fields wait at the back, so its file is known when their
// turn comes.
bool ContentBuilder::ApplyPendingFields()
{
    while (!m_Pending.empty())
    {
        // Moved out and removed first, because resolving a reference can push onto the queue while
        // this entry is in use.
        PendingFields pending = std::move(m_Pending.front());
        m_Pending.pop_front();
        m_Context = pending.where;
        // The asset's file is looked up now, since it had none yet when the fields were queued.
        // file records the references, placeIn takes the assets they bring in. The two differ for
        // a level's objects, whose assets go into the level's shared file.
        const int file = pending.asset != nullptr ? pending.asset->file : pending.file;
        const int placeIn = pending.asset != nullptr ? pending.asset->file : pending.placeIn;
        const ReferenceResolver resolver = [&](const json& value, const std::string& expectedClass, int& instanceID,
                                               std::string& error) {
            if (!Resolve(value, expectedClass, pending, instanceID, error))
                return false;
            // 0 is the empty reference and needs no place. With file at -1 the owner itself is in
            // no file, as with a prefab that was loaded just for an avatar, and nothing is placed
            // on its behalf.
            if (instanceID != 0 && file != -1)
            {
                m_Files[file].references.insert(instanceID);
                // An asset goes with the first file that needs it.
                for (auto& [path, asset] : m_Assets)
                {
                    // The reference may lead to any object of an asset, such as a component of a
                    // prefab, so the whole list is searched. The asset is then placed as a whole.
                    if (asset->file == -1 && std::find(asset->objects.begin(), asset->objects.end(),
                                                       Object::IDToPointer(instanceID)) != asset->objects.end())
                        PlaceAsset(*asset, placeIn);
                }
                // Scripts are kept apart from the assets and carry no file number, so a missing
                // entry in m_Locations is what shows that one still needs a place.
                auto script = std::find_if(m_Scripts.begin(), m_Scripts.end(),
                                           [&](const auto& entry) { return entry.second->GetInstanceID() == instanceID; });
                if (script != m_Scripts.end() && m_Locations.count(instanceID) == 0)
                    Place(*script->second, placeIn);
            }
            return true;
        };
        std::string error;
        if (!ApplyFields(*pending.object, pending.fields, resolver, error))
            return Fail(Join(pending.where, error));
    }
    return true;
}

// Has to run after ApplyPendingFields: a clip is compiled from its curve fields and an avatar from
// the poses of the prefab's transforms, and both are at their defaults before that.
bool ContentBuilder::FinishRigImports()
{
    for (const RigImport& import : m_RigImports)
    {
        // A new string for each import, since ImportAvatar takes any text in it for a failure.
        std::string error;
        const bool made = import.avatarRoot != nullptr
                              ? ImportAvatar(static_cast<Avatar&>(*import.object), *import.avatarRoot, import.rootMotion,
                                             import.options, error)
                              : ImportMuscleClip(static_cast<AnimationClip&>(*import.object), import.options, error);
        if (!made)
            return Fail(Join(import.where, error));
    }
    return true;
}

// Level 0 goes into mainData behind the managers. The later ones get files of their own, counted
// from 0, while the shared files keep the level's index: index 1 means "level0" and
// "sharedassets1.assets".
bool ContentBuilder::MakeLevel(int levelIndex, const std::string& scenePath)
{
    const int levelFile = levelIndex == 0 ? 0 : AddFile("level" + std::to_string(levelIndex - 1), "level" + std::to_string(levelIndex - 1), 1);
    // The level's assets go to its shared file, whose object 1 lists them for preloading.
    const std::string shared = "sharedassets" + std::to_string(levelIndex) + ".assets";
    return MakeLevelObjects(scenePath, levelFile, AddFile(shared, shared, 2));
}

// Serves the project's levels and those of bundles alike; the caller has made the two files and
// decided on their names and first numbers. The scene's managers and its game objects share one
// scope, so a manager's fields can name the scene's objects by path.
bool ContentBuilder::MakeLevelObjects(const std::string& scenePath, int levelFile, int sharedFile)
{
    json scene;
    if (!ReadJson(scenePath, scene))
        return false;
    if (!scene.is_object() || !CheckKeys(scene, {"objects", "settings"}, scenePath, m_Error))
        return m_Error.empty() ? Fail(scenePath + ": a scene is an object with \"objects\"") : false;
    const json& objects = Member(scene, "objects", json::value_t::array);
    if (!objects.is_array())
        return Fail(scenePath + ": \"objects\" must be an array");
    // Entered here so that WriteFiles gives this file the preload list it has kept number 1 for.
    m_SharedAssetsFiles.push_back(sharedFile);
    m_Scopes.push_back(std::make_unique<Scope>());
    // The scene's own managers, by class name, with their fields.
    const json& settings = scene.value("settings", json::object());
    if (!settings.is_object())
        return Fail(scenePath + ": \"settings\" must be an object");
    for (const auto& [className, fields] : settings.items())
    {
        const int classID = Object::StringToClassID(className);
        if (classID == -1 || !Object::IsDerivedFromClassID(classID, LevelGameManager::kClassID) || !fields.is_object())
            return Fail(scenePath + ": settings: " + className + " is not a scene manager of this engine");
        Object* manager = CreateObject<Object>(classID);
        if (manager == nullptr)
            return Fail(scenePath + ": cannot create " + className);
        // Placed ahead of the hierarchy, so the scene's managers have lower numbers than its game
        // objects.
        Place(*manager, levelFile);
        // Queued with the scope of the whole scene. The scope is still empty at this point, but
        // the fields are applied after MakeHierarchy has filled it.
        m_Pending.push_back({manager, fields, scenePath + ": " + className, m_Scopes.back().get(), nullptr, levelFile, sharedFile});
    }
    return MakeHierarchy(objects, scenePath, *m_Scopes.back(), nullptr, levelFile, sharedFile, nullptr);
}

// Loads each .asset and .prefab below Resources/ and places it at once, whether anything refers to
// it or not. Levels resolve their references later, so an asset that a level uses too stays in the
// resources file. Without the folder no such file is made.
bool ContentBuilder::MakeResources()
{
    const fs::path folder = fs::path(m_Options.contentFolder) / "Resources";
    if (!fs::is_directory(folder))
        return true;
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".asset" || extension == ".prefab"))
            // Lexically, so that a linked file keeps its place below Resources/ (its resource path).
            paths.push_back(entry.path().lexically_relative(m_Options.contentFolder).generic_string());
    }
    // The directory lists its entries in no particular order, and sorting keeps the numbering the
    // same from build to build. It also settles ties in the stable sort below: a.asset and
    // a.prefab share a key and keep their path order.
    std::sort(paths.begin(), paths.end());
    m_ResourcesFile = AddFile(kResourcesFileName, kResourcesFileName, 1);
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& path : paths)
    {
        // Drops the folder and the extension: "Resources/UI/Logo.prefab" becomes "UI/Logo" before
        // ToLowerPath turns it into the key.
        std::string key = fs::path(path.substr(std::string("Resources/").size())).replace_extension().generic_string();
        keyed.push_back({ResourceManager::ToLowerPath(key), path});
    }
    // In the table's key order, so that the objects are first met (and numbered) in that order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, path] : keyed)
    {
        Asset* asset = LoadAsset(path, "Resources");
        if (asset == nullptr)
            return false;
        PlaceAsset(*asset, m_ResourcesFile);
        m_Resources.push_back({key, asset});
    }
    return true;
}

// Loads the listed prefabs into the resources file and gives the network manager a table from GUID
// to prefab. The GUID comes from the path alone, so the same path has the same one in each build,
// and a prefab that is moved gets another.
bool ContentBuilder::MakeNetworkPrefabs(const json& prefabs)
{
    if (prefabs.is_null())
        return true;
    if (!prefabs.is_array())
        return Fail("project.json: \"networkPrefabs\" must list prefab paths");
    if (m_NetworkManager == nullptr)
        return Fail("project.json: \"networkPrefabs\" needs the network manager");
    if (m_ResourcesFile == -1)
        m_ResourcesFile = AddFile(kResourcesFileName, kResourcesFileName, 1);
    NetworkManager::AssetToPrefab map;
    for (const json& path : prefabs)
    {
        if (!path.is_string() || fs::path(path.get<std::string>()).extension() != ".prefab")
            return Fail("project.json: \"networkPrefabs\" must list .prefab paths");
        Asset* asset = LoadAsset(path.get<std::string>(), "networkPrefabs");
        if (asset == nullptr)
            return false;
        // Does nothing for a prefab that lies below Resources/, since MakeResources has placed it
        // already.
        PlaceAsset(*asset, m_ResourcesFile);
        // Four FNV-1a words of the path, each from its own offset basis.
        NetworkAssetGUID guid;
        for (int word = 0; word < 4; ++word)
        {
            // For word 0 the product is 0, which leaves the plain FNV-1a offset basis; the other
            // words start from values of their own. The product is unsigned and wraps around.
            UInt32 hash = 2166136261u ^ static_cast<UInt32>(word * 0x9E3779B9u);
            for (unsigned char c : path.get<std::string>())
                hash = (hash ^ c) * 16777619u;
            guid.data[word] = hash;
        }
        if (map.count(guid) != 0)
            return Fail("project.json: \"networkPrefabs\" lists " + path.get<std::string>() + " twice");
        map[guid] = PPtr<GameObject>(static_cast<GameObject*>(asset->main));
    }
    m_NetworkManager->SetAssetToPrefab(map);
    return true;
}

// Makes the files of the bundles and loads their contents. The bundle object itself is left to
// WriteFiles, because its preload ranges depend on references that are known once the fields have
// been applied.
bool ContentBuilder::MakeBundles(const json& bundles)
{
    if (!bundles.is_array())
        return Fail("project.json: \"bundles\" must be an array");
    std::set<std::string> names;
    std::set<std::string> levelNames;  // in every bundle: a loaded level is found by its name alone
    for (const json& spec : bundles)
    {
        const std::string where = "project.json: bundles";
        // The error text tells the causes apart: CheckKeys has written one for an unknown key,
        // while a spec that is no object has left it empty.
        if (!spec.is_object() || !CheckKeys(spec, {"name", "compressed", "assets", "levels"}, where, m_Error))
            return m_Error.empty() ? Fail(where + ": a bundle is an object") : false;
        Bundle bundle;
        bundle.name = spec.value("name", "");
        bundle.compressed = spec.value("compressed", false);
        // The name becomes a file name in the data folder and inside the stream.
        if (bundle.name.empty() || bundle.name.find_first_of("/\\") != std::string::npos || bundle.name[0] == '.' ||
            !names.insert(bundle.name).second)
            return Fail(where + ": a bundle needs a unique name that is a plain file name");
        if (spec.contains("levels"))
        {
            if (!MakeLevelBundle(spec, where + ": " + bundle.name, bundle, levelNames))
                return false;
            m_Bundles.push_back(std::move(bundle));
            continue;
        }
        const json& assets = Member(spec, "assets", json::value_t::array);
        if (!assets.is_array() || assets.empty())
            return Fail(where + ": " + bundle.name + ": \"assets\" must list the bundle's assets, the main one first");
        // "CAB" begins the name of a bundle's file, as the engine requires.
        bundle.file = AddFile("CAB-" + bundle.name, "CAB-" + bundle.name, 2);
        bundle.files = {bundle.file};
        // Set before the assets are placed; WriteFiles uses it to keep the file out of the data
        // folder and in memory for the stream.
        m_Files[bundle.file].bundle = bundle.name;
        for (const json& path : assets)
        {
            Asset* asset = path.is_string() ? LoadAsset(path.get<std::string>(), where + ": " + bundle.name, bundle.name) : nullptr;
            if (asset == nullptr)
                return m_Error.empty() ? Fail(where + ": " + bundle.name + ": assets are paths") : false;
            // The listed assets are placed here, from number 2 on, as 1 is kept for the bundle
            // object. What they refer to follows into the same file from ApplyPendingFields.
            PlaceAsset(*asset, bundle.file);
            bundle.assets.push_back(asset);
        }
        m_Bundles.push_back(std::move(bundle));
    }
    return true;
}

// Gives a level two files, the shared assets first and the objects second, and adds them to the
// bundle in that order, which WriteFiles relies on when it counts them in pairs. The shared file
// of the first level also becomes bundle.file, where the bundle object goes.
bool ContentBuilder::MakeLevelBundle(const json& spec, const std::string& where, Bundle& bundle,
                                     std::set<std::string>& levelNames)
{
    const json& levels = spec["levels"];
    if (spec.contains("assets") || !levels.is_array() || levels.empty())
        return Fail(where + ": a bundle holds \"assets\" or \"levels\": \"levels\" must list scene files");
    bundle.levels = true;
    for (const json& level : levels)
    {
        if (!level.is_string())
            return Fail(where + ": \"levels\" must list scene files");
        const std::string path = level.get<std::string>();
        // The level's name for loading: its file name without extension, also in the stream's names.
        const std::string name = fs::path(path).stem().string();
        // Compared in lower case, so "Intro.level" and "intro.level" clash, whether they are in
        // one bundle or in two.
        if (name.empty() || !levelNames.insert(ToLower(name)).second)
            return Fail(where + ": " + path + ": two bundled levels are named \"" + name + "\"");
        // The first shared-assets file holds the preload list (1) and the bundle object (2).
        const std::string file = "BuildPlayer-" + name;
        // In the first shared file numbers start at 3, since 1 and 2 are spoken for. In the later
        // ones they start at 2, as just a preload list comes before the assets.
        const int shared = AddFile(file + ".sharedAssets", file + ".sharedAssets", bundle.files.empty() ? 3 : 2);
        const int objects = AddFile(file, file, 1);
        // Has to be set before the objects are made: MakeComponent asks for the bundle of the
        // level's file to get the bundle's own copy of a script.
        m_Files[shared].bundle = m_Files[objects].bundle = bundle.name;
        if (bundle.files.empty())
            bundle.file = shared;
        bundle.files.push_back(shared);
        bundle.files.push_back(objects);
        if (!MakeLevelObjects(path, objects, shared))
            return false;
    }
    return true;
}

// Makes the bundle object and puts it at the number that was kept for it. For a bundle of assets
// it lists the named assets and what they need. For levels there are no assets to list, and the
// object holds just the name. It must run when the references are final, and for levels after the
// preload list has been put in front.
void ContentBuilder::FillBundleObject(const Bundle& bundle)
{
    AssetBundle* object = CreateObject<AssetBundle>();
    object->SetName(bundle.name.c_str());
    OutputFile& file = m_Files[bundle.file];
    for (Asset* asset : bundle.assets)
    {
        // The asset's own objects and those of every bundle asset it needs, each once.
        std::vector<int> range;
        std::set<Asset*> visited;
        // Follows the references from asset to asset, and visited ends repeats and cycles. If A
        // needs B and B needs A, the range is A's objects followed by B's, and the second visit to
        // A adds nothing.
        std::vector<Asset*> pending{asset};
        while (!pending.empty())
        {
            Asset* current = pending.back();
            pending.pop_back();
            if (!visited.insert(current).second)
                continue;
            for (Object* member : current->objects)
                range.push_back(member->GetInstanceID());
            for (int id : current->references)
            {
                // Looks for the asset in this bundle that owns the referenced object. A built-in
                // resource or a script belongs to no asset, so it adds nothing to the range.
                for (auto& [key, other] : m_Assets)
                {
                    if (other->bundle == bundle.name &&
                        std::find(other->objects.begin(), other->objects.end(), Object::IDToPointer(id)) != other->objects.end())
                        pending.push_back(other.get());
                }
            }
        }
        AssetInfo info;
        // The assets' ranges lie one after the other in a single table: if the first asset has a
        // range of 3 objects, the second starts at index 3. An object that both need is listed in
        // both ranges.
        info.preloadIndex = int(object->m_PreloadTable.size());
        info.preloadSize = int(range.size());
        info.asset = PPtr<Object>::FromInstanceID(asset->main->GetInstanceID());
        for (int id : range)
            object->m_PreloadTable.push_back(PPtr<Object>::FromInstanceID(id));
        object->m_Container.emplace(ToLower(asset->main->GetName()), info);
        if (asset == bundle.assets.front())
            object->m_MainAsset = info;
    }
    const SInt32 identifier = bundle.levels ? 2 : 1;
    // Position 0 and number 1 for a bundle of assets; position 1 and number 2 for levels, behind
    // the preload list.
    file.objects.insert(file.objects.begin() + (bundle.levels ? 1 : 0), {object, identifier});
    m_Locations[object->GetInstanceID()] = {bundle.file, identifier};
    // This includes objects of the file itself; those drop out again when WriteFiles declares the
    // external ones.
    for (const auto& [member, identifier] : file.objects)
        file.references.insert(member->GetInstanceID());
}

// The order of the steps matters. Bundles of assets get their objects first, then the preload
// lists go to the front of the shared files, and after that come the objects of level bundles,
// which stand behind those lists. The resources table follows, then the files are serialized, and
// the bundles' files, kept in memory so far, are packed last.
bool ContentBuilder::WriteFiles(const std::string& stagingFolder)
{
    for (const Bundle& bundle : m_Bundles)
    {
        if (!bundle.levels)
            FillBundleObject(bundle);
    }
    // Every file's preload list and the resources table, now that every object has its place.
    for (size_t level = 0; level < m_SharedAssetsFiles.size(); ++level)
    {
        OutputFile& shared = m_Files[m_SharedAssetsFiles[level]];
        PreloadData* preload = CreateObject<PreloadData>();
        // Gathered before the list object is inserted, so the list does not name itself.
        for (const auto& [object, identifier] : shared.objects)
            preload->m_Assets.push_back(PPtr<Object>::FromInstanceID(object->GetInstanceID()));
        // Takes number 1, which MakeLevel and MakeLevelBundle have kept free by starting the file
        // at 2 or 3.
        shared.objects.insert(shared.objects.begin(), {preload, 1});
        m_Locations[preload->GetInstanceID()] = {m_SharedAssetsFiles[level], 1};
        for (const auto& [object, identifier] : shared.objects)
            shared.references.insert(object->GetInstanceID());
    }
    // A bundle of levels: its object after the first level's preload list, naming no assets.
    for (const Bundle& bundle : m_Bundles)
    {
        if (bundle.levels)
            FillBundleObject(bundle);
    }
    if (m_ResourceManager != nullptr)
    {
        std::vector<ResourceManager_Dependency> dependencies;
        for (const auto& [key, asset] : m_Resources)
        {
            // m_Resources is sorted by key, so the entries are added in key order.
            m_ResourceManager->AddEntry(key, PPtr<Object>::FromInstanceID(asset->main->GetInstanceID()));
            m_Files[0].references.insert(asset->main->GetInstanceID());
            // Everything the asset needs, through the assets it refers to.
            std::set<int> closure;
            // This closure is made of the objects referred to, not of whole assets. When an object
            // belongs to an asset, that asset's references join the list, and so on until nothing
            // new turns up. The loop after it leaves out the asset's own objects.
            std::vector<int> pending(asset->references.begin(), asset->references.end());
            while (!pending.empty())
            {
                const int id = pending.back();
                pending.pop_back();
                if (!closure.insert(id).second)
                    continue;
                for (auto& [path, other] : m_Assets)
                {
                    if (std::find(other->objects.begin(), other->objects.end(), Object::IDToPointer(id)) != other->objects.end())
                        pending.insert(pending.end(), other->references.begin(), other->references.end());
                }
            }
            ResourceManager_Dependency entry;
            entry.m_Object = PPtr<Object>::FromInstanceID(asset->main->GetInstanceID());
            for (int id : closure)
            {
                if (std::find(asset->objects.begin(), asset->objects.end(), Object::IDToPointer(id)) != asset->objects.end())
                    continue;
                entry.m_Dependencies.push_back(PPtr<Object>::FromInstanceID(id));
                m_Files[0].references.insert(id);
            }
            if (!entry.m_Dependencies.empty())
                dependencies.push_back(std::move(entry));
        }
        m_ResourceManager->SetDependencies(std::move(dependencies));
    }

    // A bundle's files, in memory until its stream is written.
    std::map<int, std::vector<uint8_t>> bundled;
    for (size_t index = 0; index < m_Files.size(); ++index)
    {
        OutputFile& file = m_Files[index];
        SerializedFileWriter writer;
        for (const auto& [object, identifier] : file.objects)
        {
            if (!writer.AddObject(*object, identifier))
                return Fail(file.fileName + ": an object could not be added");
        }
        for (int id : file.references)
        {
            // A referenced object must have its place by now. One in the same file needs no
            // declaration; any other is named by its file's pathName and its number there.
            auto location = m_Locations.find(id);
            if (location == m_Locations.end())
                return Fail(file.fileName + ": refers to an object that has no file");
            if (location->second.first != int(index))
                writer.AddExternalObject(id, m_Files[location->second.first].pathName, location->second.second);
        }
        if (file.bundle.empty())
        {
            if (!writer.WriteToFile((fs::path(stagingFolder) / file.fileName).string()))
                return Fail(file.fileName + ": could not be written");
            continue;
        }
        DynamicArray<UInt8> bytes(kMemSerializationTemp);
        if (!writer.WriteToMemory(bytes))
            return Fail(file.fileName + ": could not be written");
        // Keyed by the file's index, which is how bundle.files names it when the stream is put
        // together.
        bundled[int(index)].assign(bytes.begin(), bytes.end());
    }
    // Each bundle's files in a streamed web file, for the download server; a bundle of levels
    // makes each level (its two files) ready on its own.
    for (const Bundle& bundle : m_Bundles)
    {
        std::vector<WebStreamFile> files;
        WebStreamWriteOptions options;
        options.compressed = bundle.compressed;
        for (int index : bundle.files)
        {
            files.push_back({m_Files[index].fileName, std::move(bundled[index])});
            // The files come in pairs, so a level is complete with each second one: two levels
            // make 4 files, and the indices entered are 1 and 3.
            if (bundle.levels && files.size() % 2 == 0)
                options.levelLastFiles.push_back(files.size() - 1);
        }
        std::vector<uint8_t> stream;
        std::string error;
        if (!WriteWebStream(files, options, stream, error))
            return Fail("Bundles/" + bundle.name + ": " + error);
        const fs::path path = fs::path(stagingFolder) / "Bundles" / (bundle.name + ".korva3d");
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
        // Tested once after the write, which also catches a file that could not be opened.
        if (!out.good())
            return Fail("Bundles/" + bundle.name + ": could not be written");
    }
    return true;
}

// Reading a JSON value as the wrong kind throws, and the steps leave those exceptions to this
// function. m_Context, which they keep current, tells where the build was at that moment.
bool ContentBuilder::Build(const std::string& stagingFolder, std::string& error)
{
    try
    {
        return BuildFiles(stagingFolder, error);
    }
    catch (const json::exception& exception)
    {
        // A value of another JSON kind than the key takes ("name": 3).
        error = Join(m_Context, std::string("a value of the wrong kind (") + exception.what() + ")");
        return false;
    }
}

// Runs the steps in the order their data needs. Scripting starts before the managers are made, the
// managers come before the shaders that go into the script mapper, and the shaders before the
// font's material. Resources, levels and bundles queue their fields; applying those, making clips
// and avatars and writing the files come last.
bool ContentBuilder::BuildFiles(const std::string& stagingFolder, std::string& error)
{
    m_Context = "project.json";
    json project;
    if (!ReadJson("project.json", project) || !project.is_object() ||
        !CheckKeys(project, {"assemblies", "scriptAssembly", "settings", "levels", "bundles", "networkPrefabs"}, "project.json", m_Error))
    {
        error = m_Error.empty() ? "project.json: must be an object" : m_Error;
        return false;
    }
    const json& levels = Member(project, "levels", json::value_t::array);
    // After the first failure no later step runs, so m_Error still holds the reason for that
    // failure at the end.
    bool ok = true;
    if (!levels.is_array() || levels.empty())
        ok = Fail("project.json: \"levels\" must list at least one scene");
    if (ok)
    {
        // Must be the first file added, because the managers, the script mapper's references, the
        // content's shaders and level 0 all use index 0. Its free numbers start at 100 and go to
        // the content's shaders first, then to the objects of level 0.
        AddFile("mainData", "mainData", kFirstLevelObjectIdentifier);
        ok = StartScripting(project, stagingFolder) && MakeManagers(project) && MakeBuiltins() && MakeBuiltinFontAndTextures() &&
             MakeBuiltinSkin() && MakeResources() && MakeNetworkPrefabs(Member(project, "networkPrefabs", json::value_t::array));
    }
    for (size_t level = 0; ok && level < levels.size(); ++level)
    {
        if (!levels[level].is_string())
            ok = Fail("project.json: levels[" + std::to_string(level) + "] must be a scene path");
        else
            ok = MakeLevel(int(level), levels[level].get<std::string>());
    }
    ok = ok && MakeBundles(Member(project, "bundles", json::value_t::array)) && ApplyPendingFields() && FinishRigImports() &&
         WriteFiles(stagingFolder);
    if (!ok)
        error = m_Error;
    return ok;
}
}

namespace
{
// An advisory lock on a folder, held while this lives; the kernel drops it when the process ends,
// however it ends. A builder holds its staging folder's while it builds, and the output's parent
// folder's while it makes, swaps in or removes staging folders, so no builder removes another's.
class FolderLock
{
public:
    // kWait blocks until the lock is free, and kTry gives up at once when someone else holds it.
    enum Mode
    {
        kWait,
        kTry
    };
    FolderLock(const fs::path& folder, Mode mode)
    {
        // O_DIRECTORY and O_NOFOLLOW make the call fail for anything but a real folder. O_CLOEXEC
        // keeps a program started from here from inheriting the descriptor, which would hold the
        // lock beyond this process.
        m_Descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_Descriptor < 0)
            return;
        int locked;
        // A signal can interrupt a waiting flock; that is no refusal, so the call is repeated.
        // After any other failure the descriptor is closed and Held returns false.
        do
            locked = flock(m_Descriptor, mode == kWait ? LOCK_EX : LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
            Release();
    }
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_Descriptor >= 0; }
    // Closing the descriptor gives up the lock. The -1 lets the destructor run after an early
    // Release without closing anything twice.
    void Release()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
        m_Descriptor = -1;
    }

private:
    int m_Descriptor = -1;
};

// ".<output>.building-XXXXXX" as mkdtemp fills it, and the same with ".previous" (the old output,
// set aside while the new one is swapped in).
bool IsStagingName(const std::string& name, const std::string& prefix, bool& previous)
{
    // For an output "data" the prefix is ".data.building-". ".data.building-a1B2c3" is then a
    // staging folder, the same name with ".previous" is an old output set aside, and
    // ".data.building-a1B2c3.txt" is neither, as its length fits no form. previous has a meaning
    // when the result is true.
    constexpr size_t kSuffix = 6;
    constexpr std::string_view kPrevious = ".previous";
    if (name.size() < prefix.size() + kSuffix || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    previous = rest.size() == kSuffix + kPrevious.size() && rest.substr(kSuffix) == kPrevious;
    if (rest.size() != kSuffix && !previous)
        return false;
    return std::all_of(rest.begin(), rest.begin() + kSuffix, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// What builders of this output killed mid-build left beside it, found while the parent folder's
// lock is held: a staging folder whose lock can be taken has no builder any more, and a set-aside
// old output has none (the swap holds the parent's lock). The old output goes back when the
// output itself is missing (its builder died between the two renames), else it goes too. Real
// folders only: a link of that name is never followed.
void RemoveStaleStagingFolders(const fs::path& output)
{
    const std::string prefix = "." + output.filename().string() + ".building-";
    std::vector<fs::path> staging, previous;
    std::error_code listing;
    // Uses the forms that return an error instead of throwing. If the folder cannot be listed, the
    // loop ends and the leftovers stay where they are, without stopping the build.
    for (fs::directory_iterator entry(output.parent_path(), listing), end; !listing && entry != end; entry.increment(listing))
    {
        bool isPrevious = false;
        std::error_code kind;
        if (IsStagingName(entry->path().filename().string(), prefix, isPrevious) && entry->is_directory(kind) &&
            !entry->is_symlink(kind))
            (isPrevious ? previous : staging).push_back(entry->path());
    }
    // With several old outputs set aside, sorting makes the first by name the one that goes back;
    // the others are removed below.
    std::sort(previous.begin(), previous.end());
    std::error_code failure;
    // symlink_status looks at the name itself, so an output that is a link counts as present even
    // when its target is gone.
    if (!previous.empty() && !fs::exists(fs::symlink_status(output, failure)))
    {
        fs::rename(previous.front(), output, failure);
        if (failure)
            WarningString("cannot put back " + previous.front().string() + " as " + output.string() + ": " + failure.message());
        // Taken off the list whether or not the rename worked, so that the loop below does not
        // delete an old output that could not be put back.
        previous.erase(previous.begin());
    }
    for (const fs::path& folder : staging)
    {
        // The lock is given up again at the end of this pass, before the folder is removed. That
        // is enough, because a builder locks its new folder while it holds the parent's lock, and
        // the caller holds that lock here.
        const FolderLock unused(folder, FolderLock::kTry);
        if (unused.Held())
            previous.push_back(folder);
    }
    for (const fs::path& folder : previous)
    {
        fs::remove_all(folder, failure);
        if (failure)
            WarningString("cannot remove " + folder.string() + ", left by a build that did not finish: " + failure.message());
    }
}
}

// Holds the parent folder's lock while setting up and while swapping, but not during the build, so
// builds beside each other do not wait for one another's work. The lock on the staging folder is
// held from its creation to the return and marks the folder as in use.
bool BuildContent(const ContentBuildOptions& options, std::string& error)
{
    // Built beside the output and swapped in at the end: a failed build leaves the old folder.
    fs::path output = fs::absolute(options.outputFolder).lexically_normal();
    // A path such as "out/" has an empty last element even after normalizing. Its parent path is
    // "out" itself, and the staging name and the swap need that name.
    if (output.filename().empty())
        output = output.parent_path();
    std::error_code failure;
    // The result is not tested here: if the parent is missing, mkdtemp below fails and gives the
    // reason.
    fs::create_directories(output.parent_path(), failure);
    // Without the parent's lock no leftover is known to be stale: they are left.
    FolderLock parentLock(output.parent_path(), FolderLock::kWait);
    if (parentLock.Held())
        RemoveStaleStagingFolders(output);
    // In the same parent folder as the output, so that the swap is a rename on one file system
    // rather than a copy.
    const std::string pattern = (output.parent_path() / ("." + output.filename().string() + ".building-XXXXXX")).string();
    std::vector<char> staging(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
    // in a zero.
    staging.push_back('\0');
    if (mkdtemp(staging.data()) == nullptr)
    {
        error = "cannot create a folder beside " + output.string();
        return false;
    }
    const fs::path stagingFolder(staging.data());
    // Taken while the parent's lock is still held. If that were released first, another builder
    // could find the new folder without a lock and remove it as a leftover.
    const FolderLock stagingLock(stagingFolder, FolderLock::kTry);
    parentLock.Release();
    // mkdtemp makes the folder private; a data folder is as readable as any other output.
    fs::permissions(stagingFolder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec, failure);
    // A copy with full paths, because StartScripting makes the staging folder the current one. The
    // builder keeps a reference to this copy, so it must live until Build has returned.
    ContentBuildOptions absolute = options;
    absolute.contentFolder = fs::absolute(options.contentFolder).string();
    for (std::string& path : absolute.assemblyPaths)
        path = fs::absolute(path).string();
    ContentBuilder builder(absolute);
    if (!builder.Build(stagingFolder.string(), error))
    {
        // Nothing outside the staging folder has been touched by the build, so removing it leaves
        // the old output as it was.
        fs::remove_all(stagingFolder, failure);
        return false;
    }
    // Between the two renames the output does not exist. The lock keeps other builders from taking
    // that for an interrupted build and putting the old output back.
    const FolderLock swapLock(output.parent_path(), FolderLock::kWait);
    const fs::path previous = stagingFolder.string() + ".previous";
    // A first build has no old output, and then there is nothing to set aside.
    if (fs::exists(output))
        fs::rename(output, previous, failure);
    if (!failure)
        fs::rename(stagingFolder, output, failure);
    if (failure)
    {
        // The message is made first, because the calls below write to failure as well.
        error = "cannot replace " + output.string() + ": " + failure.message();
        // Puts the old output back if it was set aside and the new one did not take its place.
        if (fs::exists(previous) && !fs::exists(output))
            fs::rename(previous, output, failure);
        fs::remove_all(stagingFolder, failure);
        return false;
    }
    // The new output is in place, so an error here does not fail the build; a later build removes
    // what is left under this name.
    fs::remove_all(previous, failure);
    return true;
}
