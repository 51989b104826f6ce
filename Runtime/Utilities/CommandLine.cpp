/*
 * Answers queries about the program's arguments by scanning the stored argv again on each call;
 * the batch-mode and automated results alone are kept, in one file-wide state. Until
 * SetCommandLineArguments has run the count is 0, so flags read as absent and IsInteractive
 * returns true.
 */
#include "Runtime/Utilities/CommandLine.h"

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
struct CommandLineState
{
    int argumentCount = 0;
    const char* const* arguments = nullptr;
    bool batchMode = false;
    bool automated = false;
};

CommandLineState gCommandLine;

bool IsFlag(const char* argument, const char* name)
{
    return argument[0] == '-' && CompareIgnoreCase(std::string(argument + 1), std::string(name)) == 0;
}
}

void SetCommandLineArguments(int argc, const char* const* argv)
{
    gCommandLine.argumentCount = argc;
    gCommandLine.arguments = argv;
    // These two scan gCommandLine itself, so the count and pointer have to be stored before them.
    gCommandLine.batchMode = HasCommandLineFlag("batchmode");
    gCommandLine.automated = HasCommandLineFlag("automated");
}

bool HasCommandLineFlag(const char* name)
{
    for (int i = 0; i < gCommandLine.argumentCount; ++i)
    {
        if (IsFlag(gCommandLine.arguments[i], name))
            return true;
    }
    return false;
}

std::vector<std::string> GetCommandLineValues(const char* name)
{
    std::vector<std::string> values;
    values.reserve(gCommandLine.argumentCount);
    bool flagSeen = false;
    for (int i = 0; i < gCommandLine.argumentCount; ++i)
    {
        const char* argument = gCommandLine.arguments[i];
        if (flagSeen)
        {
            // For "-jobworkers 4 -batchmode" the query "jobworkers" collects "4" and stops at
            // "-batchmode"; a value such as "-1" would end the list too.
            if (argument[0] == '-')
                break;
            values.emplace_back(argument);
        }
        else if (IsFlag(argument, name))
        {
            flagSeen = true;
        }
    }
    return values;
}

std::string GetFirstCommandLineValue(const char* name)
{
    const std::vector<std::string> values = GetCommandLineValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsInteractive()
{
    return !gCommandLine.batchMode && !gCommandLine.automated;
}
