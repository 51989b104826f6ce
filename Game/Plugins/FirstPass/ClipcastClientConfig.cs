using KorvaEngine;

// The recording client's settings, an asset among the resources: its credentials (the secret is
// handed to the client and never shown or logged), whether the plugin object is made at all, and
// whether the test-button overlay joins it.
public class ClipcastClientConfig : ScriptableObject
{
    public string clientId = "";
    public string clientSecret = "";
    public string redirectURI = "";
    public bool enabled;
    public bool unusedFlag;
    public bool testButtonsEnabled;

    public bool IsEnabled()
    {
        return enabled;
    }

    public bool IsValid()
    {
        return clientId != null && clientSecret != null && redirectURI != null &&
               clientId.Trim().Length > 0 && clientSecret.Trim().Length > 0 && redirectURI.Trim().Length > 0;
    }
}
