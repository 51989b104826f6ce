/*
 * Loads a page from a local server into the web view controller and checks its layout, its text,
 * the close callback and the page shown for a failed load. The fixture writes the page into a
 * fresh temporary folder and serves it from there. After load, nothing arrives until the test
 * services the connections itself, so the page text is read only after that wait.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Platform/Services/WebViewController.h"
#include "Platform/URLLoading/URLConnection.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
class WebViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into the pattern it is given, so it needs a writable
        // string, and m_Root is copied from it afterwards.
        std::string folder = TemporaryPattern("korva-webview");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_Root = folder;
        const std::string page = "<html><body>Lane rules</body></html>";
        ASSERT_TRUE(WriteBytesToFile(page.data(), static_cast<int>(page.size()), m_Root + "/rules.html"));
        ASSERT_TRUE(m_Server.Start(m_Root));
    }

    void TearDown() override
    {
        m_Server.Stop();
        URLConnection::ServicePendingConnections();
        DeleteRecursive(m_Root);
    }

    // Services the connections as the shell's frames do, until the page has loaded.
    static void WaitForPage(const WebViewController& controller)
    {
        // The wait is bounded: after 2000 passes of at least 1 ms it returns even if the page is
        // still loading, and the caller's checks on the text then fail instead of hanging.
        for (int i = 0; i < 2000 && controller.isLoading(); ++i)
        {
            URLConnection::ServicePendingConnections();
            usleep(1000);
        }
    }

    std::string m_Root;
    LocalDownloadServer m_Server;
};
}

TEST_F(WebViewControllerTest, APageLoadsAndCloseResumesThePlayer)
{
    int resumed = 0;
    WebViewController controller([&] { ++resumed; });
    EXPECT_EQ(controller.closeButtonTitle(), "Close");
    EXPECT_EQ(controller.webViewFrame().y, 16);
    EXPECT_EQ(controller.webViewFrame().height, 432);
    // 16 + 432 = 448: the button starts exactly where the web view ends.
    EXPECT_EQ(controller.closeButtonFrame().y, 448);
    controller.load(m_Server.Url("/rules.html"));
    EXPECT_TRUE(controller.isShown());
    EXPECT_TRUE(controller.statusBarShown());
    WaitForPage(controller);
    EXPECT_EQ(controller.pageText(), "<html><body>Lane rules</body></html>");
    controller.action();
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(controller.isShown());
    EXPECT_FALSE(controller.statusBarShown());
}

TEST_F(WebViewControllerTest, APageThatCannotBeReachedShowsTheEscapedError)
{
    WebViewController controller(nullptr);
    m_Server.Stop();
    controller.load(m_Server.Url("/rules.html"));
    WaitForPage(controller);
    const std::string page = controller.pageText();
    EXPECT_EQ(page.find("<html><center><font size=+5 color='red'>An error occurred:<br>"), 0u) << page;
    // The wording of the error is not pinned; being longer than the page for an empty message
    // shows that some text was put in.
    EXPECT_GT(page.size(), WebViewErrorPage("").size());
    // The ampersand of an inserted entity must not be escaped again: < becomes &lt; and not
    // &amp;lt;.
    EXPECT_EQ(WebViewErrorPage("<script>alert('x') & \"y\"</script>"),
              "<html><center><font size=+5 color='red'>An error occurred:<br>"
              "&lt;script&gt;alert(&#39;x&#39;) &amp; &quot;y&quot;&lt;/script&gt;</font></center></html>");
}
