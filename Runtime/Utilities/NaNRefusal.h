#pragma once
#include <cmath>
#include <initializer_list>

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

// The same for values the caller cannot use unless they are finite (a record's fields checked
// together): a NaN among them is refused as above, an infinity as "... to infinite value ...".
// Values in mayBeInfinite (a force limit, where infinity means none) are refused only for NaN.
inline bool RefusedNonFinite(std::initializer_list<float> values, const char* property, int instanceID, bool fromScript,
                             std::initializer_list<float> mayBeInfinite = {})
{
    bool nan = false, infinite = false;
    for (float value : values)
    {
        nan = nan || std::isnan(value);
        infinite = infinite || std::isinf(value);
    }
    for (float value : mayBeInfinite)
        nan = nan || std::isnan(value);
    if (!nan && !infinite)
        return false;
    ErrorStringObject(FormatString("Attempt to set %s to %s value %signored!", property, nan ? "NaN" : "infinite", fromScript ? "from script " : ""),
                      instanceID);
    return true;
}
