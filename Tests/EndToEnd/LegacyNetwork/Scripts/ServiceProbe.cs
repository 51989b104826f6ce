using System;
using KorvaEngine;

// The runs against the outside services, chosen by LEGACYNET_ROLE: "nattest" asks the connection
// tester at 127.0.0.1:LEGACYNET_TESTER for the NAT type and then for the stored result again;
// "relayhost" starts a server registered with the relay proxy at 127.0.0.1:LEGACYNET_PROXY;
// "nathost" starts a server known to the facilitator at 127.0.0.1:LEGACYNET_FACILITATOR and
// "natclient" joins the server of GUID LEGACYNET_GUID through it; "hostlist" asks the master
// server at 127.0.0.1:LEGACYNET_MASTER for its list once and reports what it heard.
// Every line it prints begins with "NetProbe: ".
public class ServiceProbe : MonoBehaviour
{
    string m_Role;
    bool m_Finished;
    float m_Started;

    public static bool IsServiceRole(string role)
    {
        return role == "nattest" || role == "relayhost" || role == "nathost" || role == "natclient" || role == "hostlist";
    }

    void Start()
    {
        m_Role = Environment.GetEnvironmentVariable("LEGACYNET_ROLE");
        if (!IsServiceRole(m_Role))
        {
            enabled = false;
            return;
        }
        m_Started = Time.realtimeSinceStartup;
        if (m_Role == "nathost" || m_Role == "natclient")
        {
            Report("facilitator before " + Network.natFacilitatorIP);
            Network.logLevel = NetworkLogLevel.Informational;
            Network.natFacilitatorIP = "127.0.0.1";
            Network.natFacilitatorPort = int.Parse(Environment.GetEnvironmentVariable("LEGACYNET_FACILITATOR"));
            Report("facilitator at " + Network.natFacilitatorIP);
            if (m_Role == "nathost")
                Report("nat init " + (int)Network.InitializeServer(4, 0, true) + " useNat " + Network.useNat);
            else
                Report("nat connect " + (int)Network.Connect(Environment.GetEnvironmentVariable("LEGACYNET_GUID")));
            return;
        }
        if (m_Role == "hostlist")
        {
            MasterServer.ipAddress = "127.0.0.1";
            MasterServer.port = int.Parse(Environment.GetEnvironmentVariable("LEGACYNET_MASTER"));
            MasterServer.RequestHostList("KorvaLegacyTest");
            return;
        }
        if (m_Role == "relayhost")
        {
            Report("proxy before " + Network.proxyIP + ":" + Network.proxyPort);
            Network.useProxy = true;
            Network.proxyIP = "127.0.0.1";
            Network.proxyPort = int.Parse(Environment.GetEnvironmentVariable("LEGACYNET_PROXY"));
            Report("relay init " + (int)Network.InitializeServer(4, 0, false));
            return;
        }
        Report("tester before " + Network.connectionTesterIP + ":" + Network.connectionTesterPort);
        Network.connectionTesterIP = "127.0.0.1";
        Network.connectionTesterPort = int.Parse(Environment.GetEnvironmentVariable("LEGACYNET_TESTER"));
        Report("tester at " + Network.connectionTesterIP + ":" + Network.connectionTesterPort);
        Report("first " + Describe(Network.TestConnectionNAT()));
    }

    void OnMasterServerEvent(MasterServerEvent what)
    {
        if (m_Role != "hostlist")
            return;
        Report("hostlist " + what + " " + MasterServer.PollHostList().Length + " hosts");
        Finish();
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        if (m_Role == "nathost")
            Report("nathost OnPlayerConnected(" + player + ")");
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        if (m_Role != "nathost")
            return;
        Report("nathost OnPlayerDisconnected(" + player + ")");
        Network.Disconnect();
        Finish();
    }

    void OnConnectedToServer()
    {
        if (m_Role != "natclient")
            return;
        Report("natclient OnConnectedToServer");
        Network.Disconnect();
        Finish();
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        if (m_Role != "natclient")
            return;
        Report("natclient OnFailedToConnect(" + (int)error + ")");
        Finish();
    }

    void OnServerInitialized(NetworkPlayer player)
    {
        if (m_Role == "nathost")
            Report("nathost guid " + Network.player.guid);
        if (m_Role != "relayhost")
            return;
        Report("relay OnServerInitialized(" + player + ") at " + player.ipAddress + ":" + player.port);
        Report("relay guid " + player.guid);
        Network.Disconnect();
        Finish();
    }

    void Update()
    {
        if (m_Finished)
            return;
        if (m_Role != "nattest")
        {
            if (Time.realtimeSinceStartup - m_Started > 40)
            {
                Report("no end in 40 s");
                Finish();
            }
            return;
        }
        ConnectionTesterStatus status = Network.TestConnectionNAT();
        if (status != ConnectionTesterStatus.Undetermined)
        {
            Report("result " + Describe(status));
            // Not forced: the stored result, without another test.
            Report("again " + Describe(Network.TestConnection()));
            Finish();
        }
        else if (Time.realtimeSinceStartup - m_Started > 30)
        {
            Report("no result in 30 s");
            Finish();
        }
    }

    void Finish()
    {
        m_Finished = true;
        Application.Quit();
    }

    static string Describe(ConnectionTesterStatus status)
    {
        return (int)status + " " + status;
    }

    static void Report(string line)
    {
        Debug.Log("NetProbe: " + line);
    }
}
