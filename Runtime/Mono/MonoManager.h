#pragma once
// The global manager of the managed runtime (manager slot 5): read from the main data file with
// the other global managers, which is what loads the game's assemblies. It keeps the loaded
// images, finds managed classes and methods by name and raises managed exceptions for internal
// calls.
#include <set>
#include <string>
#include <vector>

#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Scripting/ScriptingManager.h"

class MonoManager : public ScriptingManager
{
    REGISTER_DERIVED_CLASS(MonoManager, GlobalGameManager, 116)
    DECLARE_OBJECT_SERIALIZE()

public:
    // What ReloadAssembly reports.
    enum ReloadResult
    {
        kEverythingLoaded = 0,
        kFailedLoadingScriptAssemblies = 1,
        kFailedLoadingEngineAssembly = 2
    };
    // Slot 0 is the engine's own assembly; slot 1 is never loaded in the player.
    static constexpr int kEngineAssemblySlot = 0;
    static constexpr int kEditorAssemblySlot = 1;

    MonoManager(MemLabelId label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Selects the assemblies that exist in the data folder's "Managed" and loads them.
    void AwakeFromLoad(int awakeMode) override;
    // Loads the selected entries of m_AssemblyNames into their slots; failures are logged.
    ReloadResult ReloadAssembly(const DynamicBitset& selection);

    // The core library first, then the loaded images in slot order.
    MonoClass* FindClass(const char* nameSpace, const char* name) const override;
    // The image of the slot named exactly assemblyName, else a loaded assembly of that display name.
    MonoClass* FindClassInAssembly(const std::string& assemblyName, const char* nameSpace, const char* name) const;
    // The first method of that name (any parameter count) of the class found in "KorvaEngine",
    // "KorvaEditor" or "KorvaEditorInternal", in this order.
    MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName) const;
    // -1 when the image is not one of the slots.
    int GetAssemblyIndexOfImage(MonoImage* image) const;
    // Null for a slot that is empty or out of range.
    MonoImage* GetAssemblyImage(int slot) const;
    int GetAssemblyCount() const { return int(m_AssemblyImages.size()); }

    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    // "Managed/<name>" of an entry.
    std::string GetAssemblyRelativePath(int slot) const;

private:
    void LoadAssemblies(const DynamicBitset& selection);
    void InitializeCommonClasses();

    std::set<PPtr<Object>> m_Scripts;          // the build's script assets, by instance ID
    std::vector<std::string> m_AssemblyNames;  // file names in "Managed", in load order
    std::vector<MonoImage*> m_AssemblyImages;  // one per entry of m_AssemblyNames; null when not loaded
};

MonoManager& GetMonoManager();
// Null before the global managers exist.
MonoManager* GetMonoManagerIfExists();

// The class in namespace "KorvaEngine" of the engine assembly; a missing class that is not
// optional is reported.
MonoClass* FindEngineClass(const char* name, bool optional = false);
// MonoManager::FindMethodInEngineNamespaces of the manager, null before it exists.
MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName);
// Calls a static method; a missing method (reported with its class name) or a managed exception
// is logged. True when the method ran without exception.
bool CallStaticMethod(MonoMethod* method, const char* className, const char* methodName, void** arguments = nullptr);
// Whether the calling thread may run managed code.
bool IsThreadAttachedToScriptingRuntime();
// Logs a managed exception as an error.
void LogManagedException(MonoObject* exception);

// The raisers leave native code through the runtime's exception mechanism and never return:
// the destructors of the frames they leave do not run. Messages are cut at 5,119 characters
// (a buffer of kExceptionMessageBufferSize bytes holds the longest).
inline constexpr size_t kExceptionMessageBufferSize = 5120;
[[noreturn]] void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseSystemException(const char* className, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void RaiseKorvaException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseBareNullReferenceException();
// The text a raiser gives the exception: the formatted message cut to the raisers' buffer.
std::string FormatManagedExceptionMessage(const char* format, va_list arguments);
