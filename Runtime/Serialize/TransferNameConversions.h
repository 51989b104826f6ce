#pragma once

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Memory/MemoryManager.h"

// Old field names and type names that a reader matching fields by name may accept for today's.
// All strings are the callers' constant strings. The binary reader reads by layout and does not
// consult these tables.
class TransferNameConversions
{
public:
    struct CStringLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    using NamePair = std::pair<const char*, const char*>;
    struct NamePairLess
    {
        bool operator()(const NamePair& a, const NamePair& b) const
        {
            const int first = std::strcmp(a.first, b.first);
            return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
        }
    };
    // (old type name, new type name), ordered by the old name.
    using TypeConversions = std::multimap<const char*, const char*, CStringLess,
                                          LabelledStlAllocator<std::pair<const char* const, const char*>, kMemSerialization>>;
    using OldNames = std::set<const char*, CStringLess, LabelledStlAllocator<const char*, kMemSerialization>>;
    // (class name, new field name) to the old field names.
    using FieldRenames = std::map<NamePair, OldNames, NamePairLess,
                                  LabelledStlAllocator<std::pair<const NamePair, OldNames>, kMemSerialization>>;

    TypeConversions m_AllowTypeNameConversions;
    FieldRenames m_FieldRenames;
};

// The registry between the engine's start-up and shutdown callbacks, else null.
TransferNameConversions* GetTransferNameConversions();
void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName);
void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName);
// The type-name conversions every serialized file may use; the persistent manager registers
// them when it is constructed.
void RegisterDefaultTypeNameConversions();
bool IsAllowedTypeNameConversion(const char* oldTypeName, const char* newTypeName);
// The old names of a field, or null.
const TransferNameConversions::OldNames* GetOldFieldNames(const char* className, const char* newFieldName);
void ClearTransferNameConversions();
