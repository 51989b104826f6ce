/*
 * Turns shader text into a runtime shader and serves its passes, queue and tags to materials and
 * render code. ParseAndPostLoad does the build, and its callers run UpdateShadowPasses straight
 * after it to select the subshader and cache the shadow passes. Where no build is possible yet,
 * m_NeedsParsing is set and ParseIfNeeded does the work later, often from inside another shader's
 * parse through FindShaderDependency. Two pieces of shared state tie this together: the error
 * shader, which many objects may point to at once, and the parser's current shader name, which
 * nested parses must put back.
 */
#include "Runtime/Shaders/Shader.h"

#include <algorithm>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/ShaderParser.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderRenderAccess.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Shader, false)
IMPLEMENT_OBJECT_SERIALIZE(Shader)

// A tab before "SubShader", a tab, a blank and a line feed before the closing brace.
const char kDefaultShaderText[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] "
    "{ constantColor (1,0,1,1) combine constant }}}\t \n}";

namespace
{
// The flags of objects the engine makes for itself.
const int kInternalObjectHideFlags = 13;
const int kDefaultRenderQueue = 2000;
// Deferred shaders parse while the shader needing them is built; a chain of them nests this deep at most.
const int kMaxNestedParses = 32;

// Not an owner: the destructor of the object clears this pointer, and GetDefault then makes a new
// one.
Shader* gDefaultShader = nullptr;
// Owned here but shared by pointer with the shaders that have no result of their own, so a parsed
// shader is compared with it before being deleted or released.
IntShader* gErrorShader = nullptr;
// Set at the first load attempt with a device, so a default text that yields nothing is not parsed
// again on each GetErrorShader call. UnloadErrorShader clears it to allow a later load.
bool gErrorShaderTried = false;
// Counts the ParseIfNeeded calls now on the stack; a parse started directly by AwakeFromLoad or
// SetScript is not counted.
int gNestedParses = 0;

// Returns a separate list of pointers, so callers can parse or reset shaders while walking it.
std::vector<Shader*> AllShaders()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(Shader::kClassID, &objects, false);
    std::vector<Shader*> shaders;
    shaders.reserve(objects.size());
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}

// Puts the name of the shader being parsed back after a nested parse took it over.
class CurrentShaderNameScope
{
public:
    CurrentShaderNameScope() : m_Saved(GetCurrentShaderName()) {}
    ~CurrentShaderNameScope() { SetCurrentShaderName(m_Saved.c_str()); }

private:
    std::string m_Saved;
};

void LogShaderErrors(const std::string& shaderName, const ShaderErrors& errors)
{
    for (const ShaderError& error : errors)
    {
        const std::string where = error.line > 0 ? FormatString(" (line %d)", error.line) : std::string();
        const std::string text = FormatString("Shader %s in '%s': %s%s", error.warning ? "warning" : "error",
                                              shaderName.c_str(), error.message.c_str(), where.c_str());
        LogMessage(text.c_str(), 0, "", 0, error.warning ? kLogWarning : kLogError, 0, 0);
    }
}

// The shader of the name for the builder: among the dependencies when baked (old built-in
// names through their new ones too), else through the script mapper and then recorded.
Shader* FindShaderDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    if (baked)
    {
        const char* newName = TranslateLegacyShaderName(name);
        // By index: a nested parse may make the caller's list grow.
        for (size_t i = 0; i < dependencies.size(); ++i)
        {
            Shader* shader = dependencies[i].Get();
            if (shader == nullptr)
                continue;
            // The name comes from the text and is set by parsing, so a deferred shader must be
            // parsed before its name can be compared. A lookup can therefore parse several
            // dependencies before it reaches the match.
            shader->ParseIfNeeded();
            const std::string shaderName = shader->GetName();
            if (shaderName == name || (newName != nullptr && shaderName == newName))
                return shader;
        }
        // A baked shader does not fall through to the script mapper: a name outside its list stays
        // unresolved.
        return nullptr;
    }
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    if (shader == nullptr)
        return nullptr;
    shader->ParseIfNeeded();
    const PPtr<Shader> reference(shader);
    // A text may use the same shader several times, for instance in two UsePass lines, but it is
    // recorded once.
    if (std::find(dependencies.begin(), dependencies.end(), reference) == dependencies.end())
        dependencies.push_back(reference);
    return shader;
}
}

// The result stays owned by the shader found. It can be the error shader when that shader failed
// or is still being parsed further up the stack, and null when it could not be parsed yet.
IntShader* ResolveShaderDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    CurrentShaderNameScope nameScope;
    Shader* shader = FindShaderDependency(name, dependencies, baked);
    return shader != nullptr ? shader->GetParsedShader() : nullptr;
}

// Loads on first use, at most one attempt until the next unload. Without a device no attempt is
// made or counted, so a later call with a device still loads it.
IntShader* GetErrorShader()
{
    if (gErrorShader == nullptr && !gErrorShaderTried && IsGfxDeviceCreated())
        LoadErrorShader();
    return gErrorShader;
}

void LoadErrorShader()
{
    if (!IsGfxDeviceCreated())
        return;
    InitializeFacetryGlobals();
    // Set before parsing, so a lookup of the error shader during the parse does not start a second
    // load.
    gErrorShaderTried = true;
    CurrentShaderNameScope nameScope;
    std::vector<PPtr<Shader>> dependencies;
    ShaderErrors errors;
    Facetry::ParserShader* tree = nullptr;
    // The size less one leaves out the terminating zero, so the parser gets just the 150 bytes of
    // text.
    IntShader* shader = ParseShader(kDefaultShaderText, sizeof(kDefaultShaderText) - 1, dependencies, false, &tree,
                                    errors, GetGfxDevice().GetRenderer());
    delete tree;
    if (!errors.empty() || shader == nullptr)
        ErrorString("Default Shader has errors! Something is wrong.");
    if (shader == nullptr)
        return;
    shader->SelectSubShaders();
    delete gErrorShader;
    gErrorShader = shader;
    // A default shader made before the device existed has no parsed shader yet. GetDefault finds
    // gErrorShader already set here, so this does not come back into the load.
    if (gDefaultShader != nullptr)
        Shader::GetDefault(); // takes the error shader
}

void UnloadErrorShader()
{
    if (gErrorShader != nullptr)
    {
        // Shaders left on it parse again when next needed (with a device).
        for (Shader* shader : AllShaders())
        {
            if (shader->GetParsedShader() == gErrorShader)
                shader->AwakeOnLoadingThread();
        }
    }
    delete gErrorShader;
    gErrorShader = nullptr;
    gErrorShaderTried = false;
}

// The error shader goes first, while the globals it was built with still exist.
void CleanupShaders()
{
    UnloadErrorShader();
    CleanupFacetryGlobals();
}

Shader::Shader(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    InitializeFacetryGlobals();
    if (mode == kCreateObjectFromNonMainThread)
    {
        // Parsing and the device belong to the main thread.
        m_ParsedShader = gErrorShader;
        return;
    }
    // Without a device there is no error shader yet: the shader stays without a parsed one.
    m_ParsedShader = GetErrorShader();
    UpdateShadowPasses();
}

Shader::~Shader()
{
    DropParsedShader();
    // Each removal takes the front node off the list, which is what ends the loop. Nodes left
    // linked would point into a destroyed list.
    while (ListNode<Material>* node = m_MaterialUsers.front())
        node->RemoveFromList();
    if (gDefaultShader == this)
        gDefaultShader = nullptr;
}

void Shader::InitializeClass()
{
    IntShader::s_ResolveShaderDependency = &ResolveShaderDependency;
    InstallShaderRenderAccess();
    GetGfxResourceReloadHooks().reloadShaders = &Shader::ReloadAllShaders;
}

void Shader::CleanupClass()
{
    CleanupShaders();
}

// Frees the runtime shader unless it is the shared one. The shadow pass pointers lead into it, so
// they are cleared with it. m_NeedsParsing is left alone: a caller that wants a later parse sets
// it.
void Shader::DropParsedShader()
{
    if (m_ParsedShader != nullptr && m_ParsedShader != gErrorShader)
        delete m_ParsedShader;
    m_ParsedShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

// Parses whether or not parsing was deferred, and so also finishes a shader that was read on the
// loading thread.
void Shader::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ParseAndPostLoad(GetScript().data(), GetScript().size());
    UpdateShadowPasses();
}

// Keeps a shader of its own that is already built. Otherwise the pointer is null or the shared
// error shader, so it can be dropped without a delete.
void Shader::AwakeOnLoadingThread()
{
    if (m_ParsedShader != nullptr && m_ParsedShader != gErrorShader)
        return;
    m_ParsedShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = true;
}

bool Shader::ReleaseResources()
{
    // The error shader's resources are left in place because other shaders may be drawing with it.
    if (m_ParsedShader != nullptr && m_ParsedShader != gErrorShader)
        m_ParsedShader->ReleaseResources();
    return true;
}

// Also returns false when there is no device: the text is stored and parsing is deferred, leaving
// no parsed shader.
bool Shader::SetScript(const std::string& text)
{
    AssignScriptText(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    ParseAndPostLoad(GetScript().data(), GetScript().size());
    UpdateShadowPasses();
    return m_ParsedShader != nullptr && m_ParsedShader != gErrorShader;
}

// Replaces the parsed shader with one built from the text, or leaves the error shader in place.
// The caller must follow with UpdateShadowPasses, since the cached shadow passes are null on
// return.
void Shader::ParseAndPostLoad(const char* text, size_t length)
{
    // Cleared before the build, so that a dependency cycle ends: when a fallback leads back here,
    // ParseIfNeeded returns at once instead of parsing this text again.
    m_NeedsParsing = false;
    IntShader* errorShader = GetErrorShader();
    DropParsedShader();
    if (!IsGfxDeviceCreated() || errorShader == nullptr)
    {
        // Nothing can be built without a device (nor without the error shader to fall back on).
        m_NeedsParsing = true;
        return;
    }
    // While the text is built, a UsePass of this shader or a fallback cycle back to it reads
    // the error shader, not a freed or missing one.
    m_ParsedShader = errorShader;

    ShaderErrors errors;
    Facetry::ParserShader* tree = nullptr;
    IntShader* parsed = ParseShader(text, length, m_Dependencies, m_ShaderIsBaked, &tree, errors,
                                    GetGfxDevice().GetRenderer());
    delete tree;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // The parser leaves the declared name in a global, so nested parses must have restored it by
    // now. It is read before the result is checked, which gives a failed shader its name too, for
    // the log and for lookups.
    m_ShaderName = GetCurrentShaderName();
    if (parsed == nullptr)
    {
        LogShaderErrors(m_ShaderName, errors);
        ConsolePrintf("Unsupported: %s\n", m_ShaderName.c_str());
        return; // stays on the error shader
    }
    // A subshader that kept only shadow passes still draws something: the error pass first.
    ShaderPass* errorPass = nullptr;
    if (errorShader->GetSubShaderCount() > 0 && !errorShader->GetSubShader(0).GetPasses().empty())
        errorPass = errorShader->GetSubShader(0).GetPasses()[0];
    for (IntSubShader* subShader : parsed->GetSubShaders())
    {
        if (subShader->HasOnlyShadowPasses() && errorPass != nullptr)
            subShader->InsertPassAtFront(errorPass);
    }
    // Nothing needs freeing here: until now the member pointed to the shared error shader.
    m_ParsedShader = parsed;
}

void Shader::ParseIfNeeded()
{
    if (!m_NeedsParsing)
        return;
    // Calls at depths 0 to 31 go on and the next one is refused. m_NeedsParsing stays set, so the
    // shader can still be parsed later from a shallower call.
    if (gNestedParses >= kMaxNestedParses)
    {
        ErrorStringObject(FormatString("Shader '%s': its dependencies nest more than %d deep",
                                       GetCurrentShaderName().c_str(), kMaxNestedParses),
                          GetInstanceID());
        return;
    }
    // This parse overwrites the current name, which the outer parse still has to read for its own
    // shader.
    CurrentShaderNameScope nameScope;
    ++gNestedParses;
    ParseAndPostLoad(GetScript().data(), GetScript().size());
    UpdateShadowPasses();
    --gNestedParses;
}

// The cached pointers lead into the parsed shader, so this has to run after each change of
// m_ParsedShader. With none, both stay null.
void Shader::UpdateShadowPasses()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    if (m_ParsedShader == nullptr)
        return;
    m_ParsedShader->SelectSubShaders();
    m_ShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector);
}

// Goes through the subshaders in order whichever one is active, so a pass in subshader 2 is found
// when 0 and 1 have none.
ShaderPass* Shader::FindPassWithLightMode(int lightMode) const
{
    if (m_ParsedShader == nullptr)
        return nullptr;
    for (const IntSubShader* subShader : m_ParsedShader->GetSubShaders())
    {
        if (ShaderPass* pass = subShader->FindPassWithLightMode(lightMode))
            return pass;
    }
    return nullptr;
}

// Parses a deferred shader to get the answer, unlike the getters below, which report what is there
// now.
bool Shader::IsSupported()
{
    ParseIfNeeded();
    return m_ParsedShader != nullptr && m_ParsedShader != gErrorShader;
}

const PropertySheet* Shader::GetDeclaredProperties() const
{
    return m_ParsedShader != nullptr ? m_ParsedShader->GetProperties() : nullptr;
}

PropertySheet* Shader::MakeProperties() const
{
    return m_ParsedShader != nullptr ? m_ParsedShader->MakeProperties() : nullptr;
}

int Shader::GetShaderRenderQueue() const
{
    return m_ParsedShader != nullptr ? m_ParsedShader->GetQueue() : kDefaultRenderQueue;
}

// Both indices are checked, so a stale index after a new parse gives null rather than a read past
// the end. Null can also come from Apply.
const ChannelAssigns* Shader::SetPass(int subShader, int pass, const PropertySheet* sheet)
{
    if (m_ParsedShader == nullptr || subShader < 0 || subShader >= m_ParsedShader->GetSubShaderCount())
        return nullptr;
    const IntSubShader& sub = m_ParsedShader->GetSubShader(subShader);
    if (pass < 0 || pass >= static_cast<int>(sub.GetPasses().size()))
        return nullptr;
    return sub.GetPasses()[size_t(pass)]->Apply(sheet);
}

// A subshader that does not cast shadows settles the answer as false, even if another subshader
// has a caster pass. One that casts but has no pass of its own, or an index out of range such as
// -1, falls back to the pass cached for the whole shader.
bool Shader::HasShadowCasterPass(int subShader) const
{
    if (m_ParsedShader == nullptr)
        return false;
    if (subShader >= 0 && subShader < m_ParsedShader->GetSubShaderCount())
    {
        const IntSubShader& sub = m_ParsedShader->GetSubShader(subShader);
        if (!sub.CastsShadows())
            return false;
        if (sub.GetShadowCasterPass() != nullptr)
            return true;
    }
    return m_ShadowCasterPass != nullptr;
}

// Picks the pass by the same fallback but does not look at CastsShadows; HasShadowCasterPass
// answers that question.
const ChannelAssigns* Shader::SetShadowCasterPass(int subShader, const PropertySheet* sheet)
{
    ShaderPass* pass = m_ShadowCasterPass;
    if (m_ParsedShader != nullptr && subShader >= 0 && subShader < m_ParsedShader->GetSubShaderCount() &&
        m_ParsedShader->GetSubShader(subShader).GetShadowCasterPass() != nullptr)
        pass = m_ParsedShader->GetSubShader(subShader).GetShadowCasterPass();
    return pass != nullptr ? pass->Apply(sheet) : nullptr;
}

const ChannelAssigns* Shader::SetShadowCollectorPass(int subShader, const PropertySheet* sheet)
{
    ShaderPass* pass = m_ShadowCollectorPass;
    if (m_ParsedShader != nullptr && subShader >= 0 && subShader < m_ParsedShader->GetSubShaderCount() &&
        m_ParsedShader->GetSubShader(subShader).GetShadowCollectorPass() != nullptr)
        pass = m_ParsedShader->GetSubShader(subShader).GetShadowCollectorPass();
    return pass != nullptr ? pass->Apply(sheet) : nullptr;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_ParsedShader != nullptr ? m_ParsedShader->GetActiveSubShaderIndex() : -1;
}

// Compares IDs, not strings, and returns the lowest matching index: if subshaders 1 and 3 both
// match, the result is 1.
int Shader::GetSubShaderWithTagValue(int tagId, int valueId) const
{
    if (m_ParsedShader == nullptr)
        return -1;
    for (int i = 0; i < m_ParsedShader->GetSubShaderCount(); ++i)
    {
        if (m_ParsedShader->GetSubShader(i).GetTag(tagId) == valueId)
            return i;
    }
    return -1;
}

// Two steps: the text maps the dependency's name to a shader name, then that shader is looked up
// as in a parse. When not baked, the lookup can still add to m_Dependencies after parsing has
// ended.
Shader* Shader::GetDependency(const std::string& name)
{
    if (m_ParsedShader == nullptr)
        return nullptr;
    const std::string* shaderName = m_ParsedShader->GetDependencyShaderName(name);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    CurrentShaderNameScope nameScope;
    return FindShaderDependency(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

int Shader::GetMaximumLOD() const
{
    return m_ParsedShader != nullptr ? m_ParsedShader->GetMaximumLOD() : -1;
}

// Call after the subshader selection has changed, so that the queue passed on is the current one.
void Shader::UpdateUserQueues()
{
    const int queue = GetShaderRenderQueue();
    for (ListNode<Material>* node = m_MaterialUsers.first(); node != m_MaterialUsers.end(); node = node->GetNext())
        node->GetData()->TakeShaderQueue(queue);
}

// The limit is kept by the parsed shader, so a call while there is none has no effect and is not
// remembered.
void Shader::SetMaximumLOD(int lod)
{
    if (m_ParsedShader == nullptr || m_ParsedShader->GetMaximumLOD() == lod)
        return;
    m_ParsedShader->SetMaximumLOD(lod);
    UpdateUserQueues();
}

int Shader::GetGlobalMaximumLOD()
{
    return ::GetGlobalMaximumLOD();
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    // The leading colons reach the free functions; without them the name would mean this class's
    // static method, and the setter would call itself.
    if (::GetGlobalMaximumLOD() == lod)
        return;
    ::SetGlobalMaximumLOD(lod);
    for (Shader* shader : AllShaders())
    {
        if (shader->m_ParsedShader != nullptr)
            shader->m_ParsedShader->SelectSubShaders();
        shader->UpdateUserQueues();
    }
}

// Works in two rounds. The first drops the old runtime shaders and marks their owners; the second
// parses. With a single round, a UsePass or Fallback could pick up passes of a shader that still
// holds lost device objects; now such a lookup finds it marked and parses it first.
void Shader::ReloadAllShaders()
{
    const std::vector<Shader*> shaders = AllShaders();
    for (Shader* shader : shaders)
    {
        for (ListNode<Material>* node = shader->m_MaterialUsers.first(); node != shader->m_MaterialUsers.end(); node = node->GetNext())
            node->GetData()->SetChanged(false);
        if (shader->m_ParsedShader != gErrorShader)
        {
            shader->DropParsedShader();
            shader->m_NeedsParsing = true;
        }
    }
    for (Shader* shader : shaders)
    {
        if (shader == gDefaultShader)
            continue;
        shader->ParseAndPostLoad(shader->GetScript().data(), shader->GetScript().size());
        shader->UpdateShadowPasses();
    }
}

// Creates the object on first use and attaches the error shader as soon as there is one. Without a
// device it returns an object with no parsed shader, and a later call completes it.
Shader* Shader::GetDefault()
{
    if (gDefaultShader == nullptr)
    {
        gDefaultShader = static_cast<Shader*>(Object::CreateInstanceOfClass(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (gDefaultShader == nullptr)
            return nullptr;
        gDefaultShader->ResetToDefaults();
        gDefaultShader->SetHideFlags(kInternalObjectHideFlags);
    }
    // If GetErrorShader loads the shader here, LoadErrorShader calls GetDefault again. That inner
    // call finds the error shader set and attaches it; this one then repeats the same assignments
    // without harm.
    if (gDefaultShader->m_ParsedShader == nullptr && GetErrorShader() != nullptr)
    {
        gDefaultShader->m_ParsedShader = gErrorShader;
        // Otherwise ParseIfNeeded would replace the attached error shader by parsing this object's
        // own text.
        gDefaultShader->m_NeedsParsing = false;
        gDefaultShader->UpdateShadowPasses();
    }
    return gDefaultShader;
}
