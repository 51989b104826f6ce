/*
 * Compares names by their bytes first, so setting an equal name leaves the stored string
 * untouched.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include <cstring>

IMPLEMENT_CLASS(NamedObject, true)
IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

void NamedObject::SetName(const char* name)
{
    if (std::strcmp(name, m_Name.c_str()) != 0)
        m_Name.Assign(name, GetMemoryLabel());
}
