#include "Platform/Services/WebViewController.h"

#include <utility>

#include "Platform/URLLoading/URLConnection.h"

std::string WebViewErrorPage(const std::string& description)
{
    std::string escaped;
    for (char c : description)
    {
        switch (c)
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + escaped + "</font></center></html>";
}

// The page's transfer; it outlives a controller closed while it runs, and then reports nothing.
class WebViewController::Loader : public URLConnectionDelegate
{
public:
    explicit Loader(WebViewController* controller) : m_Controller(controller) {}
    void detach() { m_Controller = nullptr; }
    std::shared_ptr<URLConnection> connection;

    void connectionDidReceiveResponse(URLConnection&, const URLResponse&) override { m_Bytes.clear(); }
    void connectionDidReceiveData(URLConnection&, const uint8_t* bytes, size_t count) override
    {
        m_Bytes.append(reinterpret_cast<const char*>(bytes), count);
    }
    void connectionDidSendBodyData(URLConnection&, int64_t, int64_t) override {}
    void connectionDidFinishLoading(URLConnection&) override
    {
        if (m_Controller == nullptr)
            return;
        m_Controller->m_PageText = std::move(m_Bytes);
        m_Controller->m_Loading = false;
        m_Controller->webViewDidFinishLoad();
    }
    void connectionDidFailWithError(URLConnection&, const std::string& description) override
    {
        if (m_Controller == nullptr)
            return;
        m_Controller->m_Loading = false;
        m_Controller->webViewDidFailLoadWithError(description);
    }

private:
    WebViewController* m_Controller;
    std::string m_Bytes;
};

WebViewController::WebViewController(std::function<void()> resumePlayer) : m_ResumePlayer(std::move(resumePlayer))
{
}

WebViewController::~WebViewController()
{
    if (m_Loader)
    {
        m_Loader->detach();
        if (m_Loader->connection)
            m_Loader->connection->cancel();
    }
    m_Shown = false;
}

void WebViewController::load(const std::string& url)
{
    m_Shown = true;
    m_StatusBarShown = true;
    if (m_Loader)
    {
        m_Loader->detach();
        if (m_Loader->connection)
            m_Loader->connection->cancel();
    }
    m_Loader = std::make_shared<Loader>(this);
    m_Loading = true;
    webViewDidStartLoad();
    URLRequest request;
    request.url = url;
    m_Loader->connection = URLConnection::Start(request, m_Loader);
}

void WebViewController::action()
{
    m_Shown = false;
    m_StatusBarShown = false;
    if (m_ResumePlayer)
        m_ResumePlayer();
}

void WebViewController::webViewDidFailLoadWithError(const std::string& description)
{
    m_PageText = WebViewErrorPage(description);
}
