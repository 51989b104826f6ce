using KorvaEngine;

// The install-attribution client: one component from the start-up scene on; a later copy removes
// itself. Nothing reaches the native half before it is initialised, nor inside the editor.
public partial class Tracklet : MonoBehaviour
{
    static bool sInitialized;

    static bool Live { get { return sInitialized && !Application.isEditor; } }

    void Awake()
    {
        if (sInitialized)
        {
            Destroy(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        Initialize();
    }

    public static void Initialize()
    {
        sInitialized = true;
    }

    public static void UploadRegistrationEvent(string username)
    {
        if (Live)
            UploadRegistrationEvent_(username);
    }

    public static void UploadPurchaseEvent(string username, double price, string currency)
    {
        if (Live)
            UploadPurchaseEvent_(username ?? "", price, currency ?? "");
    }

    public static void UploadPurchaseEventNoPrice(string username, string currency)
    {
        if (Live)
            UploadPurchaseEventNoPrice_(username ?? "", currency ?? "");
    }

    public static void UploadCustomEvent()
    {
        if (Live)
            UploadCustomEvent_();
    }

    public static void SetClientID(string clientId)
    {
        if (Live)
            SetTrackletClientID_(clientId);
    }

    public static void SetAppTrackingEnabled(bool enabled)
    {
        if (Live)
            SetAppTrackingEnabled_(enabled);
    }

    public static bool IsAppTrackingEnabled()
    {
        return Live && IsAppTrackingEnabled_();
    }
}
