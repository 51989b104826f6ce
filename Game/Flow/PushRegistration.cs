using System.Collections;
using System.Collections.Generic;
using System.Text;
using KorvaEngine;

// Registers the device for remote notifications, keeps its token in the preferences as
// lower-case hexadecimal, and reports token, player and language to the push server after every
// login. The server's address comes from the game setup; without one nothing is sent.
public class PushRegistration : MonoBehaviour
{
    public const string ObjectName = "PushRegistration";
    public const string TokenPreference = "PushDeviceToken";
    public const string RegisteredPreference = "PushRegistered";
    public const string FormField = "data";
    public const string AppNumberKey = "appNo";
    public const string TokenKey = "token";
    public const string UserIdKey = "userId";
    public const string LanguageKey = "lang";
    public const string KindKey = "kind";
    public const string ResultKey = "result";
    public const string SuccessText = "success";

    // Sent to the push server; "8" when left empty.
    public string appNumber;

    static PushRegistration instance;

    void Awake()
    {
        Object.DontDestroyOnLoad(gameObject);
        gameObject.name = ObjectName;
        instance = this;
        if (string.IsNullOrEmpty(appNumber))
            appNumber = "8";
    }

    void Start()
    {
        NotificationServices.RegisterForRemoteNotificationTypes(
            RemoteNotificationType.Badge | RemoteNotificationType.Sound | RemoteNotificationType.Alert);
    }

    // Stores the platform's token once it has one and none is stored (again after a refusal).
    void Update()
    {
        if (GetStoredToken().Length > 0)
            return;
        byte[] token = NotificationServices.deviceToken;
        if (token == null)
            return;
        var hex = new StringBuilder(token.Length * 2);
        foreach (byte b in token)
            hex.Append(b.ToString("x2"));
        SetStoredToken(hex.ToString());
    }

    // Through the scene's instance; nothing without one.
    public static void Send(object userId)
    {
        if (instance != null)
            instance.SendRegistration(userId);
    }

    public void SendRegistration(object userId)
    {
        string token = GetStoredToken();
        if (token.Length == 0)
            return;
        string address = GameSetup.Current.GetText(GameSetup.PushAddress);
        if (string.IsNullOrEmpty(address))
        {
            // The shipped setup names none: a setting, not a fault.
            Debug.Log("No push server is configured (" + GameSetup.PushAddress + "): the registration is not sent");
            return;
        }
        var message = new Dictionary<string, object>();
        message[AppNumberKey] = appNumber;
        message[TokenKey] = token;
        message[UserIdKey] = userId;
        message[LanguageKey] = LanguageCodes.FromSystemLanguage((int)Application.systemLanguage);
        message[KindKey] = 0;
        StartCoroutine(Post(address, JsonCodec.Serialize(message)));
    }

    // A reply whose result is not the success text is a refusal, and a transport error fails:
    // the token is deleted, so that the next frame stores it again and the next login resends it.
    // A reply that is no JSON object says neither, and leaves the preferences as they are.
    IEnumerator Post(string address, string json)
    {
        var form = new WWWForm();
        form.AddField(FormField, json);
        var request = new WWW(address, form);
        yield return request;
        if (!string.IsNullOrEmpty(request.error))
        {
            PlayerPrefs.DeleteKey(TokenPreference);
            SetRegistered(false);
            yield break;
        }
        Dictionary<string, object> reply = null;
        try
        {
            reply = JsonCodec.Parse(request.text) as Dictionary<string, object>;
        }
        catch (System.Exception error)
        {
            Debug.LogWarning("Push registration reply unreadable: " + error.Message);
        }
        object result;
        if (reply != null && reply.TryGetValue(ResultKey, out result) && result != null && result.ToString() == SuccessText)
        {
            SetRegistered(true);
            yield break;
        }
        if (reply == null)
        {
            Debug.LogWarning("Push registration reply is no JSON object: the preferences are left as they are");
            yield break;
        }
        SetRegistered(false);
        PlayerPrefs.DeleteKey(TokenPreference);
    }

    public string GetStoredToken() { return PlayerPrefs.GetString(TokenPreference, ""); }
    public void SetStoredToken(string token) { PlayerPrefs.SetString(TokenPreference, token); }
    public bool IsRegistered() { return PlayerPrefs.GetInt(RegisteredPreference, 0) == 1; }

    // A false value leaves the flag as it is.
    public void SetRegistered(bool registered)
    {
        if (registered)
            PlayerPrefs.SetInt(RegisteredPreference, 1);
    }
}
