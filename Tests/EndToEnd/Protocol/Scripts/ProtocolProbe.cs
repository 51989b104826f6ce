using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// One player of a two-player match through the game server: it logs in with the login id the run
// gives (KORVA_PROTOCOL_LOGIN) to the game setup's game server; a tap queues it; once the
// opponent is found it is ready, and a frame later its intro has finished; once started it sends
// one ball sample and its pin report, and logs what the other player's samples bring.
public class ProtocolProbe : MonoBehaviour
{
    ServerConnectionManager m_Manager;
    int m_LastState = -1;
    int m_LastMatch = -1;
    int m_ReadyFrame = -1;
    bool m_Thrown;

    static string Text(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

    void Start()
    {
        string address = GameSetup.Current.GetText(GameSetup.GameServerAddress);
        int colon = address.LastIndexOf(':');
        PlayerData player = PlayerData.GetInstance();
        player.loginId = Environment.GetEnvironmentVariable("KORVA_PROTOCOL_LOGIN") ?? "";
        player.sessionCode = 7;
        m_Manager = gameObject.AddComponent<ServerConnectionManager>();
        m_Manager.onRemoteBallPosition = (id, seconds, position) =>
            Debug.Log("Protocol: remote ball " + id + " " + Text(seconds) + " " + Text(position.x) + " " + Text(position.y) + " " + Text(position.z));
        m_Manager.onPinStates = (id, second, third, standing, flag) =>
            Debug.Log("Protocol: remote pins " + id + " " + second + " " + third + " " + standing.Length + " " + flag);
        m_Manager.onGameFinished = (a, winner, c) => Debug.Log("Protocol: game finished " + winner);
        m_LastState = m_Manager.GetState();
        Debug.Log("Protocol: state " + m_LastState + " frame " + Time.frameCount);
        m_Manager.Connect(address.Substring(0, colon), ushort.Parse(address.Substring(colon + 1), CultureInfo.InvariantCulture));
    }

    void Update()
    {
        int state = m_Manager.GetState();
        if (state != m_LastState)
        {
            Debug.Log("Protocol: state " + state + " frame " + Time.frameCount);
            m_LastState = state;
            if (m_Manager.IsLoggedIn())
                Debug.Log("Protocol: logged in");
        }
        int match = m_Manager.GetMatchState();
        if (match != m_LastMatch)
        {
            Debug.Log("Protocol: match " + match + " frame " + Time.frameCount);
            m_LastMatch = match;
            OnMatchState(match);
        }
        if (m_ReadyFrame >= 0 && Time.frameCount == m_ReadyFrame + 1)
        {
            m_Manager.SetIntroFinished();
            Debug.Log("Protocol: intro finished frame " + Time.frameCount);
        }
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase == TouchPhase.Began)
            {
                Debug.Log("Protocol: queue frame " + Time.frameCount);
                m_Manager.Request3003(0, 5, false);
            }
        }
    }

    void OnMatchState(int match)
    {
        if (match == MatchSyncState.SyncOpponentFound && m_ReadyFrame < 0)
        {
            m_Manager.SetReady();
            m_ReadyFrame = Time.frameCount;
        }
        else if (match == MatchSyncState.SyncStarted && !m_Thrown)
        {
            m_Thrown = true;
            InGameItemController items = InGameItemController.GetInstance();
            if (items == null)
                Debug.Log("Protocol: started without the scene's game record");
            else
                Debug.Log("Protocol: started fee " + items.gameValueA + " value " + items.gameValueB + " bonus " + items.prize);
            m_Manager.Request3043(1.237f, GameObject.Find("Ball").transform);
            m_Manager.Request3011(0, 3, 3, new List<bool> { true, false, true }, false);
        }
        else if (match == MatchSyncState.SyncFinished)
            Debug.Log("Protocol: finished");
    }
}
