using System;
using KorvaEngine;

// One side of the two-player run, chosen by the environment: LEGACYNET_ROLE "host" starts a
// server on a port the system picks and prints "NetProbe: PORT n"; "client" connects to
// LEGACYNET_PORT on 127.0.0.1. The host sends a buffered call before anyone joins and moves its
// object; the client reports what reaches it and leaves; the host quits once it has gone.
// LEGACYNET_PROXY (with LEGACYNET_PROXY_PASSWORD): both go through the relay proxy at that port on
// 127.0.0.1, and the host's PORT is its relay port; LEGACYNET_PASSWORD: the host's password, or
// the one the client gives; LEGACYNET_FACILITATOR: the host keeps a connection to the NAT
// facilitator at that port; LEGACYNET_FULL: full detail logs, and the client also calls the server
// alone and itself by way of the server.
// Every line it prints begins with "NetProbe: ".
public class NetProbe : MonoBehaviour
{
    bool m_Host;
    int m_Frame;
    int m_Moves;
    bool m_Connected;
    bool m_Done;
    int m_Departures;
    float m_LastReported = -1;
    float m_LastMove;

    void Start()
    {
        string role = Environment.GetEnvironmentVariable("LEGACYNET_ROLE");
        if (ServiceProbe.IsServiceRole(role))
        {
            enabled = false;
            return;
        }
        m_Host = role == "host";
        Network.sendRate = 15;
        if (FullDetail())
            Network.logLevel = NetworkLogLevel.Full;
        UseProxy();
        string password = Environment.GetEnvironmentVariable("LEGACYNET_PASSWORD") ?? "";
        if (m_Host)
        {
            // LEGACYNET_SECURE: the connections this host accepts are encrypted.
            if (Environment.GetEnvironmentVariable("LEGACYNET_SECURE") == "1")
                Network.InitializeSecurity();
            Network.incomingPassword = password;
            string facilitator = Environment.GetEnvironmentVariable("LEGACYNET_FACILITATOR");
            if (!string.IsNullOrEmpty(facilitator))
            {
                Network.natFacilitatorIP = "127.0.0.1";
                Network.natFacilitatorPort = int.Parse(facilitator);
            }
            NetworkConnectionError result = Network.InitializeServer(4, 0, !string.IsNullOrEmpty(facilitator));
            Report("init " + (int)result + " port " + Network.player.port);
        }
        else if (role == "silent")
        {
            // Nobody answers at LEGACYNET_PORT: the address list connect gives up after 6 s.
            int port = int.Parse(Environment.GetEnvironmentVariable("LEGACYNET_PORT"));
            Report("empty list " + (int)Network.Connect(new string[0], port));
            Report("list " + (int)Network.Connect(new string[] { "127.0.0.1", "localhost" }, port));
        }
        else if (UseMasterServer())
        {
            // The client finds the host in the master server's list.
            MasterServer.RequestHostList("KorvaLegacyTest");
        }
        else
        {
            int port = int.Parse(Environment.GetEnvironmentVariable("LEGACYNET_PORT"));
            NetworkConnectionError result = Network.Connect("127.0.0.1", port, password);
            Report("connect " + (int)result);
        }
    }

    static bool UseProxy()
    {
        string port = Environment.GetEnvironmentVariable("LEGACYNET_PROXY");
        if (string.IsNullOrEmpty(port))
            return false;
        Network.useProxy = true;
        Network.proxyIP = "127.0.0.1";
        Network.proxyPort = int.Parse(port);
        Network.proxyPassword = Environment.GetEnvironmentVariable("LEGACYNET_PROXY_PASSWORD") ?? "";
        return true;
    }

    static bool FullDetail()
    {
        return Environment.GetEnvironmentVariable("LEGACYNET_FULL") == "1";
    }

    // LEGACYNET_MASTER: the port of a master server on 127.0.0.1.
    static bool UseMasterServer()
    {
        string port = Environment.GetEnvironmentVariable("LEGACYNET_MASTER");
        if (string.IsNullOrEmpty(port))
            return false;
        MasterServer.ipAddress = "127.0.0.1";
        MasterServer.port = int.Parse(port);
        return true;
    }

    bool m_SecondTried;
    NetworkLogLevel m_LogLevel;

    void OnMasterServerEvent(MasterServerEvent what)
    {
        Report("OnMasterServerEvent(" + what + ")");
        if (what == MasterServerEvent.RegistrationSucceeded && !m_SecondTried)
        {
            Network.logLevel = m_LogLevel;
            // Within 2 s of the first registration: ignored.
            m_SecondTried = true;
            MasterServer.RegisterHost("KorvaLegacyTest", "Second", "ignored");
        }
        if (what != MasterServerEvent.HostListReceived || m_Host)
            return;
        // Every host listed; the first of the test's own game is joined (the master server may
        // list made-up rows beside it).
        HostData joined = null;
        foreach (HostData host in MasterServer.PollHostList())
        {
            Report("host listed " + host.gameType + " '" + host.gameName + "' " + host.connectedPlayers + "/" + host.playerLimit +
                   " port " + host.port + " comment '" + host.comment + "' addresses " + host.ip.Length + " nat " + host.useNat);
            if (joined == null && host.gameName == "Arena")
                joined = host;
        }
        if (joined == null)
        {
            MasterServer.RequestHostList("KorvaLegacyTest");
            return;
        }
        NetworkConnectionError result = Network.Connect("127.0.0.1", joined.port);
        Report("connect " + (int)result);
    }

    void OnServerInitialized(NetworkPlayer player)
    {
        Report("OnServerInitialized(" + player + ")");
        // Behind the proxy the player is -2: the proxy's address and the relay port.
        Report("PORT " + (UseProxy() ? player.port : Network.player.port));
        if (UseMasterServer())
        {
            // Full detail until the registration is confirmed: its own log line, without every
            // state update after it.
            m_LogLevel = Network.logLevel;
            Network.logLevel = NetworkLogLevel.Full;
            MasterServer.updateRate = 1;
            MasterServer.dedicatedServer = Environment.GetEnvironmentVariable("LEGACYNET_DEDICATED") == "1";
            MasterServer.RegisterHost("KorvaLegacyTest", "Arena", "two players");
        }
        networkView.RPC("Say", RPCMode.AllBuffered, "buffered hello from the host");
        // Refused before it leaves (and before it runs here): a call carries values, never a
        // place to write to.
        networkView.RPC("Swap", RPCMode.All, "by reference");
        // An int where the declaration says long: a mismatch, named as one.
        networkView.RPC("Wide", RPCMode.All, 7);
        // A view whose own RPC, run here first, destroys it at once: the call still leaves.
        var vanishing = new GameObject("Vanishing");
        vanishing.AddComponent<NetworkView>().viewID = Network.AllocateViewID();
        vanishing.AddComponent<FragileProbe>();
        vanishing.networkView.RPC("Vanish", RPCMode.All, "here and gone");
        Report("vanishing " + (vanishing == null ? "gone" : "still there"));
    }

    public GameObject crate;
    public GameObject fragile;

    void OnPlayerConnected(NetworkPlayer player)
    {
        Report("OnPlayerConnected(" + player + ")");
        m_Moves = 0;
        transform.position = new Vector3(0, 1, 0);
        Network.Instantiate(crate, new Vector3(3, 0, 0), Quaternion.identity, 0);
        // Destroyed by its own script as it is made, here and on the other peers.
        KorvaEngine.Object made = Network.Instantiate(fragile, new Vector3(-3, 0, 0), Quaternion.identity, 0);
        Report("fragile made " + (made == null ? "and gone" : "and kept"));
        networkView.RPC("Say", RPCMode.Others, "direct hello to " + player);
        networkView.RPC("Say", player, "only for " + player);
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        Report("OnPlayerDisconnected(" + player + ")");
        Network.RemoveRPCs(player);
        // LEGACYNET_REMOVE: the host's buffered calls on this view go once the first player left.
        if (Environment.GetEnvironmentVariable("LEGACYNET_REMOVE") == "1")
            Network.RemoveRPCs(networkView.viewID);
        // LEGACYNET_PLAYERS: how many players leave before the host quits (1 by default).
        string expected = Environment.GetEnvironmentVariable("LEGACYNET_PLAYERS");
        m_Done = ++m_Departures >= (string.IsNullOrEmpty(expected) ? 1 : int.Parse(expected));
    }

    void OnConnectedToServer()
    {
        m_Connected = true;
        Report("OnConnectedToServer");
        // LEGACYNET_RELAY: calls for the server to pass on, to the other clients but not back here.
        if (Environment.GetEnvironmentVariable("LEGACYNET_RELAY") == "1")
        {
            networkView.RPC("Say", RPCMode.All, "all from " + Network.player);
            networkView.RPC("Say", RPCMode.Others, "others from " + Network.player);
        }
        if (FullDetail())
        {
            networkView.RPC("Say", Network.connections[0], "to the server alone");
            networkView.RPC("Say", Network.player, "relayed back to " + Network.player);
        }
    }

    void OnDisconnectedFromServer(NetworkDisconnection reason)
    {
        Report("OnDisconnectedFromServer(" + (int)reason + ")");
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        Report("OnFailedToConnect(" + (int)error + ")");
        Application.Quit();
    }

    [RPC]
    void Say(string text, NetworkMessageInfo info)
    {
        Report("Say '" + text + "' from " + info.sender + " view " + info.networkView.viewID);
        if (!m_Host)
            networkView.RPC("Reply", RPCMode.Server, "thanks", 42);
    }

    [RPC]
    void Reply(string text, int number, NetworkMessageInfo info)
    {
        Report("Reply '" + text + "' " + number + " from " + info.sender);
    }

    [RPC]
    void Swap(ref string text)
    {
        Report("Swap ran with '" + text + "'");
        text = "changed";
    }

    [RPC]
    void Wide(long value)
    {
        Report("Wide ran with " + value);
    }

    [RPC]
    void Blob(byte[] data, NetworkMessageInfo info)
    {
        Report("Blob " + data.Length + " bytes from " + info.sender);
    }

    void Update()
    {
        ++m_Frame;
        if (m_Host)
        {
            // One step of 0.25 every 1/60 s of real time: several steps per send interval of 1/15 s.
            float now = Time.realtimeSinceStartup;
            if (Network.connections.Length > 0 && m_Moves < 200 && now - m_LastMove >= 1.0f / 60.0f)
            {
                m_LastMove = now;
                ++m_Moves;
                transform.position = new Vector3(m_Moves * 0.25f, 1, 0);
                if (m_Moves % 20 == 0)
                    Report("moved " + transform.position.x.ToString("F2"));
            }
            if (m_Done)
            {
                Network.Disconnect();
                Application.Quit();
            }
            return;
        }
        if (!m_Connected)
            return;
        float x = transform.position.x;
        if (x != m_LastReported)
        {
            m_LastReported = x;
            Report("seen " + x.ToString("F2"));
        }
        if (x >= 50.0f - 0.001f)
        {
            Report("leaving");
            Network.Disconnect();
            m_Connected = false;
            Application.Quit();
        }
    }

    static void Report(string line)
    {
        Debug.Log("NetProbe: " + line);
    }
}
