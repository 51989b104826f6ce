using System;
using System.Collections;
using System.Globalization;
using System.Security.Cryptography;
using System.Text;
using KorvaEngine;

// The social page's routines: the canvas size the page asks for, a script the page runs, and a
// visit of the game's social page rewarded by the game server.
public partial class SocialManager
{
    public const int DefaultCanvasWidth = 555;
    public const int DefaultCanvasHeight = 740;
    public const string CanvasSizeSeparator = "|";
    // Localization keys: the page script's address and the SHA-256 (hexadecimal) it must have.
    public const string PageScriptAddressKey = "SocialPageScriptUrl";
    public const string PageScriptDigestKey = "SocialPageScriptSha256";
    public const float PageVisitRewardDelay = 1f;

    // Answers "<width>|<height>"; empty: the default size.
    public string canvasSizeAddress = "";

    // The canvas size of a reply: two positive whole numbers, else the default (reported).
    public static void ReadCanvasSize(string reply, out int width, out int height)
    {
        width = DefaultCanvasWidth;
        height = DefaultCanvasHeight;
        if (reply == null)
            return;
        string[] parts = reply.Split(CanvasSizeSeparator.ToCharArray());
        if (parts.Length != 2)
            return;
        int w, h;
        if (!int.TryParse(parts[0].Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out w) ||
            !int.TryParse(parts[1].Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out h) || w <= 0 || h <= 0)
        {
            Debug.LogWarning("social: the canvas size \"" + reply + "\" is no pair of positive numbers; " + width + " x " + height + " is kept");
            return;
        }
        width = w;
        height = h;
    }

    public IEnumerator FetchCanvasSize()
    {
        int width = DefaultCanvasWidth, height = DefaultCanvasHeight;
        if (!string.IsNullOrEmpty(canvasSizeAddress))
        {
            var request = new WWW(canvasSizeAddress);
            yield return request;
            if (string.IsNullOrEmpty(request.error))
                ReadCanvasSize(request.text, out width, out height);
            else
                Debug.LogWarning("social: the canvas size was not fetched: " + request.error);
            request.Dispose();
        }
        PZ.SetCanvasSize(width, height, false, 0, true);
    }

    // The page evaluates the fetched script only when its SHA-256 is the one configured with its
    // address: a changed or intercepted script is never run.
    public IEnumerator RunPageScript()
    {
        Localization texts = Localization.exists ? Localization.instance : null;
        string address = texts != null ? texts.Get(PageScriptAddressKey) : "";
        string digest = texts != null ? texts.Get(PageScriptDigestKey) : "";
        if (string.IsNullOrEmpty(address) || address == PageScriptAddressKey)
        {
            Debug.LogWarning("social: no page script address");
            yield break;
        }
        var request = new WWW(address);
        yield return request;
        string script = string.IsNullOrEmpty(request.error) ? request.text : null;
        request.Dispose();
        if (script == null)
            yield break;
        if (digest == PageScriptDigestKey || !string.Equals(Sha256Hex(script), (digest ?? "").Trim(), StringComparison.OrdinalIgnoreCase))
        {
            Debug.LogWarning("social: the page script from " + address + " does not match its digest and is not run");
            yield break;
        }
        Application.ExternalEval(script);
    }

    static string Sha256Hex(string text)
    {
        using (SHA256 sha = SHA256.Create())
        {
            var hex = new StringBuilder(64);
            foreach (byte b in sha.ComputeHash(Encoding.UTF8.GetBytes(text)))
                hex.Append(b.ToString("x2", CultureInfo.InvariantCulture));
            return hex.ToString();
        }
    }

    // Opens the game's social page; the game server rewards the visit a second later. A page
    // that did not open was not visited: nothing is claimed.
    public void OpenPageAndClaimReward(string address)
    {
        if (SocialRequests.OpenPage(address))
            StartCoroutine(ClaimPageReward());
    }

    IEnumerator ClaimPageReward()
    {
        yield return new WaitForSeconds(PageVisitRewardDelay);
        ServerConnectionManager.GetInstance().Request3022();
    }
}
