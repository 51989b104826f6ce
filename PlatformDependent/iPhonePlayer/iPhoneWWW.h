#pragma once
// The device's web request: a URL connection (Platform/URLLoading) whose delegate collects the
// response headers and the body and feeds the base's web-stream check.
#include <memory>
#include <string>

#include "PlatformDependent/CommonWebPlugin/WWW.h"

class ConnectionDelegate;
class URLConnection;

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const uint8_t* postData, int postLength, const HeaderMap& headers, bool cached,
              int cacheVersion, uint32_t expectedCrc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    int GetSize() override;
    int GetPartialSize() override;
    double GetETA() override;
    // Readers on other threads (a clip streamed from the request) hold the bytes against growth.
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    std::string GetResponseHeaders() override;
    bool IsDone() override;
    void BlockUntilDone() override;
    int GetKind() override { return kKindRequest; }
    bool IsDownloadDone() override;
    // The announced length, else the web stream's file size.
    virtual uint32_t GetExpectedSize();

    // The user and password of the URL's authority (empty when none).
    const std::string& GetUser() const;
    const std::string& GetPassword() const;

private:
    friend class ConnectionDelegate;
    ~iPhoneWWW() override;
    // The transfer failed or was cancelled: a web stream fed by it ends with the error.
    void FailStream();

    std::shared_ptr<ConnectionDelegate> m_Delegate;
    std::shared_ptr<URLConnection> m_Connection;
    std::string m_Url;  // without the user information
};

// The URL without "user:password@" in its authority, and that user and password (each at most
// 255 characters). An '@' in the path, query or fragment is not part of the authority.
std::string SplitUserInformation(const std::string& url, std::string& user, std::string& password);
