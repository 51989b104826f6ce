/*
 * Wraps stdio and POSIX calls for the engine's file work. File keeps one stdio stream and a
 * tracked position, which lets ReadAt and WriteAt skip the seek when the stream already stands
 * there; without an open stream, reads and writes log and fail. The free functions open and close
 * their own handle within the call and share no state. DeleteRecursive takes its path as given,
 * while DeletePath makes it absolute first. Depending on the function, a failure comes back as
 * false, 0, null or an errno value.
 */
#include "Runtime/Utilities/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// With retries on, five attempts have four pauses of 0.2 s between them, so a failing open sleeps
// about 0.8 s before it gives up.
const int kOpenAttempts = 5;
const double kOpenRetryDelaySeconds = 0.2;

// The mode decides what happens to the file on disk: "wb" creates it or empties an existing one,
// "r+b" needs it to exist and keeps its content, "ab" creates it or adds at the end. Any other
// value gives null, which OpenFileWithMode turns into a failed open.
const char* ModeString(int permission)
{
    switch (permission)
    {
        case kReadPermission: return "rb";
        case kWritePermission: return "wb";
        case kReadWritePermission: return "r+b";
        case kAppendPermission: return "ab";
        default: return nullptr;
    }
}

bool EndsWithIgnoreCase(const std::string& text, const char* suffix, size_t suffixLength)
{
    // The size test comes first because the subtraction would wrap for a shorter text. For "A.TMP"
    // and ".tmp", 5 - 4 leaves the part from index 1, which matches ignoring case.
    return text.size() >= suffixLength &&
           CompareIgnoreCase(text.substr(text.size() - suffixLength), std::string(suffix, suffixLength)) == 0;
}

bool IsIgnoredDirectoryEntry(const std::string& name)
{
    // The empty test has to stand first, since back() must not be called on an empty string.
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    if (CompareIgnoreCase(name, std::string("cvs")) == 0)
        return true;
    return EndsWithIgnoreCase(name, ".tmp", 4);
}

void ReportOpenFailure(const std::string& path)
{
    ErrorString("Failed to open file at path: " + path);
}

bool IsRegularFile(const std::string& absolutePath)
{
    // stat follows symbolic links, so a link to a regular file counts as one; a dangling link
    // counts as missing.
    struct stat status;
    return stat(absolutePath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsDirectory(const std::string& absolutePath)
{
    struct stat status;
    return stat(absolutePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
}

FILE* OpenFileWithMode(const std::string& path, int permission)
{
    const char* mode = ModeString(permission);
    if (mode == nullptr)
        return nullptr;
    return fopen(PathToAbsolutePath(path).c_str(), mode);
}

bool File::Open(const std::string& path, int permission, int options)
{
    // A File can be opened again without closing it first: the earlier stream is closed here,
    // before its pointer is overwritten.
    Close();
    m_Path = path;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
    {
        m_Position = 0;
        m_Stream = OpenFileWithMode(m_Path, permission);
        if (m_Stream != nullptr)
        {
            // Appending starts at the end of the existing content, so the tracked position is
            // taken from the stream; the other modes start at 0.
            if (permission == kAppendPermission)
                m_Position = static_cast<int>(ftell(m_Stream));
            return true;
        }
        if ((options & kRetryOnOpenFail) == 0)
            break;
        if (attempt + 1 < kOpenAttempts)
            Thread::Sleep(kOpenRetryDelaySeconds);
    }
    if ((options & kSilentReturnOnOpenFail) == 0)
        ReportOpenFailure(m_Path);
    return false;
}

bool File::Close()
{
    if (m_Stream != nullptr)
    {
        // fclose gives the stream up even when it reports an error, so the pointer is dropped
        // either way and the failure is logged.
        if (fclose(m_Stream) != 0)
            ErrorString("Closing file " + m_Path);
        m_Stream = nullptr;
    }
    m_Path.clear();
    return true;
}

int File::Read(void* buffer, int count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    const size_t readCount = fread(buffer, 1, count, m_Stream);
    // A short count without a stream error means the end of the file and is a normal result: with
    // 10 bytes left and count 64, this returns 10 and moves the position by 10.
    if (readCount == static_cast<size_t>(count) || !ferror(m_Stream))
    {
        m_Position += static_cast<int>(readCount);
        return static_cast<int>(readCount);
    }
    return 0;
}

bool File::Write(const void* data, int count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (fwrite(data, 1, count, m_Stream) != static_cast<size_t>(count))
        return false;
    m_Position += count;
    return true;
}

bool File::SeekTo(int position)
{
    // A match saves the fseek, so m_Position must equal the stream's real offset or hold -1, which
    // marks it as unknown. After a failure sets -1, the next call with a real offset seeks again.
    if (position == m_Position)
        return true;
    if (fseek(m_Stream, position, SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_Position = position;
    return true;
}

int File::ReadAt(int position, void* buffer, int count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(position))
        return 0;
    const size_t readCount = fread(buffer, 1, count, m_Stream);
    if (readCount == static_cast<size_t>(count) || !ferror(m_Stream))
    {
        m_Position += static_cast<int>(readCount);
        return static_cast<int>(readCount);
    }
    // After a read error the stream's offset is uncertain, so the next positioned call is made to
    // seek.
    m_Position = -1;
    return 0;
}

bool File::WriteAt(int position, const void* data, int count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position))
        return false;
    if (fwrite(data, 1, count, m_Stream) != static_cast<size_t>(count))
    {
        m_Position = -1;
        return false;
    }
    m_Position += count;
    return true;
}

bool ReadFileIntoBuffer(const std::string& path, void* buffer, int count)
{
    FILE* stream = OpenFileWithMode(path, kReadPermission);
    if (stream == nullptr)
        return false;
    // True needs all count bytes; a longer file is accepted too, and its remaining bytes are left
    // unread.
    const bool complete = fread(buffer, 1, count, stream) == static_cast<size_t>(count);
    fclose(stream);
    return complete;
}

bool ReadStringFromFile(std::string* output, const std::string& path, size_t maxLength, std::string* failure)
{
    // An empty reason stands for success through the whole function; the branches below set it on
    // failure, and the close and the result depend on nothing else.
    std::string reason;
    // Not blocking: opening a FIFO for reading would wait for a writer.
    const int descriptor = open(PathToAbsolutePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    // The descriptor is tested first, so fstat runs on an open file, and errno is read before the
    // close below can change it. Checking the opened descriptor, not the path, ties the type and
    // size to the file that is read.
    if (descriptor < 0 || fstat(descriptor, &status) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        reason = "not a regular file";
    else if (static_cast<unsigned long long>(status.st_size) > maxLength)
        reason = FormatString("larger than %zu bytes", maxLength);
    else
    {
        // The size seen by fstat fixes how much is read. A file that grows meanwhile is cut at
        // that size; one that shrinks makes read return 0 early and is reported as too short.
        output->resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        while (done < output->size())
        {
            const ssize_t count = read(descriptor, output->data() + done, output->size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += static_cast<size_t>(count);
        }
        if (done != output->size())
            reason = "shorter than its size";
    }
    if (descriptor >= 0)
        close(descriptor);
    if (reason.empty())
        return true;
    // A failed read may have filled part of the output, so it is emptied and the caller gets the
    // whole file or nothing.
    output->clear();
    if (failure != nullptr)
        *failure = reason;
    return false;
}

bool WriteBytesToFile(const void* data, int count, const std::string& path)
{
    FILE* stream = OpenFileWithMode(path, kWritePermission);
    if (stream == nullptr)
        return false;
    // An empty write may come with no buffer at all, which fwrite may not be given.
    const bool complete = count == 0 || (count > 0 && fwrite(data, 1, count, stream) == static_cast<size_t>(count));
    // fclose stands on the left so that the stream is closed even after an incomplete write. It
    // also flushes the buffer, so a full disk may show up here although fwrite succeeded.
    return fclose(stream) == 0 && complete;
}

bool WriteFileAtomically(const std::string& text, const std::string& path, std::string* failure)
{
    // Beside the file under a name of its own (several processes may write at once), flushed to
    // disk, then renamed over it.
    const std::string target = PathToAbsolutePath(path);
    // mkstemp replaces the six X in place, so from then on this string is the name of the file
    // made, as the rename and the removal need it.
    std::string temporary = target + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    // mkstemp makes the file readable by its owner alone; the mode is widened here because the
    // rename carries it over to the target.
    bool written = descriptor >= 0 && fchmod(descriptor, 0644) == 0;
    for (size_t done = 0; written && done < text.size();)
    {
        const ssize_t count = write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        // write may take fewer bytes than asked. With 100 bytes of text and a first write of 60,
        // done becomes 60 and the next round offers the remaining 40.
        done += written ? static_cast<size_t>(count) : 0;
    }
    written = written && fsync(descriptor) == 0;
    if (descriptor >= 0)
        written = close(descriptor) == 0 && written;
    // The rename replaces the target in one step, so a reader finds the old content or the new,
    // and it is reached only when writing, flushing and closing all succeeded.
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        // Taken before the clean-up, which may set errno again.
        const int error = errno;
        // A negative descriptor means that no temporary file was made, so there is none to remove.
        if (descriptor >= 0)
            std::remove(temporary.c_str());
        if (failure != nullptr)
            *failure = error != 0 ? std::strerror(error) : "a short write";
        return false;
    }
    return true;
}

int GetFileLength(const std::string& path)
{
    // A file that cannot be opened gives 0, the same as an empty one; a caller that must tell them
    // apart has to ask FileExists.
    FILE* stream = OpenFileWithMode(path, kReadPermission);
    if (stream == nullptr)
        return 0;
    long length = 0;
    if (fseek(stream, 0, SEEK_END) == 0)
        length = ftell(stream);
    fclose(stream);
    return length < 0 ? 0 : static_cast<int>(length);
}

bool FileExists(const std::string& path)
{
    return IsRegularFile(PathToAbsolutePath(path));
}

bool DirectoryExists(const std::string& path)
{
    return IsDirectory(PathToAbsolutePath(path));
}

bool ListDirectory(const std::string& path, std::set<std::string>& entries)
{
    DIR* directory = opendir(PathToAbsolutePath(path).c_str());
    if (directory == nullptr)
        return false;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || IsIgnoredDirectoryEntry(name))
            continue;
        // Entries keep the caller's form of the path, relative or absolute, and are added to what
        // the set already holds. The set sorts them, so the file system's order does not show.
        entries.insert(JoinPath(path, name));
    }
    closedir(directory);
    return true;
}

bool CreateDirectoryAtPath(const std::string& path)
{
    const std::string absolutePath = PathToAbsolutePath(path);
    if (IsRegularFile(absolutePath))
        return false;
    if (IsDirectory(absolutePath))
        return true;
    // Another process may make it between the look and the mkdir (two test runs sharing a parent).
    return mkdir(absolutePath.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(absolutePath));
}

bool CreateDirectoryRecursive(const std::string& path)
{
    if (DirectoryExists(RemoveLastPathComponent(path)))
    {
        if (DirectoryExists(path))
            return true;
        if (FileExists(path))
            return false;
        return CreateDirectoryAtPath(path);
    }
    // mkdir makes a single level, so missing parents come first. For "a/b/c" where only "a"
    // exists, slash is 3, the inner call makes "a/b", and then "a/b/c" is made below.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    // A path of the form "/name" has an empty parent: the root is always there.
    if (slash > 0 && !CreateDirectoryRecursive(path.substr(0, slash)))
        return false;
    return CreateDirectoryAtPath(path);
}

namespace
{
// The names in a folder, read whole before any of them goes (deleting while reading a folder
// leaves the order of what is left to the file system).
int ListFolderNames(const std::string& path, std::vector<std::string>& names)
{
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return errno;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(directory);
    return 0;
}
}  // namespace

// The depth of a folder tree on disk is not ours to choose: an explicit stack, not recursion.
int DeleteRecursive(const std::string& path)
{
    struct stat status;
    // lstat does not follow links: a symbolic link to a folder is unlinked like a file, and the
    // folder it points to keeps its content.
    if (lstat(path.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0 ? 0 : errno;

    struct Folder
    {
        std::string path;
        std::vector<std::string> names;
        size_t next = 0;
    };
    // The stack holds the chain from the starting folder down to the one being emptied. Each entry
    // remembers its next name, so a parent carries on where it stopped once its subfolder is
    // popped.
    std::vector<Folder> folders;
    folders.push_back({path, {}, 0});
    // Unlike ListDirectory, this listing keeps hidden, backup and .tmp names; one left behind
    // would make the rmdir below fail on a folder that is not empty.
    if (const int result = ListFolderNames(path, folders.back().names))
        return result;
    while (!folders.empty())
    {
        Folder& folder = folders.back();
        if (folder.next == folder.names.size())
        {
            // All names are gone by now, which rmdir requires. The first error ends the whole
            // deletion, and what was removed before it stays removed.
            if (rmdir(folder.path.c_str()) != 0)
                return errno;
            folders.pop_back();
            continue;
        }
        std::string child = JoinPath(folder.path, folder.names[folder.next++]);
        if (lstat(child.c_str(), &status) != 0)
            return errno;
        if (!S_ISDIR(status.st_mode))
        {
            if (unlink(child.c_str()) != 0)
                return errno;
            continue;
        }
        std::vector<std::string> names;
        if (const int result = ListFolderNames(child, names))
            return result;
        // The push may move the vector's elements, so the folder reference must not be used after
        // it; the next round takes a new one.
        folders.push_back({std::move(child), std::move(names), 0});
    }
    return 0;
}

bool DeletePath(const std::string& path)
{
    // A path that does not exist gives false as well, since lstat reports it as an error.
    return DeleteRecursive(PathToAbsolutePath(path)) == 0;
}

// A locked file anywhere below a folder locks it; an explicit stack walks the tree (its depth is
// the disk's), in the listing's order.
bool IsPathLocked(const std::string& path)
{
    std::vector<std::string> pending{path};
    while (!pending.empty())
    {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        if (DirectoryExists(current))
        {
            std::set<std::string> entries;
            ListDirectory(current, entries);
            // Pushed in reverse because the stack is popped from its end: entries "a", "b", "c" go
            // in as "c", "b", "a", and "a" is looked at first.
            pending.insert(pending.end(), entries.rbegin(), entries.rend());
            continue;
        }
        // What is neither a folder nor a regular file, a missing path included, counts as not
        // locked.
        if (!FileExists(current))
            continue;

        FILE* stream = OpenFileWithMode(current, kReadPermission);
        // A file that cannot be opened for reading is reported and counts as locked.
        if (stream == nullptr)
        {
            ReportOpenFailure(current);
            return true;
        }
        bool locked = true;
        // LOCK_NB makes the test return at once instead of waiting for the holder. An exclusive
        // request fails against shared and exclusive locks alike, and a lock gained here is given
        // back right away, so the answer holds for this moment only.
        if (flock(fileno(stream), LOCK_EX | LOCK_NB) == 0)
        {
            flock(fileno(stream), LOCK_UN);
            locked = false;
        }
        fclose(stream);
        if (locked)
            return true;
    }
    return false;
}
