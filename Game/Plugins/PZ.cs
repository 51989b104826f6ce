using KorvaEngine;

// The social network's front end. Only what the player's records use is here: the signed-in
// user, and graph requests, which are web requests of the configured graph address.
public static class PZ
{
    public class Result
    {
        public string Error;
        public string Text;
        public Texture2D Texture;
    }

    public delegate void Handler(Result result);

    static string sUserId = "";
    static bool sLoggedIn;

    public static string UserId { get { return sUserId; } }
    public static bool IsLoggedIn { get { return sLoggedIn; } }

    // Set by the login answer.
    public static void SetLogin(string userId)
    {
        sUserId = userId ?? "";
        sLoggedIn = sUserId.Length > 0;
    }

    // A GET of the graph address followed by the query; the handler gets the text and picture or the error.
    public static void ApiRequest(string query, Handler handler)
    {
        string address = GameSetup.Current.GetText(GameSetup.SocialGraphAddress);
        if (address.Length == 0)
        {
            handler(new Result { Error = "no social graph address is configured (" + GameSetup.SocialGraphAddress + ")" });
            return;
        }
        WWWManager.GetInstance().Request(address + query, done =>
        {
            var result = new Result();
            WWW request = done.GetWWW();
            if (!done.IsSuccess())
                result.Error = request != null ? request.error : "the request was cancelled";
            else
            {
                result.Text = request.text;
                result.Texture = request.texture;
            }
            handler(result);
        });
    }
}
