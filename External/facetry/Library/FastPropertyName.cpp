/*
 * Gives each property name one integer and finds the name again from it. Init looks in the shared
 * table first, then in the built-in vector, matrix and texture tables, and only then takes the
 * next ordinary number. One mutex guards the table and the counter, because names may be converted
 * on several threads.
 */
#include "External/facetry/Library/FastPropertyName.h"

#include <map>
#include <mutex>
#include <string>

namespace
{
std::mutex gNamesMutex;
std::map<std::string, int>* gNames = nullptr;
int gNextOrdinaryName = 0;
}

int FastPropertyName::Init(const char* name)
{
    std::lock_guard<std::mutex> lock(gNamesMutex);
    if (gNames == nullptr)
    {
        // The built-in tables must be ready before the lookups below, or a built-in name would get
        // an ordinary number and keep it in the table.
        InitBuiltinShaderParamNames();
        gNames = new std::map<std::string, int>();
    }
    auto found = gNames->find(name);
    if (found != gNames->end())
    {
        index = found->second;
        return index;
    }
    int builtin = 0;
    if (GetBuiltinVectorParamIndex(name, builtin))
        index = int(kShaderPropBuiltinVector | uint32_t(builtin));
    else if (GetBuiltinMatrixParamIndex(name, builtin))
        index = int(kShaderPropBuiltinMatrix | uint32_t(builtin));
    else if (GetBuiltinTexEnvParamIndex(name, builtin))
        index = int(kShaderPropBuiltinTexEnv | uint32_t(builtin));
    else
        index = gNextOrdinaryName++;
    // Built-in results are stored too, so a repeated name skips the three table searches.
    gNames->emplace(name, index);
    return index;
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return "<noninit>";
    std::lock_guard<std::mutex> lock(gNamesMutex);
    if (IsBuiltinMatrix())
        return GetBuiltinMatrixParamName(BuiltinIndex());
    if (IsBuiltinTexEnv())
        return GetBuiltinTexEnvParamName(BuiltinIndex());
    if (IsBuiltinVector())
        return GetBuiltinVectorParamName(BuiltinIndex());
    if (gNames != nullptr)
    {
        // The map is keyed by text, so finding a name by number walks all entries. The returned
        // pointer is into the map's key and dies with CleanupFastPropertyNames.
        for (const auto& [text, value] : *gNames)
        {
            if (value == index)
                return text.c_str();
        }
    }
    return "<noninit>";
}

void CleanupFastPropertyNames()
{
    std::lock_guard<std::mutex> lock(gNamesMutex);
    delete gNames;
    gNames = nullptr;
    CleanupBuiltinShaderParamNames();
}
