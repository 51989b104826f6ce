#pragma once
#include <cmath>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

// A setter whose NaN would reach stored settings, a solver or every sampled value refuses it with
// an error on the object ("Attempt to set Class.property to NaN value ignored!", "... from script
// ignored!" for a script's value), and the caller keeps what it had.
inline bool RefusedNaN(float value, const char* property, int instanceID, bool fromScript)
{
    if (!std::isnan(value))
        return false;
    ErrorStringObject(FormatString("Attempt to set %s to NaN value %signored!", property, fromScript ? "from script " : ""), instanceID);
    return true;
}
