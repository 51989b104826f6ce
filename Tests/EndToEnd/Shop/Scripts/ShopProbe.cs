using System.IO;
using KorvaEngine;

// The shop as the game's purchase flow runs it: the web-API client of the game setup hands the
// purchase manager its addresses; a tap buys the product; the probe says once the purchase's
// entry is kept on disk (before the grant goes out) and when the purchase ends.
public class ShopProbe : MonoBehaviour
{
    const string Login = "K000001";
    PurchaseManager m_Manager;
    bool m_Kept;

    void Start()
    {
        m_Manager = PurchaseManager.GetInstance();
        new VMApi(GameSetup.Current);
        PurchaseManager.AddPurchaseFinishedListener((success, code, text) => Debug.Log("Shop: finished " + success + " " + code));
        m_Manager.loginId = Login;
        m_Manager.PrepareProducts("fixed", new[] { "gem10" });
        Debug.Log("Shop: ready pending " + m_Manager.HasPendingPurchase());
    }

    void Update()
    {
        if (!m_Kept && File.Exists(PurchaseManager.PendingPath()) && File.ReadAllText(PurchaseManager.PendingPath()).Contains("gem10"))
        {
            m_Kept = true;
            Debug.Log("Shop: kept");
        }
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase == TouchPhase.Began)
            {
                Debug.Log("Shop: buy");
                m_Manager.StartPurchase(Login, 1200L, "gem10");
            }
        }
    }
}
