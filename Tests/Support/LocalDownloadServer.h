#pragma once
// Starts tools/DownloadServer on 127.0.0.1 for one test and stops it when it goes.
#include <sys/types.h>

#include <string>
#include <vector>

class LocalDownloadServer
{
public:
    LocalDownloadServer() = default;
    ~LocalDownloadServer() { Stop(); }
    LocalDownloadServer(const LocalDownloadServer&) = delete;
    LocalDownloadServer& operator=(const LocalDownloadServer&) = delete;

    // Serves the folder; extra arguments go to the server (--log FILE, --auth user:pass).
    bool Start(const std::string& root, const std::vector<std::string>& extraArguments = {});
    void Stop();
    int GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;

private:
    pid_t m_Pid = -1;
    int m_Port = 0;
};
