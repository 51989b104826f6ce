/*
 * Two maps kept in step turn tag names into ids and back, and the generation counter tells each
 * CachedShaderTagID when its stored id has expired.
 */
#include "External/facetry/Library/ShaderTags.h"

#include <map>

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
struct IgnoreCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const { return CompareIgnoreCase(a, b) < 0; }
};

struct TagRegistry
{
    std::map<std::string, int, IgnoreCaseLess> ids;
    std::map<int, std::string> names;
    unsigned generation = 1; // advances with every cleanup
};

TagRegistry& Tags()
{
    static TagRegistry registry;
    return registry;
}
}

int GetShaderTagID(const std::string& name)
{
    TagRegistry& tags = Tags();
    auto found = tags.ids.find(name);
    if (found != tags.ids.end())
        return found->second;
    // The map's size is a free id because tags are not removed singly: after ids 0, 1 and 2 the
    // next is 3.
    const int id = static_cast<int>(tags.ids.size());
    tags.ids.emplace(name, id);
    tags.names.emplace(id, name);
    return id;
}

const std::string& GetShaderTagName(int id)
{
    static const std::string kUnknown = "<unknown tag>";
    const TagRegistry& tags = Tags();
    auto found = tags.names.find(id);
    return found != tags.names.end() ? found->second : kUnknown;
}

void CleanupShaderTags()
{
    Tags().ids.clear();
    Tags().names.clear();
    ++Tags().generation;
}

int CachedShaderTagID::Get()
{
    // The registry starts at generation 1 and the cache at 0, so the first call always looks the
    // name up.
    if (m_Generation != Tags().generation)
    {
        m_ID = GetShaderTagID(m_Name);
        m_Generation = Tags().generation;
    }
    return m_ID;
}
