#pragma once
// Every diagnostic of one shader parse and build. A shader whose list holds an entry that is
// not a warning is rejected.
#include <set>
#include <string>

struct ShaderError
{
    std::string message;
    std::string file; // empty for every entry the engine adds
    int line = 0;     // 0 or -1 when there is no text line
    bool warning = false;

    // One entry per (line, message): the flag of the first one is kept.
    bool operator<(const ShaderError& other) const
    {
        if (line != other.line)
            return line < other.line;
        return message < other.message;
    }
};

using ShaderErrors = std::set<ShaderError>;

void AddShaderError(ShaderErrors& errors, const std::string& message, int line, bool warning);
void ClearShaderErrors(ShaderErrors& errors);
// True when at least one entry is an error.
bool HasShaderErrors(const ShaderErrors& errors);
