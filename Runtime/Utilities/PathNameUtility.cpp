#include "Runtime/Utilities/PathNameUtility.h"

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
std::string gCurrentDirectory;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string PathToAbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    return JoinPath(gCurrentDirectory, path);
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (b.empty())
        return a;
    if (a.empty())
        return b;
    const bool aEndsWithSlash = a.back() == '/';
    const bool bBeginsWithSlash = b.front() == '/';
    if (aEndsWithSlash && bBeginsWithSlash)
        return a + b.substr(1);
    if (aEndsWithSlash || bBeginsWithSlash)
        return a + b;
    return a + "/" + b;
}

std::string AppendPathExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string GetPathExtension(const std::string& path)
{
    const std::string lastComponent = GetLastPathComponent(path);
    const size_t dot = lastComponent.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return lastComponent.substr(dot + 1);
}

std::string RemovePathExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string GetLastPathComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return path.substr(slash + 1);
}

std::string RemoveLastPathComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash);
}

bool PathStartsWithFolder(const std::string& path, const std::string& folder)
{
    if (folder.size() > path.size())
        return false;
    if (CompareIgnoreCase(path.substr(0, folder.size()), folder) != 0)
        return false;
    return path.size() == folder.size() || folder.empty() || path[folder.size()] == '/' || folder.back() == '/';
}

std::string ToFileSystemPath(const std::string& path)
{
    return path;
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t pieceStart = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > pieceStart)
                pieces.emplace_back(text + pieceStart, i - pieceStart);
            pieceStart = i + 1;
        }
    }
    return pieces;
}

const std::string& GetCurrentDirectoryString()
{
    return gCurrentDirectory;
}

void SetCurrentDirectoryString(const std::string& path)
{
    gCurrentDirectory = path;
}

void ClearCurrentDirectory()
{
    gCurrentDirectory.clear();
    gCurrentDirectory.shrink_to_fit();
}
