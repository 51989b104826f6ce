#pragma once
// The assets a level's shared file needs loaded before the level: object 1 of a level's
// preload-data file.
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"

class PreloadData : public NamedObject
{
    REGISTER_DERIVED_CLASS(PreloadData, NamedObject, 150)
    DECLARE_OBJECT_SERIALIZE()

public:
    PreloadData(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // The list only says what to load; it does not make its assets depend on it.
    bool IgnoreInDependencyScan() override { return true; }

    std::vector<PPtr<Object>> m_Assets;
};
