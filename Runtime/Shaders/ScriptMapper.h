#pragma once
// The global manager that finds shaders by name: Shader.Find, UsePass and Fallback resolution,
// the built-in "Diffuse" material. Built-in shaders renamed over time are still found under
// their old names.
#include <map>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Shader.h"

// Shader references with their names: the stored map by reference, and a name index over it.
class NameToObjectMap
{
public:
    using ObjectToName = std::map<PPtr<Shader>, std::string>;
    using NameToObject = std::multimap<std::string, PPtr<Shader>>;

    // The last entry of the name that resolves, except that a shader made internally (hide
    // flags 13) never replaces a candidate found before it; null when nothing resolves.
    Shader* Find(const std::string& name) const;
    // Rebuilds the name index from m_ObjectToName, equal names in reference order.
    void RebuildNameToObject();
    const NameToObject& GetNameToObject() const { return m_NameToObject; }

    static const char* GetTypeString() { return "NameToObjectMap"; }
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Ordered by instance ID; of two stored pairs with one reference the first read is kept.
    ObjectToName m_ObjectToName;

private:
    NameToObject m_NameToObject; // run time only
};

class ScriptMapper : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(ScriptMapper, GlobalGameManager, 94)
    DECLARE_OBJECT_SERIALIZE()

public:
    ScriptMapper(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The references listed here must not keep unused shaders loaded.
    bool IgnoreInDependencyScan() override { return true; }

    // The shader of the name, else of the new name the legacy table gives for it; null when none.
    Shader* FindShader(const std::string& name) const;

    NameToObjectMap m_Shaders;
};

// The new name of an old built-in shader name (exact, byte-wise match), or null.
const char* TranslateLegacyShaderName(const std::string& name);
// The manager of slot 4; null before the global managers are loaded.
ScriptMapper* GetScriptMapper();

template <class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    if constexpr (TransferFunction::IsReading())
        RebuildNameToObject();
}

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}
