#pragma once
// The walk of the managed heap for the unused-asset collection: from the script classes' static
// fields, or from one object, every reachable managed object is visited once, and the ones of
// the filter class (the engine-object wrappers) are reported in batches of at most 64.
//
// The runtime's collector is held off while the state lives (no collection moves or frees what
// the walk has seen); the walk runs on the main thread while no managed code runs.
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <mono/metadata/object.h>

class LivenessState
{
public:
    using Callback = void (*)(MonoObject** objects, int count, void* userData);

    // rowCount sizes the first allocations (the collection's object count).
    LivenessState(MonoClass* filterClass, size_t rowCount, Callback callback, void* userData);
    ~LivenessState();
    LivenessState(const LivenessState&) = delete;
    LivenessState& operator=(const LivenessState&) = delete;

    // The static fields of every class of the given images (the base library is never walked).
    void FromStatics(const std::vector<MonoImage*>& images);
    // The object's fields (the object itself is scanned, not reported).
    void FromRoot(MonoObject* root);

    size_t GetVisitedCount() const { return m_Visited.size(); }

private:
    // Where a class keeps its references: offsets of reference slots from the start of an
    // object (or of an unboxed value, for value types), embedded values flattened.
    struct ClassLayout
    {
        std::vector<int> referenceOffsets;
        bool isArray = false;
        MonoClass* elementClass = nullptr;       // arrays
        bool elementsAreReferences = false;
        int elementSize = 0;
    };

    const ClassLayout& LayoutOf(MonoClass* klass);
    const std::vector<int>& ValueLayoutOf(MonoClass* valueClass);
    void AddReferenceSlots(MonoClass* klass, int base, bool valueType, std::vector<int>& offsets);
    void Add(MonoObject* object);
    void ScanSlots(const char* base, const std::vector<int>& offsets);
    void Drain();
    void Report();

    MonoClass* m_FilterClass;
    Callback m_Callback;
    void* m_UserData;
    size_t m_First = 0;
    std::unordered_set<MonoObject*> m_Seen;
    std::vector<MonoObject*> m_Visited;     // in visit order
    std::vector<MonoObject*> m_ScanStack;
    std::unordered_map<MonoClass*, ClassLayout> m_Layouts;
    std::unordered_map<MonoClass*, std::vector<int>> m_ValueLayouts;
};
