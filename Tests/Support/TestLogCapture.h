/*
 * Collects the engine's log entries for tests to count and search. The constructor empties one
 * process-wide list and registers Record as the scripting log callback, and the destructor takes
 * the callback off again. Record and the queries lock the same mutex, so a test can read while
 * other threads log. The list is static, so a second capture would wipe the first one's entries
 * and stop its recording when it ends.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Utilities/Log.h"

// Records every log entry made while it lives, from any thread (through the scripting log
// callback). One capture at a time.
class TestLogCapture
{
public:
    TestLogCapture()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Entries().clear();
        // The list is emptied before the callback is set, so entries of an earlier capture are not
        // counted and none of this one's are lost to the clearing.
        SetScriptingLogCallback(&Record, true);
    }
    ~TestLogCapture() { SetScriptingLogCallback(nullptr, false); }

    // Entries whose text contains fragment.
    int Count(const std::string& fragment) const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return static_cast<int>(std::count_if(Entries().begin(), Entries().end(), [&](const Entry& entry) {
            return entry.message.find(fragment) != std::string::npos;
        }));
    }
    bool Contains(const std::string& fragment) const { return Count(fragment) != 0; }
    // Entries of log type error.
    int ErrorCount() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return static_cast<int>(std::count_if(Entries().begin(), Entries().end(),
                                              [](const Entry& entry) { return entry.logType == kLogTypeError; }));
    }
    size_t Size() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Entries().size();
    }
    // The stack trace of the first entry whose text contains fragment; empty when none.
    std::string StackTraceOf(const std::string& fragment) const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (const Entry& entry : Entries())
        {
            if (entry.message.find(fragment) != std::string::npos)
                return entry.stackTrace;
        }
        return std::string();
    }
    std::vector<std::string> GetMessages() const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<std::string> messages;
        for (const Entry& entry : Entries())
            messages.push_back(entry.message);
        return messages;
    }

private:
    struct Entry
    {
        std::string message;
        int logType;
        std::string stackTrace;
    };
    // Being a local static, the mutex exists from its first use and this header needs no source
    // file to define it.
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }
    static void Record(const char* message, const char* stackTrace, int logType)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // A std::string cannot be made from a null pointer, so an entry without a stack trace is
        // stored with an empty one.
        Entries().push_back(Entry{message, logType, stackTrace != nullptr ? stackTrace : ""});
    }
};
