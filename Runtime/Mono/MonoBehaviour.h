#pragma once
// The native component behind a script: binds one script to one managed instance of its class
// and turns the engine's life-cycle events into calls of the script's message methods.
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/PPtr.h"

struct ScriptingMethod;

class MonoBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(MonoBehaviour, Behaviour, 114)
    DECLARE_OBJECT_SERIALIZE()

public:
    MonoBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    // Binds the script and rebuilds the managed instance; the same ID again does nothing (but
    // repeats the missing-script warning for 0).
    void SetScript(int scriptInstanceID);
    MonoScript* GetScript() const { return m_Script; }
    // The managed instance (the cached wrapper), or null.
    MonoObject* GetInstance() const { return static_cast<MonoObject*>(GetCachedScriptingObject()); }
    MonoClass* GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    // From the script cache's name map; null without a managed instance.
    ScriptingMethod* FindMethod(const char* name) const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;

    // Calls a method of the instance without arguments, exceptions logged; the returned object.
    MonoObject* CallMethod(ScriptingMethod* method);

    void AwakeFromLoad(int awakeMode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void OnGameObjectDestroying() override;
    void Update() override { CallUpdateMethod(kUpdate); }
    void LateUpdate() override { CallUpdateMethod(kLateUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kFixedUpdate); }
    void JoinManager() override;
    void LeaveManager() override;

private:
    void RebuildMonoInstance();
    void ReleaseMonoInstance();
    void CallAwake();
    // The start call: once, before the first update call, or at the next delayed-call point.
    void Start();
    static void DelayedStartCall(Object* object, void* userData);
    void CallUpdateMethod(int methodIndex);
    void CallMethodAndStartCoroutine(ScriptingMethod* method);
    ScriptingMethod* Method(int index) const { return m_Methods != nullptr ? m_Methods[index] : nullptr; }
    // The instance still points at this behaviour (a script can destroy it in any call).
    static bool IsInstanceAlive(MonoObject* instance);

    PPtr<MonoScript> m_Script;
    std::string m_Name;                     // the name when there is no game object
    MonoScriptCache* m_ScriptCache = nullptr;  // one reference held
    ScriptingMethod* const* m_Methods = nullptr;  // the cache's table; null without an instance
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_IsDestroying = false;
};

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
}
