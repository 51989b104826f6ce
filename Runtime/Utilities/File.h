#pragma once

#include <cstdio>
#include <set>
#include <string>

// The engine's layer over C standard I/O and POSIX files. Every path argument is first made
// absolute against the engine's current directory (PathNameUtility.h).

enum FilePermission
{
    kReadPermission = 0,        // "rb"
    kWritePermission = 1,       // "wb"
    kReadWritePermission = 2,   // "r+b"
    kAppendPermission = 3       // "ab"
};

enum FileOpenOptions
{
    kFileOpenDefault = 0,
    kSilentReturnOnOpenFail = 1 << 0,   // no error entry when the file cannot be opened
    kRetryOnOpenFail = 1 << 1           // try up to 5 times, 0.2 seconds apart
};

// A C stream with the position the engine tracks itself. Destroying a File does not close its
// stream: callers close it.
class File
{
public:
    File() = default;

    bool Open(const std::string& path, int permission, int options = kFileOpenDefault);
    // Always true; a failing close is logged and the file is closed all the same.
    bool Close();
    // Bytes read, 0 on a stream error.
    int Read(void* buffer, int count);
    int ReadAt(int position, void* buffer, int count);
    bool Write(const void* data, int count);
    bool WriteAt(int position, const void* data, int count);

    bool IsOpen() const { return m_Stream != nullptr; }
    // -1 after a failed seek or positioned transfer, until the next successful seek.
    int GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    bool SeekTo(int position);

    int m_Position = 0;
    std::string m_Path;
    FILE* m_Stream = nullptr;
};

// The C stream for a permission value (FilePermission), or null.
FILE* OpenFileWithMode(const std::string& path, int permission);

// True when the file holds at least count bytes and the first count were read into buffer.
bool ReadFileIntoBuffer(const std::string& path, void* buffer, int count);
// The most ReadStringFromFile reads unless told otherwise.
inline constexpr size_t kMaxReadFileLength = size_t(1) << 30;
// True when the whole file was read. Only a regular file of at most maxLength bytes is read,
// and a FIFO or device never blocks the call; otherwise false, the string emptied and the
// reason (if asked for) in failure.
bool ReadStringFromFile(std::string* output, const std::string& path, size_t maxLength = kMaxReadFileLength,
                        std::string* failure = nullptr);
bool WriteBytesToFile(const void* data, int count, const std::string& path);
// Replaces the file with the text so that a crash at any moment leaves the old or the new file
// whole, never a part of either. The temporary is "<path>.XXXXXX"; on failure it is removed and
// the reason (if asked for) is in failure.
bool WriteFileAtomically(const std::string& text, const std::string& path, std::string* failure = nullptr);
// 0 when the file cannot be opened.
int GetFileLength(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Inserts JoinPath(path, name) for every entry except ".", ".." and the ignored names (hidden,
// "cvs", "...~", "....tmp"). False when the directory cannot be opened.
bool ListDirectory(const std::string& path, std::set<std::string>& entries);
// False when a regular file is in the way, true when the directory exists already.
bool CreateDirectoryAtPath(const std::string& path);
bool CreateDirectoryRecursive(const std::string& path);
// 0 or the first errno; the path is used as given and symbolic links are not followed.
int DeleteRecursive(const std::string& path);
bool DeletePath(const std::string& path);
// True when some regular file at or below path cannot be locked exclusively right now.
bool IsPathLocked(const std::string& path);
