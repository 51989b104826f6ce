using System.Globalization;
using KorvaEngine;

// Drives install attribution by hand: a registration, a purchase with or without a price, a
// custom event, the client id and app tracking, on a grid of seventeen rows.
public class TrackletTestScreen : MonoBehaviour
{
    const int Rows = 17;

    public string registrationUsername = "";
    public string purchaseUsername = "";
    public string priceText = "0.99";
    public string currencyText = "USD";
    public string clientId = "";

    void Update()
    {
        if (Input.GetKey(KeyCode.Space))
            Application.LoadLevel(1);
    }

    void OnGUI()
    {
        float width = Screen.width;
        float row = Screen.height / (float)Rows;
        GUIStyle label = GUI.skin.labelStyle;
        TextAnchor alignment = label.alignment;
        label.alignment = TextAnchor.MiddleLeft;

        GUI.Label(new Rect(width / 8, 0 * row, width / 4, row), "Username");
        registrationUsername = GUI.TextEntry(new Rect(width * 3 / 8, 0 * row, width / 2, row), registrationUsername);
        if (GUI.Button(new Rect(width / 4, 1 * row, width / 2, row), "Upload Registration Event"))
            Tracklet.UploadRegistrationEvent(registrationUsername);

        GUI.Label(new Rect(width / 8, 3 * row, width / 4, row), "Username");
        purchaseUsername = GUI.TextEntry(new Rect(width * 3 / 8, 3 * row, width / 2, row), purchaseUsername);
        GUI.Label(new Rect(width / 8, 4 * row, width / 4, row), "Price");
        priceText = GUI.TextEntry(new Rect(width * 3 / 8, 4 * row, width / 2, row), priceText);
        GUI.Label(new Rect(width / 8, 5 * row, width / 4, row), "Currency");
        currencyText = GUI.TextEntry(new Rect(width * 3 / 8, 5 * row, width / 2, row), currencyText);
        if (GUI.Button(new Rect(width / 4, 6 * row, width / 2, row), "Upload Purchase Event"))
        {
            // The typed price is read the same in every locale.
            double price;
            if (priceText.Length > 0 && double.TryParse(priceText, NumberStyles.Float, CultureInfo.InvariantCulture, out price))
                Tracklet.UploadPurchaseEvent(purchaseUsername, price, currencyText);
            else
                Tracklet.UploadPurchaseEventNoPrice(purchaseUsername, currencyText);
        }

        if (GUI.Button(new Rect(width / 4, 8 * row, width / 2, row), "Upload Custom Event"))
            Tracklet.UploadCustomEvent();

        GUI.Label(new Rect(width / 8, 10 * row, width / 4, row), "Client ID");
        clientId = GUI.TextEntry(new Rect(width * 3 / 8, 10 * row, width / 2, row), clientId);
        if (GUI.Button(new Rect(width / 4, 11 * row, width / 2, row), "Set Client ID"))
            Tracklet.SetClientID(clientId);

        bool tracking = Tracklet.IsAppTrackingEnabled();
        GUI.Label(new Rect(width / 8, 13 * row, width * 3 / 4, row), tracking ? "App tracking enabled" : "App tracking disabled");
        if (GUI.Button(new Rect(width / 4, 14 * row, width / 2, row), tracking ? "Disable App Tracking" : "Enable App Tracking"))
            Tracklet.SetAppTrackingEnabled(!tracking);

        label.alignment = alignment;
    }
}
