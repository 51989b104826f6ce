#pragma once
// The native component behind a script: binds one script to one managed instance of its class
// and turns the engine's life-cycle events into calls of the script's message methods.
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/PPtr.h"

struct ScriptingMethod;
struct ObjectGUIState;
class RenderTexture;

namespace audiokit
{
class DSP;
}
class AudioCustomFilter;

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
    // The same for a live script the caller holds (adding a component): not looked up again.
    void SetScript(MonoScript& script);
    // Binds the script to an existing managed instance of its class (one made by a script's new,
    // whose constructor is running): the instance becomes this object's wrapper as it is.
    void AdoptInstance(int scriptInstanceID, MonoObject* instance);
    MonoScript* GetScript() const { return m_Script; }
    // The managed instance (the cached wrapper), or null.
    MonoObject* GetInstance() const { return static_cast<MonoObject*>(GetCachedScriptingObject()); }
    MonoClass* GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    // From the script cache's name map; null without a managed instance.
    ScriptingMethod* FindMethod(const char* name) const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;

    // Calls a method of the instance with at most one argument, converted to the parameter's
    // type where the rules allow (else through SetupCoroutine.InvokeMember); a wrong parameter
    // count is reported and nothing is called. Exceptions are logged and returned in exception.
    MonoObject* CallMethod(ScriptingMethod* method, MonoObject* argument = nullptr, MonoObject** exception = nullptr);
    // The script class's parameterless method of that name, called without arguments; false
    // when there is none.
    bool CallMethodByName(const char* name);
    // CallMethod, then a returned enumerator of a method declared to return IEnumerator runs as
    // a coroutine (none when the method destroyed the behaviour); the coroutine as CreateCoroutine.
    Coroutine* CallMethodAndStartCoroutine(ScriptingMethod* method, MonoObject* argument = nullptr);

    // Coroutines. Starting needs an active game object, not an enabled behaviour; the first
    // step runs inside the start call.
    // The managed KorvaEngine.Coroutine, or null when the coroutine ended in its first step.
    MonoObject* StartCoroutine_Auto(MonoObject* enumerator);
    MonoObject* StartCoroutineManaged(const char* name, MonoObject* value);
    Coroutine* StartCoroutineByName(const char* name, MonoObject* value);
    // A coroutine for what the method returned when its declared return class is IEnumerator.
    Coroutine* StartCoroutineIfEnumerator(ScriptingMethod* method, MonoObject* returned);
    // Null when the coroutine could not start or ended in its first step.
    Coroutine* CreateCoroutine(MonoObject* enumerator, ScriptingMethod* method);
    // Removes the queued resumptions of coroutines started by a method of that name.
    void StopCoroutine(const char* name);
    void StopAllCoroutines();
    // Calls visit with the enumerator of every running coroutine.
    template <class Visit>
    void ForEachCoroutineEnumerator(Visit visit) const
    {
        for (const ListNode<Coroutine>* node = m_ActiveCoroutines.first(); node != m_ActiveCoroutines.end(); node = node->GetNext())
        {
            if (MonoObject* enumerator = node->GetData()->enumerator)
                visit(enumerator);
        }
    }

    // Delayed method calls (by name, on the delayed-call manager's mask 1 and 2 passes). The
    // repeat rate is 0 (once) or above 0.00001; the caller checks it.
    void InvokeDelayed(const char* name, float time, float repeatRate);
    void CancelInvoke(const char* name);
    void CancelAllInvokes();
    bool IsInvoking(const char* name) const;
    bool IsInvokingAny() const;
    static bool IsValidInvokeRepeatRate(float repeatRate) { return repeatRate == 0.0f || repeatRate > 0.00001f; }

    // Before a script object is unloaded: OnDisable and OnDisableINTERNAL of a ScriptableObject
    // script. False when a call destroyed the behaviour.
    bool DisableScriptableObject();
    // The render loop's call for behaviours with OnRenderObject: like an update pass.
    void CallRenderObject() { CallUpdateMethod(kRenderObject); }
    // An image filter's step: OnRenderImage(source, destination).
    void CallRenderImage(RenderTexture* source, RenderTexture* destination);
    // Bits of the engine messages the script handles that senders test first.
    int GetHandledMessageMask() override;
    // Registers the delivery of engine messages to scripts (and a field rename); a class
    // initialize callback.
    static void InitializeClass();

    // One OnGUI call for the GUI manager's current event, bracketed by the clip stack, the GUI
    // state and GUIUtility.BeginGUI/EndGUI. False without an instance or OnGUI; otherwise whether
    // the event was used (false after an exception other than GUIExitException, which is logged).
    bool InvokeGUIMethod(int layoutType, int skinMode);
    // The behaviour's control identifiers, made on first use.
    ObjectGUIState& GetObjectGUIState();
    bool GetUseGUILayout() const { return (m_UseGUILayout & 1) != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    void AwakeFromLoad(int awakeMode) override;
    // The stored fields depend on the script, so each instance has a type tree of its own.
    bool HasPerInstanceTypeTree() const override { return true; }
    const char* GetName() const override;
    void SetName(const char* name) override;
    void OnGameObjectDestroying() override;
    [[gnu::hot]] void Update() override { CallUpdateMethod(kUpdate); }
    [[gnu::hot]] void LateUpdate() override { CallUpdateMethod(kLateUpdate); }
    [[gnu::hot]] void FixedUpdate() override { CallUpdateMethod(kFixedUpdate); }
    void JoinManager() override;
    void LeaveManager() override;
    // Stops the coroutines unless mode is 1, then leaves the managers.
    void Deactivate(int deactivateMode) override;
    // OnDestroy is running or has run.
    bool IsDestroying() const { return m_IsDestroying; }

    // The script's audio filter (for a script with OnAudioFilterRead): its kit DSP, created on
    // first request while the game object is active; null for other scripts.
    audiokit::DSP* GetOrCreateAudioFilterDSP();
    audiokit::DSP* GetAudioFilterDSPIfExists() const;
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    ScriptingMethod* GetAudioFilterReadMethod() const { return Method(kAudioFilterRead); }

private:
    // A new managed instance, or the given one adopted (its constructor is not run again).
    // The script given is live; without one it is looked up.
    void RebuildMonoInstance(MonoObject* adopted = nullptr, MonoScript* knownScript = nullptr);
    // countMasks false: a read, whose awake counts the game object's masks.
    void ChangeScript(int scriptInstanceID, MonoScript* knownScript, bool countMasks = true);
    void JoinManagerWithScript(MonoScript* knownScript);
    void ReleaseMonoInstance();
    void CallAwake();
    // The start call: once, before the first update call, or at the next delayed-call point.
    void Start();
    static void DelayedStartCall(Object* object, void* userData);
    void CallUpdateMethod(int methodIndex);
    static void InvokeCallback(Object* object, void* userData);
    static void HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
    static bool CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
    void ReportWrongParameterCount(ScriptingMethod* method, bool argumentGiven);
    // Every table holds the fixed entries (a cache built before the messages were numbered has
    // only those): only a message's entry is checked against the table's size, not the entry each
    // update call reads.
    ScriptingMethod* Method(int index) const
    {
        if (m_Methods == nullptr)
            return nullptr;
        return unsigned(index) < unsigned(kFirstMessageMethod) || size_t(index) < m_ScriptCache->methods.size() ? m_Methods[index]
                                                                                                              : nullptr;
    }
    // The instance still points at this behaviour (a script can destroy it in any call).
    static bool IsInstanceAlive(MonoObject* instance);

    PPtr<MonoScript> m_Script;
    std::string m_Name;                     // the name when there is no game object
    MonoScriptCache* m_ScriptCache = nullptr;  // one reference held
    ScriptingMethod* const* m_Methods = nullptr;  // the cache's table; null without an instance
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_RenderObjectNode;  // in the render manager's OnRenderObject list
    ListNode<MonoBehaviour> m_GUINode;     // in the GUI manager's list while it has OnGUI
    ObjectGUIState* m_ObjectGUIState = nullptr;  // owned
    List<Coroutine> m_ActiveCoroutines;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_IsDestroying = false;
    // Joining put its image filter on the game object's camera: only then has leaving one to take
    // off (looking for a camera was most of every script's leave).
    bool m_FiltersCamera = false;
    UInt8 m_UseGUILayout = 1;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;  // owned
};

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Reading (or remapping to another script) binds the script first: the managed fields that
    // follow are those of the instance it makes.
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    if (transfer.IsReading() || script != m_Script)
        ChangeScript(script.GetInstanceID(), nullptr, !transfer.IsReading());
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    TransferScriptInstanceFields(GetInstance(), GetClass(), transfer);
}
