// The content's own shader files, beside the built-in ones.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/ContentBuilder/MaterialImport.h"

// Gathers the paths from all folders first, then parses them in one sorted sequence, stopping at
// the first failure.
bool BuiltinShaderLibrary::LoadContentShaders(const std::vector<std::string>& folders, std::string& error)
{
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : folders)
    {
        std::error_code code;
        // The error_code overloads report a failure in code instead of throwing. The loop ends on
        // either an error or the end, so code is checked again after it.
        for (std::filesystem::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        {
            if (it->is_regular_file() && it->path().extension() == ".shader")
                files.push_back(it->path());
        }
        if (code)
        {
            error = "the shader folder " + folder + " cannot be read: " + code.message();
            return false;
        }
    }
    // Directory iteration has no specified order; sorting makes the shader list repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files)
    {
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        // A failed open sets failbit without eofbit and is caught here.
        if (!stream.good() && !stream.eof())
        {
            error = "the shader " + path.string() + " cannot be read";
            return false;
        }
        BuiltinShaderEntry& entry = m_ContentEntries.emplace_back();
        entry.fileName = nullptr;
        entry.shaderName = nullptr;
        entry.localIdentifier = 0;
        std::string declaredName;
        if (!AddShader(entry, text.str(), path.string(), std::string(), declaredName, error))
            return false;
        m_ContentNames.push_back(declaredName);
        // The pointer stays valid because a deque's push_back does not move existing strings.
        entry.shaderName = m_ContentNames.back().c_str();
    }
    return true;
}
