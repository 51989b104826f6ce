#pragma once
// A type tree as lines of text, for comparing a class's saved form with the one it documents:
// "name type", two spaces of indent per level below the first field, " v<N>" for a version other
// than 1 and " 0x<flags>" for meta flags other than the some-child-aligns mark.
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

inline void AppendTypeTreeLines(const TypeTree& node, int depth, std::vector<std::string>& lines)
{
    std::string line = std::string(size_t(depth) * 2, ' ') + std::string(node.m_Name.c_str()) + " " + std::string(node.m_Type.c_str());
    char extra[32];
    if (node.m_Version != 1)
    {
        std::snprintf(extra, sizeof(extra), " v%d", int(node.m_Version));
        line += extra;
    }
    const UInt32 flags = node.m_MetaFlag & ~UInt32(kAnyChildUsesAlignBytesFlag);
    if (flags != 0)
    {
        std::snprintf(extra, sizeof(extra), " 0x%x", unsigned(flags));
        line += extra;
    }
    lines.push_back(line);
    for (const TypeTree& child : node.m_Children)
        AppendTypeTreeLines(child, depth + 1, lines);
}

// The root's children from the one named firstField on (the base classes' fields skipped).
inline std::vector<std::string> TypeTreeLinesFrom(const TypeTree& root, const char* firstField)
{
    std::vector<std::string> lines;
    bool started = false;
    for (const TypeTree& child : root.m_Children)
    {
        started = started || child.m_Name == firstField;
        if (started)
            AppendTypeTreeLines(child, 0, lines);
    }
    return lines;
}
