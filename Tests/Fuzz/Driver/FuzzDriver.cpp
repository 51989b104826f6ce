// The main program of a fuzz target built with the project's own compiler against the engine
// libraries of its build variant (the sanitized one in CI): it calls the target's
// LLVMFuzzerTestOneInput, as libFuzzer would, on every seed and then on a fixed number of
// mutations of them, chosen from a seeded random sequence, so a run is the same every time.
// Without coverage feedback it relies on its seeds being valid files deep in the format.
//
//   program [flags] PATH...   a folder adds its files as seeds, a file is one seed; with files
//                             only and no -runs, they are replayed and nothing is mutated
//   -runs=N            mutated cases after the seeds (default 0 for files, 1000 for folders)
//   -seed=N            the random sequence (default 1)
//   -max_len=N         mutations never grow an input beyond N bytes (default 1 MB)
//   -max_total_time=S  stops mutating after S seconds
//   -timeout=S         one case taking longer is a failure (default 30)
//   -close_fd_mask=M   1 closes standard output, 2 standard error, 3 both
//   -artifact_prefix=P a failing input is written as P + "crash-<hash>" (or "timeout-<hash>")
// KORVA_FUZZ_RUNS, KORVA_FUZZ_SECONDS and KORVA_FUZZ_SEED override -runs, -max_total_time and
// -seed, so that the CTest commands can be run for longer (scripts/fuzz.sh).
// A failing case ends the program (the sanitizer's report, a signal, or a timeout) after its
// input has been written, so it can be replayed and committed as a regression seed. Each case is
// also written to P + "last-input" before it runs (removed at a clean end): a runtime that takes
// over the fatal signals (the scripting runtime does) or a second copy of the sanitizer runtime
// (the undefined-behaviour one) ends the program without the handlers here.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace
{
struct Options
{
    long runs = -1;
    unsigned long seed = 1;
    size_t maxLength = 1 << 20;
    double maxTotalTime = 0.0;
    unsigned timeout = 30;
    int closeFdMask = 0;
    std::string artifactPrefix;
};

// What the failure handlers write: the case in progress and the file names made for it up front,
// since a signal handler may not allocate.
const std::vector<uint8_t>* gCurrent = nullptr;
char gCrashPath[4096];
char gTimeoutPath[4096];
std::string gLastInputPath;
volatile sig_atomic_t gWritten = 0;

void WriteCurrent(const char* path)
{
    if (gCurrent == nullptr || gWritten)
        return;
    gWritten = 1;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const uint8_t* bytes = gCurrent->data();
    size_t left = gCurrent->size();
    while (left > 0)
    {
        const ssize_t written = write(fd, bytes, left);
        if (written <= 0)
            break;
        bytes += written;
        left -= size_t(written);
    }
    close(fd);
    const char prefix[] = "fuzz driver: the failing input is in ";
    (void)!write(2, prefix, sizeof(prefix) - 1);
    (void)!write(2, path, strlen(path));
    (void)!write(2, "\n", 1);
}

void OnDeath()
{
    WriteCurrent(gCrashPath);
}

void OnFatalSignal(int signalNumber)
{
    WriteCurrent(gCrashPath);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void OnTimeout(int)
{
    const char message[] = "fuzz driver: a case ran past its timeout\n";
    (void)!write(2, message, sizeof(message) - 1);
    WriteCurrent(gTimeoutPath);
    _exit(70);
}

void InstallHandlers()
{
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(&OnDeath);
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    {
        struct sigaction action = {};
        action.sa_handler = &OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        // Keep a handler the sanitizer installed: it reports the fault and then calls OnDeath.
        struct sigaction previous = {};
        sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler == SIG_DFL)
            sigaction(signalNumber, &action, nullptr);
    }
    signal(SIGALRM, &OnTimeout);
}

uint64_t Hash(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

void RunOne(const std::vector<uint8_t>& input, const Options& options)
{
    const unsigned long long hash = (unsigned long long)Hash(input);
    snprintf(gCrashPath, sizeof(gCrashPath), "%scrash-%016llx", options.artifactPrefix.c_str(), hash);
    snprintf(gTimeoutPath, sizeof(gTimeoutPath), "%stimeout-%016llx", options.artifactPrefix.c_str(), hash);
    gCurrent = &input;
    if (FILE* last = fopen(gLastInputPath.c_str(), "wb"))
    {
        if (!input.empty())
            fwrite(input.data(), 1, input.size(), last);
        fclose(last);
    }
    alarm(options.timeout);
    // libFuzzer hands the target a buffer of exactly the input's size, so reads past it are seen.
    uint8_t* copy = static_cast<uint8_t*>(malloc(input.empty() ? 1 : input.size()));
    if (!input.empty())
        memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    free(copy);
    alarm(0);
    gCurrent = nullptr;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return true;
}

// The files of a folder in name order, so the seeds' order does not depend on the file system.
std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        const std::string path = folder + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            paths.push_back(path);
    }
    return paths;
}

// Values that sit on the edges of counts, sizes, offsets and signs.
constexpr uint32_t kInteresting32[] = {0,          1,          2,          0x7F,       0x80,      0xFF,
                                       0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,   0x7FFFFFFF,
                                       0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x40000000, 0x3FFFFFFF};

class Mutator
{
public:
    Mutator(unsigned long seed, size_t maxLength) : m_Random(seed), m_Structure(seed + 1), m_MaxLength(maxLength) {}

    std::vector<uint8_t> Mutate(const std::vector<std::vector<uint8_t>>& seeds)
    {
        std::vector<uint8_t> bytes = seeds[Below(seeds.size())];
        // A quarter of the cases are a valid file whose listed ids disagree with what they refer
        // to, which byte changes almost never reach intact. Its own sequence leaves the byte
        // mutations' as it was.
        if (m_Structure() % 4 == 0 && SwapListedIds(bytes))
            return bytes;
        // Mostly few changes, which keep the rest of a valid file intact; now and then many.
        const int count = 1 << Below(5);
        for (int i = 0; i < count; ++i)
            MutateOnce(bytes, seeds);
        if (bytes.size() > m_MaxLength)
            bytes.resize(m_MaxLength);
        return bytes;
    }

private:
    size_t Below(size_t bound) { return bound == 0 ? 0 : size_t(m_Random() % bound); }

    static uint32_t Load32(const std::vector<uint8_t>& bytes, size_t at)
    {
        uint32_t value;
        memcpy(&value, &bytes[at], 4);
        return value;
    }

    // Lists of (id, reference) entries as the serialized files hold a game object's components:
    // an SInt32 count, then per entry an SInt32 class id (1 to 1000) and a reference into the
    // same file (file index 0, an SInt32 path id). Two entries' ids are exchanged, so each claims
    // the other's class; false when the input holds no two such entries.
    bool SwapListedIds(std::vector<uint8_t>& bytes)
    {
        constexpr size_t kEntry = 12;
        std::vector<size_t> entries;
        for (size_t at = 0; at + 4 + kEntry <= bytes.size(); ++at)
        {
            const uint32_t count = Load32(bytes, at);
            if (count == 0 || count > 64 || at + 4 + count * kEntry > bytes.size())
                continue;
            bool listed = true;
            for (uint32_t k = 0; k < count && listed; ++k)
            {
                const size_t entry = at + 4 + k * kEntry;
                const uint32_t id = Load32(bytes, entry);
                listed = id >= 1 && id <= 1000 && Load32(bytes, entry + 4) == 0;
            }
            if (!listed)
                continue;
            for (uint32_t k = 0; k < count; ++k)
                entries.push_back(at + 4 + k * kEntry);
            at += 4 + count * kEntry - 1;
        }
        if (entries.size() < 2)
            return false;
        const size_t first = entries[m_Structure() % entries.size()];
        // Mostly a neighbour in the same list, otherwise any entry of the file.
        size_t second = entries[m_Structure() % entries.size()];
        const auto it = std::find(entries.begin(), entries.end(), first);
        if (m_Structure() % 2 == 0 && it + 1 != entries.end() && *(it + 1) == first + kEntry)
            second = first + kEntry;
        else if (m_Structure() % 2 == 0 && it != entries.begin() && *(it - 1) + kEntry == first)
            second = first - kEntry;
        if (Load32(bytes, first) == Load32(bytes, second))
            return false;
        std::swap_ranges(bytes.begin() + long(first), bytes.begin() + long(first + 4), bytes.begin() + long(second));
        return true;
    }

    void MutateOnce(std::vector<uint8_t>& bytes, const std::vector<std::vector<uint8_t>>& seeds)
    {
        if (bytes.empty())
        {
            bytes.push_back(uint8_t(m_Random()));
            return;
        }
        const size_t at = Below(bytes.size());
        switch (Below(10))
        {
        case 0: bytes[at] ^= uint8_t(1u << Below(8)); break;
        case 1: bytes[at] = uint8_t(m_Random()); break;
        case 2: bytes[at] = uint8_t(kInteresting32[Below(std::size(kInteresting32))]); break;
        case 3: {
            // A 32-bit little-endian field (the formats' counts, sizes and offsets), or the value
            // added to or taken from what is there.
            const size_t field = at & ~size_t(3);
            if (field + 4 > bytes.size())
                break;
            uint32_t value = kInteresting32[Below(std::size(kInteresting32))];
            if (Below(3) == 0)
            {
                uint32_t old;
                memcpy(&old, &bytes[field], 4);
                value = old + uint32_t(int32_t(Below(33)) - 16);
            }
            memcpy(&bytes[field], &value, 4);
            break;
        }
        case 4: bytes[at] = uint8_t(bytes[at] + int(Below(33)) - 16); break;
        case 5: {
            const size_t length = 1 + Below(std::min<size_t>(bytes.size() - at, 64));
            bytes.erase(bytes.begin() + long(at), bytes.begin() + long(at + length));
            break;
        }
        case 6: {
            const size_t length = 1 + Below(16);
            if (bytes.size() + length > m_MaxLength)
                break;
            std::vector<uint8_t> inserted(length);
            for (uint8_t& byte : inserted)
                byte = uint8_t(m_Random());
            bytes.insert(bytes.begin() + long(at), inserted.begin(), inserted.end());
            break;
        }
        case 7: {
            // A piece of the input over another place of it.
            const size_t from = Below(bytes.size());
            const size_t length = 1 + Below(std::min<size_t>(bytes.size() - std::max(from, at), 128));
            memmove(&bytes[at], &bytes[from], length);
            break;
        }
        case 8: {
            // A piece of another seed spliced in.
            const std::vector<uint8_t>& other = seeds[Below(seeds.size())];
            if (other.empty())
                break;
            const size_t from = Below(other.size());
            const size_t length = 1 + Below(std::min<size_t>(other.size() - from, 256));
            if (bytes.size() + length > m_MaxLength)
                break;
            bytes.insert(bytes.begin() + long(at), other.begin() + long(from), other.begin() + long(from + length));
            break;
        }
        case 9: bytes.resize(at); break;
        }
    }

    std::mt19937_64 m_Random;
    std::mt19937_64 m_Structure;  // the listed-id exchanges
    size_t m_MaxLength;
};

bool ParseFlag(const char* argument, Options& options)
{
    auto value = [argument](const char* name) -> const char* {
        const size_t length = strlen(name);
        return strncmp(argument, name, length) == 0 ? argument + length : nullptr;
    };
    if (const char* v = value("-runs="))
        options.runs = strtol(v, nullptr, 10);
    else if (const char* v = value("-seed="))
        options.seed = strtoul(v, nullptr, 10);
    else if (const char* v = value("-max_len="))
        options.maxLength = size_t(strtoul(v, nullptr, 10));
    else if (const char* v = value("-max_total_time="))
        options.maxTotalTime = strtod(v, nullptr);
    else if (const char* v = value("-timeout="))
        options.timeout = unsigned(strtoul(v, nullptr, 10));
    else if (const char* v = value("-close_fd_mask="))
        options.closeFdMask = int(strtol(v, nullptr, 10));
    else if (const char* v = value("-artifact_prefix="))
        options.artifactPrefix = v;
    else
        return false;
    return true;
}
}

int main(int argc, char** argv)
{
    Options options;
    std::vector<std::string> paths;
    bool anyFolder = false;
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] == '-')
        {
            // libFuzzer's other flags mean nothing here; they are named so a typo is seen.
            if (!ParseFlag(argv[i], options))
                fprintf(stderr, "fuzz driver: %s is not used\n", argv[i]);
            continue;
        }
        paths.push_back(argv[i]);
    }
    if (const char* runs = getenv("KORVA_FUZZ_RUNS"))
        options.runs = strtol(runs, nullptr, 10);
    if (const char* seconds = getenv("KORVA_FUZZ_SECONDS"))
        options.maxTotalTime = strtod(seconds, nullptr);
    if (const char* seed = getenv("KORVA_FUZZ_SEED"))
        options.seed = strtoul(seed, nullptr, 10);
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::vector<uint8_t>> seeds;
    std::vector<std::string> seedNames;
    for (const std::string& path : paths)
    {
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
        {
            fprintf(stderr, "fuzz driver: %s does not exist\n", path.c_str());
            return 2;
        }
        std::vector<std::string> files;
        if (S_ISDIR(info.st_mode))
        {
            anyFolder = true;
            files = ListFolder(path);
        }
        else
        {
            files.push_back(path);
        }
        for (const std::string& file : files)
        {
            std::vector<uint8_t> bytes;
            if (!ReadFile(file, bytes))
            {
                fprintf(stderr, "fuzz driver: %s cannot be read\n", file.c_str());
                return 2;
            }
            seeds.push_back(std::move(bytes));
            seedNames.push_back(file);
        }
    }
    if (options.runs < 0)
        options.runs = anyFolder ? 1000 : 0;
    if (seeds.empty())
        seeds.push_back({});

    // Closed only now, so the messages above are still seen.
    if (options.closeFdMask & 1)
    {
        fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    if (options.closeFdMask & 2)
    {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    InstallHandlers();
    gLastInputPath = options.artifactPrefix + "last-input";

    const auto started = std::chrono::steady_clock::now();
    for (size_t i = 0; i < seeds.size(); ++i)
        RunOne(seeds[i], options);
    Mutator mutator(options.seed, options.maxLength);
    long done = 0;
    for (; done < options.runs; ++done)
    {
        if (options.maxTotalTime > 0.0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > options.maxTotalTime)
            break;
        RunOne(mutator.Mutate(seeds), options);
    }
    std::remove(gLastInputPath.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fprintf(stderr, "fuzz driver: %zu seeds and %ld mutated cases in %.1f s (seed %lu), no failure\n", seeds.size(),
            done, seconds, options.seed);
    return 0;
}
