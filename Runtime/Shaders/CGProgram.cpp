/*
 * Generates the registration and serialization code that the class header declares.
 */
#include "Runtime/Shaders/CGProgram.h"

IMPLEMENT_CLASS(CGProgram, false)
IMPLEMENT_OBJECT_SERIALIZE(CGProgram)
