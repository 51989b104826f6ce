#pragma once
// The bytes of one procedural package, and the linked data of the instance copies of its
// materials, one block per prototype name. Its class registration owns the SubstanceSystem.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"

class SubstanceArchive : public NamedObject
{
    REGISTER_DERIVED_CLASS(SubstanceArchive, NamedObject, 184)
    DECLARE_OBJECT_SERIALIZE()

public:
    SubstanceArchive(MemLabelId label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    // Class callbacks: the post-initialisation creates the system, the clean-up destroys it.
    static void PostInitializeClass();
    static void CleanupClass();

    const uint8_t* GetBufferData() const { return m_PackageData.data(); }
    size_t GetBufferSize() const { return m_PackageData.size(); }
    void SetPackageData(const uint8_t* data, size_t size) { m_PackageData.assign(data, data + size); }

    bool IsLinkedDataSaved(const std::string& prototypeName) const;
    const uint8_t* GetLinkedData(const std::string& prototypeName) const;
    size_t GetLinkedDataSize(const std::string& prototypeName) const;
    // Keeps a copy under the name; false with a warning when one is stored already or no memory.
    bool SaveLinkedData(const std::string& prototypeName, const void* data, size_t byteCount);

    // Set while the bytes are in the linker of the running link.
    uint8_t m_Pushed = 0;

private:
    std::vector<uint8_t> m_PackageData;
    struct LinkedBlock
    {
        uint8_t* data = nullptr;
        size_t size = 0;
    };
    std::map<std::string, LinkedBlock> m_LinkedData;
};

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_PackageData, "m_PackageData");
        transfer.Align();
    }
}
