#pragma once
// A script asset: names one managed class by assembly, namespace and name, and holds the cache
// of that class's message methods once awakened.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <mono/metadata/class.h>

#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/TextAsset.h"

class MonoScript : public TextAsset
{
    REGISTER_DERIVED_CLASS(MonoScript, TextAsset, 115)
    DECLARE_OBJECT_SERIALIZE()

public:
    MonoScript(MemLabelId label, ObjectCreationMode mode);
    ~MonoScript() override;

    // The script assets in the object map, lowest instance ID first, as a walk of every object
    // would find them; made from the scripts alive, whichever thread made them, so that a lookup
    // by name or class takes the same time however many other objects there are.
    static std::vector<MonoScript*> GetMappedScripts();

    // Counts every script asset made, destroyed, renamed or bound to its class again, on any
    // thread: a lookup remembered at one count holds while the count stays the same.
    static uint32_t GetChangeCount() { return s_Changes.load(std::memory_order_acquire); }

    // Resolves the class and builds the cache, unless the loading thread did (mode bit 1); either
    // way the class's remote calls are registered by name here, on the main thread.
    void AwakeFromLoad(int awakeMode) override;
    // Builds the cache; its remote calls wait for the awake.
    void AwakeOnLoadingThread() override { BuildCache(false); }
    bool AwakesAsSoonAsRead() const override { return true; }
    bool IgnoreInDependencyScan() override { return true; }
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    void RebuildCache();
    // The current cache (the script's own hold; retain it to keep it); null before awake.
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // kScriptTypeNotInitialized without a cache.
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    MonoClass* GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }

    // The namespace and the class name joined by "." (the class name alone without a namespace).
    std::string GetScriptFullClassName() const;
    const std::string& GetNamespace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    UInt32 GetPropertiesHash() const { return m_PropertiesHash; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    // Names the class of a script made at run time. Such a script is not warmed up: it is made by
    // the add that first needs it, inside a frame, where the warm-up compiled a whole class and
    // what it calls three calls out (some 350 methods for the tween class) while the runtime
    // compiles only what the frame calls.
    void Init(const std::string& className, const std::string& nameSpace, const std::string& assemblyName);

private:
    static void NoteChanged() { s_Changes.fetch_add(1, std::memory_order_acq_rel); }
    void BuildCache(bool registerCalls);

    static inline std::atomic<uint32_t> s_Changes{0};
    int m_ExecutionOrder = 0;
    UInt32 m_PropertiesHash = 0;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
    bool m_MadeAtRunTime = false;
    MonoScriptCache* m_ScriptCache = nullptr;
};

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The text of the text asset is not kept for a script.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName");
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
    // A copy of a script made at run time is one too, left unwarmed as it is; only copies carry it.
    if (transfer.GetFlags() & kPerformCloneCopy)
        transfer.Transfer(m_MadeAtRunTime, "m_MadeAtRunTime");
}
