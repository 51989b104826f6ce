#include "Runtime/Scripting/MonoScript.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptWarmUp.h"

IMPLEMENT_CLASS(MonoScript, false)
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

namespace
{
constexpr int kAwakeDoneOnLoadingThread = 2;
}

MonoScript::~MonoScript()
{
    ReleaseScriptCache(m_ScriptCache);
    NoteChanged();
}

void MonoScript::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Read on the loading thread, the script is found by lookups from its integration on.
    NoteChanged();
    if ((awakeMode & kAwakeDoneOnLoadingThread) == 0)
        RebuildCache();
}

void MonoScript::RebuildCache()
{
    MonoManager* manager = GetMonoManagerIfExists();
    MonoClass* klass = manager != nullptr
                           ? manager->FindClassInAssembly(m_AssemblyName, m_Namespace.c_str(), m_ClassName.c_str())
                           : nullptr;
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = manager != nullptr ? BuildScriptCache(klass, this) : nullptr;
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
