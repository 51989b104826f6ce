// Preloaded (LD_PRELOAD) into a player by end-to-end runs that must end it at one exact moment:
// the flush to disk of a file whose path ends in $KORVA_KILL_ON_FSYNC. The process is killed
// (SIGKILL) before the flush, as a crash or a killed app would end it there; every other flush
// goes through.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace
{
bool IsTheFile(int descriptor)
{
    const char* ending = std::getenv("KORVA_KILL_ON_FSYNC");
    if (ending == nullptr || *ending == '\0')
        return false;
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path, sizeof(path) - 1);
    if (length <= 0)
        return false;
    const size_t size = std::strlen(ending);
    return static_cast<size_t>(length) >= size && std::memcmp(path + length - size, ending, size) == 0;
}

template <class Call>
int Flush(const char* name, int descriptor)
{
    if (IsTheFile(descriptor))
        kill(getpid(), SIGKILL);
    static Call real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
    return real != nullptr ? real(descriptor) : -1;
}
}

extern "C" int fsync(int descriptor)
{
    return Flush<int (*)(int)>("fsync", descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    return Flush<int (*)(int)>("fdatasync", descriptor);
}
