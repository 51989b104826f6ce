#pragma once

#include <utility>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// Pairs (source instance ID, clone instance ID) kept sorted by the source ID, each source once.
class TempRemapTable
{
public:
    using Pair = std::pair<SInt32, SInt32>;

    TempRemapTable();
    void reserve(size_t count) { m_Pairs.reserve(count); }
    // Ignored when the source is in the table already.
    void insert(SInt32 sourceID, SInt32 cloneID);
    // The clone of the source, or 0.
    SInt32 find(SInt32 sourceID) const;
    size_t size() const { return m_Pairs.size(); }
    const Pair* begin() const { return m_Pairs.begin(); }
    const Pair* end() const { return m_Pairs.end(); }

private:
    DynamicArray<Pair> m_Pairs;
};

// Redirects references to sources of the table to their clones; others stay.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// The copy of source, named with "(Clone)" appended and awakened. A game object, or a component
// attached to one, copies the whole game object with its components and descendants (the copy
// is a root) and gives the copy of the source; anything else is copied alone. References
// between copied objects name the copies; references outside keep their object.
Object* CloneObject(Object& source);
// CloneObject with the copy's Transform placed at the world position and rotation before any
// copy awakes.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// As InstantiateObject without awaking: the caller awakes the clones of the table with
// AwakeClonedObjects. Null when nothing could be copied.
Object* CloneObjectWithPose(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
// The copy, neither named nor awakened; the table receives every (source, clone) pair.
Object* CloneObjectImpl(Object& source, TempRemapTable& table);
// Clears the clones' hide flags and awakes them all (mode 4) in the awake queue's order.
void AwakeClonedObjects(const TempRemapTable& table);

// The scripting runtime fills this in: binds a freshly produced clone that is a script
// behaviour to the source's script before the source's data is read into it.
using PrepareCloneFunction = void (*)(Object& source, Object& clone);
void SetPrepareCloneFunction(PrepareCloneFunction function);
