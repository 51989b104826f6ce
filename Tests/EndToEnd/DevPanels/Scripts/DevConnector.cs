using System;
using System.Globalization;
using KorvaEngine;

// Logs the development level in to the game setup's game server, as the game's start-up would,
// so that the request panel's taps have a connection to go through.
public class DevConnector : MonoBehaviour
{
    ServerConnectionManager m_Manager;
    bool m_Reported;

    void Start()
    {
        string address = GameSetup.Current.GetText(GameSetup.GameServerAddress);
        int colon = address.LastIndexOf(':');
        PlayerData.GetInstance().loginId = Environment.GetEnvironmentVariable("KORVA_DEV_LOGIN") ?? "";
        m_Manager = gameObject.AddComponent<ServerConnectionManager>();
        m_Manager.Connect(address.Substring(0, colon), ushort.Parse(address.Substring(colon + 1), CultureInfo.InvariantCulture));
    }

    void Update()
    {
        if (!m_Reported && m_Manager.IsLoggedIn())
        {
            m_Reported = true;
            Debug.Log("DevPanels: logged in at frame " + Time.frameCount);
        }
    }
}
