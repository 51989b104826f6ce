// Scene files on fuzzed text: the input becomes one file of a content folder (KORVA_FUZZ_FILE,
// relative to KORVA_FUZZ_CONTENT, such as "Levels/SampleLane.scene"), and the content builder
// (KORVA_FUZZ_BUILDER, given the assemblies in KORVA_FUZZ_ASSEMBLIES, separated by ';') builds
// the folder. The builder starts the scripting runtime, which starts only once in a process, so
// every case is a run of the builder program: it must build (status 0) or refuse with its one
// error (status 1, its "<program>: <error>" line); a signal, a sanitizer's report, any other
// status, or a status of 1 from the scripting runtime's crash handler (a native stack overflow
// exits 1 too, with "Stacktrace:" and no refusal line) is a fault.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A status of its own for the sanitizers, so that their reports are not taken for a refusal.
constexpr int kSanitizerStatus = 86;

std::string gContent;   // the copy of the content folder, the input in place of one file
std::string gInputPath;
std::string gOutput;
std::string gLog;
std::vector<std::string> gArguments;

[[noreturn]] void Fail(const std::string& what)
{
    fprintf(stderr, "scene build fuzzer: %s\n", what.c_str());
    std::abort();
}

std::string Environment(const char* name)
{
    const char* value = getenv(name);
    if (value == nullptr || value[0] == '\0')
        Fail(std::string(name) + " is not set");
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find(separator, start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// The folders of the source again, with links to every file but the input.
void CopyContentFolder(const std::string& source, const std::string& inputName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error))
    {
        const std::string relative = fs::relative(it->path(), source).string();
        const std::string target = JoinPath(gContent, relative);
        if (it->is_directory())
        {
            fs::create_directories(target);
        }
        else if (relative != inputName)
        {
            fs::create_symlink(it->path(), target, error);
            if (error)
                Fail("cannot link " + target);
        }
    }
    if (error)
        Fail("cannot read " + source);
}

void StartOnce()
{
    std::string pattern = TemporaryPattern("korva-scene-build");
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("cannot make a folder");
    const std::string folder = pattern;
    // Gone at the program's end (the builder's runs end with _exit, so only this process removes it).
    std::atexit([] { DeleteRecursive(RemoveLastPathComponent(gContent)); });
    gContent = JoinPath(folder, "content");
    gOutput = JoinPath(folder, "data");
    gLog = JoinPath(folder, "builder.txt");
    const std::string inputName = Environment("KORVA_FUZZ_FILE");
    CopyContentFolder(Environment("KORVA_FUZZ_CONTENT"), inputName);
    gInputPath = JoinPath(gContent, inputName);
    gArguments = {Environment("KORVA_FUZZ_BUILDER"), gContent, gOutput};
    for (const std::string& assembly : Split(Environment("KORVA_FUZZ_ASSEMBLIES"), ';'))
        gArguments.push_back(assembly);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
    {
        const char* value = getenv(name);
        std::string options = value != nullptr ? value : "";
        if (!options.empty())
            options += ':';
        options += "exitcode=" + std::to_string(kSanitizerStatus);
        setenv(name, options.c_str(), 1);
    }
}

// The builder's refusal: its one error line, and no crash handler's report.
bool IsRefusal(const std::string& log)
{
    const std::string line = gArguments[0] + ": ";
    const bool refused = log.rfind(line, 0) == 0 || log.find("\n" + line) != std::string::npos;
    return refused && log.find("Stacktrace:") == std::string::npos && log.find("Stack overflow") == std::string::npos;
}

int RunBuilder()
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        Fail("cannot start the builder");
    if (child == 0)
    {
        // Ends with the fuzzer, when a case runs past its time and the fuzzer gives up.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        const int log = open(gLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        std::vector<char*> argv;
        for (std::string& argument : gArguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
    }
    return status;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartOnce(), true);
    (void)started;
    if (!WriteBytesToFile(data, int(size), gInputPath))
        Fail("cannot write the input");
    const int status = RunBuilder();
    // The first case is the unchanged file: when it no longer builds, the others test nothing
    // but the refusal of broken files.
    static bool first = true;
    const bool allowRefusal = !first;
    first = false;
    std::string log;
    ReadStringFromFile(&log, gLog);
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || (allowRefusal && WEXITSTATUS(status) == 1 && IsRefusal(log))))
        return 0;
    if (log.size() > 6000)
        log = log.substr(log.size() - 6000);
    fprintf(stderr, "%s\n", log.c_str());
    Fail(WIFSIGNALED(status) ? "the builder ended by signal " + std::to_string(WTERMSIG(status))
         : WEXITSTATUS(status) == 1 && allowRefusal ? std::string("the builder exited with 1 without its refusal")
                                                    : "the builder exited with " + std::to_string(WEXITSTATUS(status)));
}
