#pragma once
// Tag names ("Queue", "Transparent", light-mode names) as small integers; case is ignored,
// the name is kept as first registered.
#include <string>

int GetShaderTagID(const std::string& name);
// "<unknown tag>" for an id never given.
const std::string& GetShaderTagName(int id);
// Forgets every tag (shutdown, through CleanupFacetryGlobals); ids start again at 0.
void CleanupShaderTags();

// The id of a fixed tag name, looked up once per registry: ids kept across a cleanup would name
// other tags afterwards.
class CachedShaderTagID
{
public:
    explicit CachedShaderTagID(const char* name) : m_Name(name) {}
    int Get();

private:
    const char* m_Name;
    int m_ID = -1;
    unsigned m_Generation = 0; // the registry's generation m_ID belongs to; 0 before the first lookup
};
