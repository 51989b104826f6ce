using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using Plaza;

// Drives the social network by hand: a column, scrolled by dragging a finger, with initialisation
// and a button for every operation, each with fields for its arguments, the login state and the
// last answer. The operations stay disabled until initialisation has answered.
public class SocialTestConsole : MonoBehaviour
{
    const string LoginScope = "email,publish_actions";
    const int DefaultWidth = 800;
    const int DefaultHeight = 600;
    // The screen's bottom row stays clear of the scrolling column: the screen's own buttons
    // (the examples' "Next") lie there, and the column's fields drew over them.
    const float NavigationRow = 100;
    const string PictureQueryText = "picture";
    // The screenshot upload: a photo post of the logged-in user.
    public const string UploadPath = "me/photos";
    public const string UploadFileField = "image";
    public const string UploadFileName = "screenshot.png";
    public const string UploadTextField = "message";
    public const string UploadText = "A screenshot from the social test console";

    Vector2 scrollPosition;
    bool isInitialised;
    string lastResponse = "";
    Texture2D lastTexture;
    bool pictureAsked;

    string requestMessage = "Come bowl with me";
    string requestTo = "";
    string requestFilter = "";
    string requestExcludes = "";
    string requestMaxRecipients = "";
    string requestData = "";
    string requestTitle = "";

    string feedTo = "";
    string feedLink = "";
    string feedLinkName = "";
    string feedLinkCaption = "";
    string feedLinkDescription = "";
    string feedPicture = "";
    string feedMediaSource = "";
    string feedActionName = "";
    string feedActionLink = "";
    string feedReference = "";

    string apiQuery = "/me";
    string payProduct = "";
    string payQuantity = "1";
    string widthText = DefaultWidth.ToString(CultureInfo.InvariantCulture);
    string heightText = DefaultHeight.ToString(CultureInfo.InvariantCulture);
    string eventName = "bowled";
    int eventValueToSum;
    string purchaseAmount = "1.99";
    string purchaseCurrency = "USD";

    void Update()
    {
        // A dragging finger scrolls the column; the layout's y grows downwards, the touch's upwards.
        if (Input.touchCount == 1)
        {
            Touch touch = Input.GetTouch(0);
            if (touch.phase == TouchPhase.Moved)
                scrollPosition.y += touch.deltaPosition.y;
        }
    }

    void OnInitComplete()
    {
        isInitialised = true;
        lastResponse = "initialised, logged in: " + PZ.IsLoggedIn;
        Debug.Log("Social test console: " + lastResponse);
    }

    void OnHideUnity(bool isGameShown)
    {
        Debug.Log("Social test console: game shown " + isGameShown);
    }

    void OnAnswer(PZResult result)
    {
        if (result == null)
            lastResponse = "no answer";
        else if (!string.IsNullOrEmpty(result.Error))
            lastResponse = "error: " + result.Error;
        else
            lastResponse = "answer: " + result.Text;
        lastTexture = pictureAsked && result != null && string.IsNullOrEmpty(result.Error) ? result.Texture : null;
        pictureAsked = false;
        Debug.Log("Social test console: " + lastResponse);
    }

    // The drawn screen as a PNG, posted with a caption through the graph.
    IEnumerator UploadScreenshot()
    {
        yield return new WaitForEndOfFrame();
        int width = Screen.width;
        int height = Screen.height;
        var texture = new Texture2D(width, height, TextureFormat.RGB24, false);
        texture.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
        texture.Apply();
        byte[] png = texture.EncodeToPNG();
        Destroy(texture);
        var form = new WWWForm();
        form.AddBinaryData(UploadFileField, png, UploadFileName);
        form.AddField(UploadTextField, UploadText);
        PZ.ApiRequest(UploadPath, GraphVerb.POST, OnAnswer, form);
    }

    static string[] List(string text)
    {
        var items = new List<string>();
        foreach (string item in text.Split(','))
        {
            string trimmed = item.Trim();
            if (trimmed.Length > 0)
                items.Add(trimmed);
        }
        return items.Count > 0 ? items.ToArray() : null;
    }

    static int? OptionalInt(string text)
    {
        int value;
        return int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value) ? value : (int?)null;
    }

    static int IntOr(string text, int fallback)
    {
        int value;
        return int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value) && value > 0 ? value : fallback;
    }

    static string Field(string label, string text)
    {
        GUILayoutControls.BeginRow();
        GUILayoutControls.Label(label, GUILayoutControls.FixedWidthOption(150));
        text = GUILayoutControls.TextEntry(text);
        GUILayoutControls.EndRow();
        return text;
    }

    void OnGUI()
    {
        GUILayoutControls.BeginFixedArea(new Rect(0, 0, Screen.width, Screen.height - NavigationRow));
        scrollPosition = GUILayoutControls.BeginScrollAreaWithSkinStyles(scrollPosition);

        GUILayoutControls.Label("User id: " + PZ.UserId);
        GUILayoutControls.Label("Access token: " + PZ.AccessToken);
        GUILayoutControls.Label("Expires: " + PZ.AccessTokenExpiresAt.ToString("u", CultureInfo.InvariantCulture));
        GUILayoutControls.Label("Logged in: " + PZ.IsLoggedIn);
        if (GUILayoutControls.Button("Init"))
            PZ.Init(OnInitComplete, OnHideUnity, null);

        bool enabled = GUI.enabled;
        GUI.enabled = isInitialised;
        if (GUILayoutControls.Button("Login"))
            PZ.Login(LoginScope, OnAnswer);
        if (GUILayoutControls.Button("Upload Screenshot"))
            StartCoroutine(UploadScreenshot());
        if (GUILayoutControls.Button("Logout"))
            PZ.Logout();
        if (GUILayoutControls.Button("Publish Install"))
            PZ.PublishInstall(OnAnswer);
        if (GUILayoutControls.Button("Get Deep Link"))
            PZ.GetDeepLink(OnAnswer);

        requestMessage = Field("Message", requestMessage);
        requestTo = Field("To (comma-separated)", requestTo);
        requestFilter = Field("Filters", requestFilter);
        requestExcludes = Field("Exclude ids", requestExcludes);
        requestMaxRecipients = Field("Max recipients", requestMaxRecipients);
        requestData = Field("Data", requestData);
        requestTitle = Field("Title", requestTitle);
        if (GUILayoutControls.Button("App Request"))
            PZ.AppRequest(requestMessage, List(requestTo), requestFilter, List(requestExcludes), OptionalInt(requestMaxRecipients),
                          requestData, requestTitle, OnAnswer);

        feedTo = Field("To id", feedTo);
        feedLink = Field("Link", feedLink);
        feedLinkName = Field("Link name", feedLinkName);
        feedLinkCaption = Field("Link caption", feedLinkCaption);
        feedLinkDescription = Field("Link description", feedLinkDescription);
        feedPicture = Field("Picture", feedPicture);
        feedMediaSource = Field("Media source", feedMediaSource);
        feedActionName = Field("Action name", feedActionName);
        feedActionLink = Field("Action link", feedActionLink);
        feedReference = Field("Reference", feedReference);
        if (GUILayoutControls.Button("Feed"))
            PZ.Feed(feedTo, feedLink, feedLinkName, feedLinkCaption, feedLinkDescription, feedPicture, feedMediaSource,
                    feedActionName, feedActionLink, feedReference, null, OnAnswer);

        apiQuery = Field("Graph query", apiQuery);
        if (GUILayoutControls.Button("Graph Request"))
        {
            pictureAsked = apiQuery.IndexOf(PictureQueryText, StringComparison.Ordinal) >= 0;
            PZ.ApiRequest(apiQuery, GraphVerb.GET, OnAnswer, (Dictionary<string, string>)null);
        }

        payProduct = Field("Product", payProduct);
        payQuantity = Field("Quantity", payQuantity);
        if (GUILayoutControls.Button("Pay"))
            PZ.HostPage.Pay(payProduct, "purchaseitem", IntOr(payQuantity, 1), null, null, null, null, null, OnAnswer);

        widthText = Field("Width", widthText);
        heightText = Field("Height", heightText);
        if (GUILayoutControls.Button("Set Resolution"))
            PZ.HostPage.SetResolution(IntOr(widthText, DefaultWidth), IntOr(heightText, DefaultHeight), false, 0);
        if (GUILayoutControls.Button("Set Aspect Ratio"))
            PZ.HostPage.SetAspectRatio(IntOr(widthText, DefaultWidth), IntOr(heightText, DefaultHeight));
        if (GUILayoutControls.Button("Set Canvas Size"))
            PZ.SetCanvasSize(IntOr(widthText, DefaultWidth), IntOr(heightText, DefaultHeight), false, 0, true);

        eventName = Field("App event", eventName);
        if (GUILayoutControls.Button("Log App Event"))
        {
            eventValueToSum++;
            PZ.AppEvents.LogEvent(eventName, eventValueToSum, null);
        }
        purchaseAmount = Field("Purchase amount", purchaseAmount);
        purchaseCurrency = Field("Currency", purchaseCurrency);
        if (GUILayoutControls.Button("Log Purchase"))
        {
            float amount;
            if (float.TryParse(purchaseAmount, NumberStyles.Float, CultureInfo.InvariantCulture, out amount))
                PZ.AppEvents.LogPurchase(amount, purchaseCurrency, null);
            else
                lastResponse = "the purchase amount is not a number: " + purchaseAmount;
        }
        GUI.enabled = enabled;

        GUILayoutControls.Label("Last answer: " + lastResponse);
        if (lastTexture != null)
            GUILayoutControls.Label(lastTexture);

        GUILayoutControls.EndScrollArea();
        GUILayoutControls.EndArea();
    }
}
