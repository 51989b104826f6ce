#include "Runtime/Scripting/MonoScript.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptWarmUp.h"

IMPLEMENT_CLASS(MonoScript, false)
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

namespace
{
constexpr int kAwakeDoneOnLoadingThread = 2;

// Every script asset alive, made and destroyed on any thread.
std::mutex& LiveScriptsMutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

std::unordered_set<MonoScript*>& LiveScripts()
{
    static std::unordered_set<MonoScript*>* scripts = new std::unordered_set<MonoScript*>();
    return *scripts;
}

void EnterLiveScripts(MonoScript* script)
{
    std::lock_guard<std::mutex> lock(LiveScriptsMutex());
    LiveScripts().insert(script);
}
}

MonoScript::MonoScript(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    // One the loading thread reads gets its instance ID after this, with no lock the lookups
    // share: it enters the set at its awake on the main thread, after its integration.
    if (mode != kCreateObjectFromNonMainThread)
        EnterLiveScripts(this);
    NoteChanged();
}

std::vector<MonoScript*> MonoScript::GetMappedScripts()
{
    std::vector<MonoScript*> scripts;
    {
        // Held while each is checked: a script cannot be destroyed meanwhile.
        std::lock_guard<std::mutex> lock(LiveScriptsMutex());
        for (MonoScript* script : LiveScripts())
        {
            if (Object::IDToPointer(script->GetInstanceID()) == script)
                scripts.push_back(script);
        }
    }
    std::sort(scripts.begin(), scripts.end(),
              [](const MonoScript* a, const MonoScript* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return scripts;
}

MonoScript::~MonoScript()
{
    {
        std::lock_guard<std::mutex> lock(LiveScriptsMutex());
        LiveScripts().erase(this);
    }
    ReleaseScriptCache(m_ScriptCache);
    NoteChanged();
}

void MonoScript::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Read on the loading thread, the script is found by lookups from its integration on.
    EnterLiveScripts(this);
    NoteChanged();
    if ((awakeMode & kAwakeDoneOnLoadingThread) == 0)
        RebuildCache();
    else if (m_ScriptCache != nullptr)
    {
        ReportScriptRPCMethods(*m_ScriptCache);
        FinishScriptWarmUp(*m_ScriptCache);
    }
}

void MonoScript::RebuildCache()
{
    BuildCache(true);
}

void MonoScript::BuildCache(bool registerCalls)
{
    MonoManager* manager = GetMonoManagerIfExists();
    MonoClass* klass = manager != nullptr
                           ? manager->FindClassInAssembly(m_AssemblyName, m_Namespace.c_str(), m_ClassName.c_str())
                           : nullptr;
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = manager != nullptr ? BuildScriptCache(klass, this) : nullptr;
    // The network code reads the calls by name on the main thread, with no lock.
    if (registerCalls && m_ScriptCache != nullptr)
        ReportScriptRPCMethods(*m_ScriptCache);
    NoteChanged();
    if (m_ScriptCache != nullptr && !m_MadeAtRunTime && (m_ScriptCache->scriptType == kScriptTypeMonoBehaviourDerived ||
                                     m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived))
        WarmUpScript(*m_ScriptCache);
}

std::string MonoScript::GetScriptFullClassName() const
{
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::Init(const std::string& className, const std::string& nameSpace, const std::string& assemblyName)
{
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = false;
    m_MadeAtRunTime = true;
    NoteChanged();
}
