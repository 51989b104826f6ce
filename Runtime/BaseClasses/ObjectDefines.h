#pragma once

// Declaration helpers for engine classes; included by BaseObject.h.

#include "Runtime/BaseClasses/LabelledNew.h"

template <class T>
Object* ProduceObject(MemLabelId label, ObjectCreationMode mode)
{
    return NewObjectWithLabel<T>(label, label, mode);
}

template <class T>
Object* ProduceObjectInPlace(void* memory, MemLabelId label, ObjectCreationMode mode)
{
    return new (memory) T(label, mode);
}

// The factory of abstract classes.
Object* ProduceAbstractObject(MemLabelId label, ObjectCreationMode mode);

// Registers the base class first when it has no record yet (through its register callback).
void RegisterBaseClassIfMissing(int baseClassID);

template <class T, bool IsAbstract>
void RegisterObjectClass()
{
    RegisterBaseClassIfMissing(T::Super::kClassID);
    ObjectFactory factory = &ProduceAbstractObject;
    ObjectPlacementFactory placementFactory = nullptr;
    if constexpr (!IsAbstract)
    {
        factory = &ProduceObject<T>;
        placementFactory = &ProduceObjectInPlace<T>;
    }
    Object::RegisterClassInfo(T::kClassID, T::Super::kClassID, T::GetClassStringStatic(), sizeof(T), factory, IsAbstract,
                              placementFactory, alignof(T));
}

// Inside the class body: the class ID, name, base and register callback of an engine class.
#define REGISTER_DERIVED_CLASS(ClassName, BaseName, ClassID)                 \
public:                                                                      \
    using Super = BaseName;                                                  \
    static constexpr int kClassID = ClassID;                                 \
    static int GetClassIDStatic() { return ClassID; }                        \
    static const char* GetClassStringStatic() { return #ClassName; }         \
    int GetClassID() const override { return ClassID; }                      \
    static void RegisterClass();

// In the source file: the register callback (RegisterClassCallbacks takes ClassName::RegisterClass).
#define IMPLEMENT_CLASS(ClassName, IsAbstract) \
    void ClassName::RegisterClass() { RegisterObjectClass<ClassName, IsAbstract>(); }
