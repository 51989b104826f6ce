#pragma once

#include "Runtime/BaseClasses/BaseTypes.h"

// The file form of a reference: which file (0 = the file itself, n = the n-th external
// reference of the file) and the object's local identifier in it (0 = no object).
struct LocalObjectIdentifier
{
    SInt32 localSerializedFileIndex = 0;  // "m_FileID"
    SInt32 localIdentifierInFile = 0;     // "m_PathID"
};
