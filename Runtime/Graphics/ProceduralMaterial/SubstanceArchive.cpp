/*
 * Stores linked package data under prototype names, so that a later instance copy of the same
 * prototype can use it without linking again. PackSubstances asks for a name first, saves the
 * linker's result when there is none, and then points its linked substance straight at the stored
 * block. The archive keeps ownership of these blocks, and the class callbacks tie the system's
 * lifetime to the class.
 */
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(SubstanceArchive, false)
IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

SubstanceArchive::SubstanceArchive(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

SubstanceArchive::~SubstanceArchive()
{
    // The system hears of the removal before the blocks are freed, since linked substances may
    // point into them.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveArchive(this);
    for (auto& [name, block] : m_LinkedData)
        FreeWithLabel(block.data, kMemSubstance);
    m_LinkedData.clear();
}

void SubstanceArchive::PostInitializeClass()
{
    CreateSubstanceSystem();
}

void SubstanceArchive::CleanupClass()
{
    DestroySubstanceSystem();
}

bool SubstanceArchive::IsLinkedDataSaved(const std::string& prototypeName) const
{
    return m_LinkedData.count(prototypeName) != 0;
}

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototypeName) const
{
    auto found = m_LinkedData.find(prototypeName);
    return found != m_LinkedData.end() ? found->second.data : nullptr;
}

size_t SubstanceArchive::GetLinkedDataSize(const std::string& prototypeName) const
{
    auto found = m_LinkedData.find(prototypeName);
    return found != m_LinkedData.end() ? found->second.size : 0;
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const void* data, size_t byteCount)
{
    if (IsLinkedDataSaved(prototypeName))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // At least one byte is requested, so a null result means lack of memory and not an empty
    // input.
    auto* block = static_cast<uint8_t*>(MallocWithLabel(std::max<size_t>(byteCount, 1), 32, kMemSubstance,
                                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (block == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(block, data, byteCount);
    m_LinkedData[prototypeName] = {block, byteCount};
    return true;
}
