/*
 * Loads the script assemblies named in a serialized list into the Mono runtime, finds classes and
 * methods in them, and raises or logs managed exceptions for native code. AwakeFromLoad selects
 * slots and ReloadAssembly does the work: it detaches managed wrappers, has LoadAssemblies fill
 * m_AssemblyImages, then rebuilds the class tables. A slot is an index shared by m_AssemblyNames
 * and m_AssemblyImages, and a null image means that slot is not loaded. Lookups read those images,
 * so before a successful load they find little beyond the core library.
 */
#include "Runtime/Mono/MonoManager.h"

#include <cstdarg>
#include <cstdio>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/SystemInfo.h"
#include "Runtime/Utilities/TextUtilities.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

IMPLEMENT_CLASS(MonoManager, false)
IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

namespace
{
// Mono unwinds the native frames itself; AddressSanitizer must be told they are gone.
[[noreturn]] void RaiseManagedException(MonoException* exception)
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_handle_no_return();
#endif
    mono_raise_exception(exception);
    // The raise unwinds into managed code and does not come back; this keeps the promise of
    // [[noreturn]].
    __builtin_unreachable();
}

constexpr int kMonoBehaviourClassID = 114;
constexpr int kMonoScriptClassID = 115;

// Shared end of the formatted Raise functions. The image decides where the class is looked up: the
// core library for system exceptions, the engine assembly for the engine's own. Since unwinding
// runs no destructors, a native caller must not hold locks, strings or other owning locals when it
// raises.
[[noreturn]] void RaiseFromImage(MonoImage* image, const char* nameSpace, const char* className, const char* format,
                                 va_list arguments)
{
    // Declared outside the block so that it outlives the message string.
    MonoException* exception = nullptr;
    {
        // Raising unwinds past this frame without destructors: the text must be gone before.
        const std::string message = FormatManagedExceptionMessage(format, arguments);
        // The runtime makes its own managed string from the text, so the native one may be
        // destroyed right after.
        exception = mono_exception_from_name_msg(image, nameSpace, className, message.c_str());
    }
    RaiseManagedException(exception);
}
}

// The position of a name in m_AssemblyNames is its slot throughout this class, and the engine and
// editor slots are fixed constants. Reordering the stored list would therefore load files into the
// wrong slots.
template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

MonoManager::MonoManager(MemLabelId label, ObjectCreationMode mode) : ScriptingManager(label, mode)
{
}

MonoManager::~MonoManager()
{
    // Leaves no log callback installed once the manager is gone.
    SetScriptingLogCallback(nullptr, false);
}

// The slot is not checked: it must be a valid index into m_AssemblyNames. A name "Game.dll" gives
// "Managed/Game.dll".
std::string MonoManager::GetAssemblyRelativePath(int slot) const
{
    return "Managed/" + m_AssemblyNames[slot];
}

// The engine slot is selected without looking for its file, so a missing engine assembly shows up
// as a failed load in ReloadAssembly. The editor slot is never selected. A script assembly without
// a file is reported here and left unselected, so ReloadAssembly does not count it as a failure.
void MonoManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    DynamicBitset selection;
    selection.Resize(m_AssemblyNames.size(), false);
    const std::string managedFolder = JoinPath(GetCurrentDirectoryString(), "Managed");
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (i == kEngineAssemblySlot)
            selection.SetBit(i, true);
        else if (i != kEditorAssemblySlot)
        {
            const bool present = FileExists(JoinPath(managedFolder, m_AssemblyNames[i]));
            selection.SetBit(i, present);
            // Its scripts will have no class: say which file was missing.
            if (!present && !m_AssemblyNames[i].empty())
                ErrorStringObject("The script assembly \"" + GetAssemblyRelativePath(int(i)) + "\" was not found", GetInstanceID());
        }
    }
    ReloadAssembly(selection);
}

// The order matters: pending loads finish, wrappers are detached, tables are cleared, images are
// loaded, and only then are classes looked up again. If the runtime is not started it returns
// before touching anything; on later failures the wrappers are already gone.
MonoManager::ReloadResult MonoManager::ReloadAssembly(const DynamicBitset& selection)
{
    ConsolePrintf("Begin MonoManager ReloadAssembly\n");
    if (!IsScriptingRuntimeInitialized())
    {
        ErrorStringObject("Cannot load the script assemblies: the scripting runtime is not started", GetInstanceID());
        return kFailedLoadingEngineAssembly;
    }
    // No object may be read while wrappers are detached.
    if (PreloadManager* preload = GetPreloadManagerIfExists())
        preload->WaitForAllAsyncOperationsToComplete();
    const double start = GetTimeSinceStartup();

    // Entries are set to null but not removed when a load fails, so a second attempt after a
    // failure is reported too. The message does not stop the reload.
    if (!m_AssemblyImages.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");

    std::vector<Object*> objects;
    Object::FindObjectsOfType(Object::kClassID, &objects, false);
    for (Object* object : objects)
    {
        if (object->GetCachedScriptingObject() != nullptr)
            object->SetCachedScriptingObject(nullptr);
    }
    // Behaviours left without instances ask for no messages: their game objects' masks would
    // keep the contact reports and cull callbacks for them until the next add or removal.
    for (Object* object : objects)
    {
        // This needs a pass of its own: a game object may come earlier in the list than its
        // behaviours, and its mask would then be computed while they still had instances.
        if (object->GetClassID() == GameObject::kClassID)
            static_cast<GameObject*>(object)->UpdateHandledMessageMask();
    }
    ClearScriptingTables();

    LoadAssemblies(selection);

    bool scriptAssemblyFailed = false;
    // Only a slot that was asked for and is still null has failed. With slots 0 and 2 selected and
    // only image 0 loaded, slot 2 is reported and slot 1 is not.
    for (size_t i = 0; i < m_AssemblyImages.size() && i < selection.Size(); ++i)
    {
        if (selection.Test(i) && m_AssemblyImages[i] == nullptr)
        {
            const std::string message = "Loading script assembly \"" + GetAssemblyRelativePath(int(i)) + "\" failed!";
            ErrorStringObject(message, GetInstanceID());
            scriptAssemblyFailed = true;
        }
    }

    // Runs after the wrappers are detached, so that managed objects nothing refers to any more can
    // be collected.
    CollectManagedGarbage();

    // Without the engine assembly the other images are given up as well, even those that loaded.
    // The assemblies stay in the runtime, but lookups through this manager no longer see them.
    if (m_AssemblyImages.empty() || m_AssemblyImages[kEngineAssemblySlot] == nullptr)
    {
        for (MonoImage*& image : m_AssemblyImages)
            image = nullptr;
        ClearScriptingTables();
        return kFailedLoadingEngineAssembly;
    }

    // Both calls look classes up in the loaded images, so they must come after the engine check.
    RebuildClassIDToScriptingClass();
    InitializeCommonClasses();
    // Behaviours and script objects are expected to appear only after the assemblies are loaded.
    // Finding some is logged and does not change the result.
    if (Object::FindAllDerivedObjectIDs(kMonoBehaviourClassID, nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindAllDerivedObjectIDs(kMonoScriptClassID, nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    ConsolePrintf("- Completed reload, in %6.3f seconds\n", GetTimeSinceStartup() - start);
    return scriptAssemblyFailed ? kFailedLoadingScriptAssemblies : kEverythingLoaded;
}

// A slot that fails is left null and the loop goes on; ReloadAssembly finds the failures by
// comparing images with the selection. The two managed calls at the end come after the loop
// because their classes live in the assemblies just loaded.
void MonoManager::LoadAssemblies(const DynamicBitset& selection)
{
    // Grows the table but never shrinks it, and keeps the images of slots that are not selected.
    if (m_AssemblyImages.size() < m_AssemblyNames.size())
        m_AssemblyImages.resize(m_AssemblyNames.size(), nullptr);
    for (size_t slot = 0; slot < m_AssemblyNames.size() && slot < selection.Size(); ++slot)
    {
        if (!selection.Test(slot))
            continue;
        // Cleared first, so that each early continue below leaves the slot marked as not loaded.
        m_AssemblyImages[slot] = nullptr;
        const std::string relativePath = GetAssemblyRelativePath(int(slot));
        // The same string serves for the lookup, the open and the load. The runtime knows the
        // image by this name, so a differently written path would miss one that is already loaded.
        const std::string absolutePath =
            IsAbsolutePath(relativePath) ? relativePath : JoinPath(GetCurrentDirectoryString(), relativePath);

        // The runtime cannot unload an assembly: one this process loaded before from that file is
        // taken as it is. Opening it again would keep another copy of the file for good, and
        // return the image loaded first all the same.
        if (MonoImage* loaded = mono_image_loaded(absolutePath.c_str()))
        {
            m_AssemblyImages[slot] = loaded;
            continue;
        }
        std::string bytes;
        if (!ReadStringFromFile(&bytes, absolutePath) || bytes.empty())
            continue;
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        // The argument 1 asks the runtime to copy the data, which lets bytes be freed at the end
        // of this iteration.
        MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), uint32_t(bytes.size()), 1, &status, 0,
                                                               absolutePath.c_str());
        if (status != MONO_IMAGE_OK || image == nullptr)
        {
            ConsolePrintf("Failed loading assembly %s\n", relativePath.c_str());
            continue;
        }
        ConsolePrintf("Loading %s into Korva Child Domain\n", absolutePath.c_str());
        MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, 0);
        if (status != MONO_IMAGE_OK || assembly == nullptr)
        {
            ConsolePrintf("Failed loading assembly '%s'\n", relativePath.c_str());
            continue;
        }
        // Takes the image from the assembly, not the one opened above, because the runtime may
        // answer with an assembly it already had.
        m_AssemblyImages[slot] = mono_assembly_get_image(assembly);
    }
    // The managed side installs its handler for unhandled exceptions.
    CallStaticMethod(FindMethodInEngineNamespaces("UnhandledExceptionHandler", "RegisterUECatcher"),
                     "UnhandledExceptionHandler", "RegisterUECatcher");
    // Console output of scripts goes to the engine log.
    CallStaticMethod(FindMethodInEngineNamespaces("ClassLibraryInitializer", "Init"), "ClassLibraryInitializer", "Init");
}

void MonoManager::InitializeCommonClasses()
{
    FillCommonScriptingClasses();
    const std::string dataFolder = GetCurrentDirectoryString();
    if (dataFolder.empty())
        return;
    MonoMethod* setProjectFolder = FindMethodInEngineNamespaces("StackTraceUtility", "SetProjectFolder");
    // A missing method is passed over silently here; CallStaticMethod would log an error for it.
    if (setProjectFolder == nullptr)
        return;
    // Reference arguments are passed as the object pointer itself, not its address. The folder
    // gets a trailing slash: "/games/demo" becomes "/games/demo/".
    void* arguments[] = {mono_string_new(mono_domain_get(), (dataFolder + "/").c_str())};
    CallStaticMethod(setProjectFolder, "StackTraceUtility", "SetProjectFolder", arguments);
}

// The first match wins: the core library, then the slots in ascending order. A class with the same
// namespace and name in slots 2 and 3 is found in slot 2.
MonoClass* MonoManager::FindClass(const char* nameSpace, const char* name) const
{
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, name))
        return klass;
    for (MonoImage* image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

// A name equal to a listed one settles the search: if that slot is not loaded the result is null,
// with no further attempt. Other names are parsed as assembly display names.
MonoClass* MonoManager::FindClassInAssembly(const std::string& assemblyName, const char* nameSpace,
                                            const char* name) const
{
    for (size_t slot = 0; slot < m_AssemblyNames.size(); ++slot)
    {
        if (m_AssemblyNames[slot] != assemblyName)
            continue;
        MonoImage* image = GetAssemblyImage(int(slot));
        return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
    }
    // This runtime does not export the display-name parser: mono_assembly_name_new is its
    // public equivalent.
    MonoAssemblyName* parsed = mono_assembly_name_new(assemblyName.c_str());
    if (parsed == nullptr)
        return nullptr;
    // Finds only assemblies already loaded in the runtime; it does not load one.
    MonoAssembly* assembly = mono_assembly_loaded(parsed);
    // The free call releases the name's fields only; the structure itself is the caller's.
    mono_assembly_name_free(parsed);
    mono_free(parsed);
    return assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), nameSpace, name) : nullptr;
}

// The reverse of GetAssemblyImage. A null image gives -1 and does not match the first empty slot.
int MonoManager::GetAssemblyIndexOfImage(MonoImage* image) const
{
    for (size_t slot = 0; slot < m_AssemblyImages.size(); ++slot)
    {
        if (image != nullptr && m_AssemblyImages[slot] == image)
            return int(slot);
    }
    return -1;
}

// Null means either an index out of range or a slot that is not loaded. The sign is tested before
// the cast, which would turn -1 into a huge index.
MonoImage* MonoManager::GetAssemblyImage(int slot) const
{
    return slot >= 0 && size_t(slot) < m_AssemblyImages.size() ? m_AssemblyImages[slot] : nullptr;
}

// The manager must exist, since the pointer is dereferenced unchecked; code that may run without
// one uses GetMonoManagerIfExists.
MonoManager& GetMonoManager()
{
    return static_cast<MonoManager&>(*GetManagerByIndex(kMonoManagerSlot));
}

MonoManager* GetMonoManagerIfExists()
{
    return static_cast<MonoManager*>(GetManagerByIndexIfExists(kMonoManagerSlot));
}

// Searches only the engine assembly and one namespace, unlike FindClass. Pass optional when the
// class may be absent, to keep the error out of the log; the result is null either way.
MonoClass* FindEngineClass(const char* name, bool optional)
{
    MonoManager* manager = GetMonoManagerIfExists();
    MonoImage* image = manager != nullptr ? manager->GetAssemblyImage(MonoManager::kEngineAssemblySlot) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "KorvaEngine", name) : nullptr;
    if (klass == nullptr && !optional)
        ErrorString(FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", name));
    return klass;
}

MonoMethod* MonoManager::FindMethodInEngineNamespaces(const char* className, const char* methodName) const
{
    for (const char* nameSpace : {"KorvaEngine", "KorvaEditor", "KorvaEditorInternal"})
    {
        // The first namespace that has the class decides: if the class lacks the method the result
        // is null and later namespaces are not tried. The -1 accepts any parameter count, so the
        // choice among overloads is not controlled.
        if (MonoClass* klass = FindClass(nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName)
{
    MonoManager* manager = GetMonoManagerIfExists();
    return manager != nullptr ? manager->FindMethodInEngineNamespaces(className, methodName) : nullptr;
}

// Returns true only if the method ran without an exception; its return value is dropped. The two
// names serve only the error message.
bool CallStaticMethod(MonoMethod* method, const char* className, const char* methodName, void** arguments)
{
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s because the class %s couldn't be found.", methodName, className));
        return false;
    }
    if (!IsThreadAttachedToScriptingRuntime())
    {
        ErrorString("Thread is not attached to scripting runtime");
        return false;
    }
    MonoObject* exception = nullptr;
    // Given a place to store it, the runtime hands back a managed exception instead of unwinding
    // through this native frame.
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        LogManagedException(exception);
        return false;
    }
    return true;
}

bool IsThreadAttachedToScriptingRuntime()
{
    // The current domain is null on a thread the runtime does not know. The first test keeps Mono
    // from being asked before it is started.
    return IsScriptingRuntimeInitialized() && mono_domain_get() != nullptr;
}

void LogManagedException(MonoObject* exception)
{
    LogManagedException(exception, 0, "");
}

// Longer text is cut to fit the buffer, terminator included. The argument list is used up by the
// call and cannot be formatted a second time.
std::string FormatManagedExceptionMessage(const char* format, va_list arguments)
{
    char buffer[kExceptionMessageBufferSize];
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    return buffer;
}

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(mono_get_corlib(), nameSpace, className, format, arguments);
}

void RaiseSystemException(const char* className, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(mono_get_corlib(), "System", className, format, arguments);
}

// Unlike the core library exceptions, this one needs the manager to exist and the engine assembly
// to be loaded.
void RaiseKorvaException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(GetMonoManager().GetAssemblyImage(MonoManager::kEngineAssemblySlot), "KorvaEngine",
                   "KorvaException", format, arguments);
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(mono_get_corlib(), "System", "IndexOutOfRangeException", format, arguments);
}

void RaiseNullReferenceException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(mono_get_corlib(), "System", "NullReferenceException", format, arguments);
}

void RaiseArgumentException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(mono_get_corlib(), "System", "ArgumentException", format, arguments);
}

// This class lives in System.Security, so RaiseSystemException, which fixes the namespace to
// System, cannot raise it.
void RaiseSecurityException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(mono_get_corlib(), "System.Security", "SecurityException", format, arguments);
}

// Skips the formatting step and calls the overload that takes a finished exception object.
void RaiseBareNullReferenceException()
{
    RaiseManagedException(mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", ""));
}
