#pragma once

#include <set>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// Serializes the object's fields into data (emptied first); reports a failed write.
void WriteObjectToVector(Object& object, DynamicArray<UInt8>& data, UInt32 transferFlags);
// Reads the object's fields from data; reports a read that ran past the data.
void ReadObjectFromVector(Object& object, const DynamicArray<UInt8>& data, UInt32 transferFlags);
// Copies one object's data onto another of the same class, then awakes the destination (mode 4).
void CopySerialized(Object& source, Object& destination);

// Collects the start object and every object reachable from it through strong references
// (meta flag kStrongPPtrMask), each once. Objects found are visited from a work list: a chain
// of references read from a file is as long as the file makes it.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<SInt32>& instanceIDs) : m_InstanceIDs(instanceIDs) {}
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override;
    // Visits every object found until none is left.
    void VisitAll();

private:
    std::set<SInt32>& m_InstanceIDs;
    std::vector<Object*> m_ToVisit;
};

void CollectPPtrs(Object& object, std::set<SInt32>& instanceIDs);
