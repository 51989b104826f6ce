#pragma once
// The platform's web page inside the application, over the game's view, with a Close button
// beneath it. Headless here: nothing is drawn; the page is loaded with the platform's URL
// loading (serviced by the shell's frame step) and kept as text, and a page that fails to load
// is replaced by an error page. Whoever opens one pauses the player first; Close resumes it.
#include <functional>
#include <memory>
#include <string>

struct WebViewFrame
{
    float x, y, width, height;
};

// The error page's HTML for a failure description, the description escaped.
std::string WebViewErrorPage(const std::string& description);

class WebViewController
{
public:
    // Creates the web view (0, 16, 320, 432; white, pages scaled to fit) and the Close button
    // (0, 448, 320, 32). resumePlayer is what Close calls.
    explicit WebViewController(std::function<void()> resumePlayer);
    // Removes both views from the window.
    ~WebViewController();
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Puts the web view and then the button on the key window, shows the status bar, loads the page.
    void load(const std::string& url);
    // The Close button: removes both views, hides the status bar, resumes the player.
    void action();

    // The web view's delegate events; the first two do nothing.
    void webViewDidStartLoad() {}
    void webViewDidFinishLoad() {}
    void webViewDidFailLoadWithError(const std::string& description);

    bool isShown() const { return m_Shown; }
    bool statusBarShown() const { return m_StatusBarShown; }
    bool isLoading() const { return m_Loading; }
    // The page the web view holds (the loaded bytes, or the error page).
    const std::string& pageText() const { return m_PageText; }
    const WebViewFrame& webViewFrame() const { return m_WebViewFrame; }
    const WebViewFrame& closeButtonFrame() const { return m_CloseButtonFrame; }
    const std::string& closeButtonTitle() const { return m_CloseButtonTitle; }

private:
    class Loader;

    std::function<void()> m_ResumePlayer;
    std::string m_PageText;
    bool m_Loading = false;
    std::shared_ptr<Loader> m_Loader;
    WebViewFrame m_WebViewFrame{0, 16, 320, 432};
    WebViewFrame m_CloseButtonFrame{0, 448, 320, 32};
    std::string m_CloseButtonTitle = "Close";
    bool m_Shown = false;
    bool m_StatusBarShown = false;
};
