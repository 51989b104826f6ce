/*
 * Fills, empties and scans the diagnostic set; the scan stops at the first entry that is no
 * warning, so warnings alone yield false.
 */
#include "External/facetry/Library/ShaderErrors.h"

void AddShaderError(ShaderErrors& errors, const std::string& message, int line, bool warning)
{
    errors.insert(ShaderError{message, std::string(), line, warning});
}

void ClearShaderErrors(ShaderErrors& errors)
{
    errors.clear();
}

bool HasShaderErrors(const ShaderErrors& errors)
{
    for (const ShaderError& error : errors)
    {
        if (!error.warning)
            return true;
    }
    return false;
}
