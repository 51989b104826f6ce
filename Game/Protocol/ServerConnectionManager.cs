using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaNet;
using VMNetworkFrameworkCS;
using Vector3 = KorvaEngine.Vector3;

// The one door to the game server: owns the connection keeper with the request sender and the
// message receiver, keeps the connection and match states the phases poll, and offers one
// method per request. The message bodies are in the OnMessage partial files.
public partial class ServerConnectionManager : MonoBehaviour
{
    const int SamplePoolSize = 20;
    // The title phases handle a lost connection themselves.
    const int LastTitlePhase = 2;

    static ServerConnectionManager instance;

    public PanelBase reconnectPopup;

    ConnectionKeeper keeper;
    ServerProxy proxy;
    ServerStub stub;

    string moveAddress = "";
    ushort movePort;
    bool movePending;

    readonly Queue<CBowlingVector> vectorPool = new Queue<CBowlingVector>();
    readonly Queue<CNewBowlingVector> positionPool = new Queue<CNewBowlingVector>();

    int state;
    int matchState;
    bool readyFlag;
    // The latest game request was a stage's (play mode 2), whose answers the server gives at once.
    bool stageRequested;
    public bool IntroFinished;
    bool videoBonusFlag;
    bool disconnectPopupShown;
    TimeSpan serverTimeOffset = TimeSpan.Zero;
    // When the friends' states last came (realtime since start-up); a stage screen asks again
    // once this is old.
    public float friendListTime;

    // The records call requests before any scene holds the manager (their tests too): then an
    // object of its own holds one, whose idle keeper drops them.
    public static ServerConnectionManager GetInstance()
    {
        if (FindExisting() == null)
            new GameObject("ServerConnectionManager").AddComponent<ServerConnectionManager>();
        return instance;
    }

    // Without making one: cleanup at quit runs after the manager may have gone, and a new one
    // then would only be torn down again.
    public static ServerConnectionManager FindExisting()
    {
        if (instance == null)
            instance = (ServerConnectionManager)FindObjectOfType(typeof(ServerConnectionManager));
        return instance;
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        Initialize();
    }

    void Start()
    {
        AllocSamplePools();
    }

    void OnDestroy()
    {
        if (keeper != null)
            ReleaseKeeper();
        if (instance == this)
            instance = null;
    }

    void AllocSamplePools()
    {
        for (int i = 0; i < SamplePoolSize; i++)
        {
            vectorPool.Enqueue(new CBowlingVector());
            positionPool.Enqueue(new CNewBowlingVector());
        }
    }

    // A keeper that may still be connecting is disconnected and unsubscribed first: its events
    // would otherwise still change this manager's state.
    public void Initialize()
    {
        if (keeper != null)
            ReleaseKeeper();
        keeper = new ConnectionKeeper();
        proxy = new ServerProxy(keeper);
        stub = new ServerStub(keeper);
        // JoinResult = Joined (a failed join ends in Left), ServerLeft = Left, ConnectionRestored =
        // ConnectionRecovered, ServerMoveStarted = ServerChangeStarted.
        keeper.Joined += OnJoined;
        keeper.Left += OnLeft;
        keeper.ConnectionLost += OnConnectionLost;
        keeper.ConnectionRecovered += OnConnectionRestored;
        keeper.ServerChangeStarted += OnServerMoveStarted;
        keeper.ServerChangeCompleted += OnServerMoveFinished;
        keeper.ExceptionRaised += OnKeeperException;
        keeper.Log += OnKeeperLog;
        keeper.ErrorRaised += OnKeeperError;
        keeper.UnhandledRmi += OnKeeperUnhandled;
        stub.MalformedMessage += OnMalformedMessage;
        stub.BeforeRmiInvocation += NoteReplyArrived;
        BindHandlers();
    }

    void ReleaseKeeper()
    {
        keeper.Joined -= OnJoined;
        keeper.Left -= OnLeft;
        keeper.ConnectionLost -= OnConnectionLost;
        keeper.ConnectionRecovered -= OnConnectionRestored;
        keeper.ServerChangeStarted -= OnServerMoveStarted;
        keeper.ServerChangeCompleted -= OnServerMoveFinished;
        keeper.ExceptionRaised -= OnKeeperException;
        keeper.Log -= OnKeeperLog;
        keeper.ErrorRaised -= OnKeeperError;
        keeper.UnhandledRmi -= OnKeeperUnhandled;
        stub.MalformedMessage -= OnMalformedMessage;
        keeper.Disconnect();
        keeper = null;
        proxy = null;
        stub = null;
    }

    public void Connect(string address, ushort port)
    {
        if (IsConnected())
            return;
        Initialize();
        SetState(ServerConnectionState.Connecting);
        var settings = new KeeperSettings();
        settings.Proxy = proxy;
        settings.Stub = stub;
        settings.ConnectParams = new ConnectParams();
        settings.ConnectParams.ServerAddress = address;
        settings.ConnectParams.ServerPort = port;
        settings.ConnectParams.ProtocolVersion = new ProtocolVersion().Value;
        settings.AckInterval = 100;
        settings.MaxPendingMessages = 300;
        settings.ReconnectTimeLimit = GameConfig.GetInstance().reconnectSeconds;
        if (!keeper.Connect(settings))
            SetState(ServerConnectionState.Disconnected);
    }

    public void Disconnect()
    {
        if (IsConnected())
            keeper.Disconnect();
        Disconnected();
    }

    // This side's part of a disconnection, once the keeper has left or was told to.
    void Disconnected()
    {
        if (reconnectPopup != null)
            reconnectPopup.Close();
        SetState(ServerConnectionState.Disconnected);
    }

    void SetState(int value)
    {
        state = value;
        if (value == ServerConnectionState.Disconnected)
        {
            matchState = MatchSyncState.SyncNone;
            EndReplyWait();
        }
    }

    void Update()
    {
        if (keeper != null)
        {
            // FrameMove = Update: receiving, reconnecting and delivering messages to the stub.
            keeper.Update();
            ReplyTimeoutStep();
            PhaseManager phases = PhaseManager.GetInstance();
            if (!IsConnected() && !disconnectPopupShown && phases != null && phases.GetCurrentPhase() > LastTitlePhase)
            {
                disconnectPopupShown = true;
                PopupController.GetInstance().ShowConnectionLost(OnConnectionLostAnswered);
            }
        }
        MatchSyncStep();
    }

    void OnConnectionLostAnswered()
    {
        disconnectPopupShown = false;
        PlayerData.GetInstance().Logout();
    }

    // The ready request goes one frame after the opponent was found at the earliest, and only
    // once the lane has loaded.
    void MatchSyncStep()
    {
        if (matchState == MatchSyncState.SyncOpponentFound && IntroFinished)
        {
            matchState = MatchSyncState.SyncLoading;
            IntroFinished = false;
        }
        else if (matchState == MatchSyncState.SyncLoading && !StageSceneLoader.IsLoading && readyFlag)
        {
            matchState = MatchSyncState.SyncReadySent;
            Request3007();
            if (stageRequested)
                AwaitReply("stage's start (4005)", 4005, 4006, 4007, 4008);
            readyFlag = false;
            videoBonusFlag = false;
        }
    }

    void OnApplicationPause(bool paused)
    {
        if (keeper != null && IsConnected())
            Request3036(paused);
    }

    void OnApplicationQuit()
    {
        if (keeper != null)
            keeper.Disconnect();
    }

    // ---- keeper events ----

    void OnJoined(ErrorInfo reason)
    {
        matchState = MatchSyncState.SyncNone;
        SetState(ServerConnectionState.Connected);
        Request3001();
        AwaitReply("login answer (4001)", 4001);
    }

    // A failed join also ends here, as does a keeper that gave up reconnecting, or one told to
    // disconnect: the keeper has left already, so it is not asked again.
    void OnLeft(ErrorInfo reason)
    {
        Disconnected();
    }

    void OnConnectionLost(DateTime lostAt)
    {
        if (reconnectPopup != null)
            reconnectPopup.Open();
    }

    void OnConnectionRestored(DateTime lostAt, DateTime restoredAt)
    {
        if (reconnectPopup != null)
            reconnectPopup.Close();
    }

    void OnServerMoveStarted(DateTime at)
    {
        SetState(ServerConnectionState.MovingServer);
    }

    void OnServerMoveFinished(DateTime at) { }
    // The keeper closes the connection after it; the cause goes to the log, not nowhere.
    void OnKeeperException(Exception error) { Debug.LogError("game server: the network client failed: " + error); }
    // The keeper's notes (its connection steps, the library's warnings: a message no handler
    // took among them) and errors go to the engine's log.
    void OnKeeperLog(string text) { Debug.Log("game server: " + text); }
    void OnKeeperError(ErrorInfo error) { Debug.LogWarning("game server error: " + error); }
    void OnKeeperUnhandled(RmiID id) { Debug.LogWarning("game server: message " + (ushort)id + " is not the game's"); }

    // A message that does not hold its arguments means a server we cannot follow: leave it as a
    // refused login does.
    void OnMalformedMessage(RmiID id)
    {
        Disconnect();
    }

    // ---- queries ----

    public bool IsConnected()
    {
        return keeper != null && state != ServerConnectionState.Idle && state != ServerConnectionState.Connecting &&
               state != ServerConnectionState.Disconnected;
    }

    public bool IsLoggedIn() { return IsConnected() && state == ServerConnectionState.LoggedIn; }
    public int GetState() { return state; }
    public int GetMatchState() { return matchState; }
    public void SetMatchState(int value) { matchState = value; }
    public bool IsMatchActive() { return matchState != MatchSyncState.SyncNone; }
    public bool IsMovePending() { return movePending; }
    public void SetIntroFinished() { IntroFinished = true; }
    public void SetReady() { readyFlag = true; }
    public void SetVideoBonus() { videoBonusFlag = true; }
    public bool HasVideoBonus() { return videoBonusFlag; }

    public DateTime GetServerTime()
    {
        return DateTime.Now + serverTimeOffset;
    }

    // 0 is Sunday.
    public int GetServerDayOfWeek()
    {
        return (int)((GetServerTime().Ticks / TimeSpan.TicksPerDay + 1) % 7);
    }

    // ---- server move ----

    // MoveToServer = ChangeServer.
    public void CarryOutServerMove(string address, ushort port)
    {
        if (keeper != null)
            keeper.ChangeServer(address, port);
    }

    public void CarryOutPendingMove()
    {
        if (!movePending)
            return;
        CarryOutServerMove(moveAddress, movePort);
        movePending = false;
    }

    // ---- throw samples ----

    // The 20 records go round: one handed out stays as it is until 20 more have been taken.
    CBowlingVector TakeVector()
    {
        CBowlingVector sample = vectorPool.Dequeue();
        vectorPool.Enqueue(sample);
        return sample;
    }

    CNewBowlingVector TakePosition()
    {
        CNewBowlingVector sample = positionPool.Dequeue();
        positionPool.Enqueue(sample);
        return sample;
    }

    CBowlingVector MakeThrowSample(Transform body)
    {
        CBowlingVector sample = TakeVector();
        CBowlingVector.Fill(sample, body.position, body.rotation.eulerAngles);
        return sample;
    }

    CNewBowlingVector MakePositionSample(Transform body)
    {
        CNewBowlingVector sample = TakePosition();
        CNewBowlingVector.Fill(sample, body.position);
        return sample;
    }
}
