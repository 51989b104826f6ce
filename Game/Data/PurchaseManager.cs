using KorvaEngine;

// The in-app purchase component: here only the two web addresses of its purchase server, which
// the web-API client derives from its base address. The purchase flow itself is not built yet.
public class PurchaseManager : MonoBehaviour
{
    const string ObjectName = "PurchaseManager";

    public static PurchaseManager Instance;

    public string startAddress = "";
    public string grantAddress = "";

    // The component in the scene, else a new persistent one.
    public static PurchaseManager GetInstance()
    {
        if (Instance == null)
        {
            Instance = (PurchaseManager)FindObjectOfType(typeof(PurchaseManager));
            if (Instance == null)
            {
                var holder = new GameObject(ObjectName);
                DontDestroyOnLoad(holder);
                Instance = holder.AddComponent<PurchaseManager>();
            }
        }
        return Instance;
    }

    public void SetAddresses(string start, string grant)
    {
        startAddress = start;
        grantAddress = grant;
    }

    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
    }
}
