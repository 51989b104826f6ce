using KorvaEngine;
using KorvaNet;
using VMNetworkFrameworkCS;

// The game's request sender on the connection keeper: the keeper's gate decides whether a
// request goes (it journals it for a reconnect); every request uses one shared context.
public class ServerProxy : GameRmiProxy
{
    readonly ConnectionKeeper m_Keeper;

    // The stream cipher (mode 2) with compression, as the server expects every request. A copy of
    // the library's strong-cipher preset: the library's own presets stay as they are.
    public static readonly RmiContext RequestContext = MakeRequestContext();

    static RmiContext MakeRequestContext()
    {
        RmiContext context = RmiContext.ReliableStrongCipher.Clone();
        context.EncryptionMode = 2;
        context.CompressionMode = 1;
        return context;
    }

    public ServerProxy(ConnectionKeeper keeper)
    {
        m_Keeper = keeper;
        ReportSendSummaries = false;
    }

    // AllowSend of the keeper is its RecordOutgoingRmi. A call it refuses while reconnecting is
    // journalled and sent again; one refused with no connection at all is lost, and says so.
    public override bool SendCall(HostID[] remotes, RmiContext context, Message message, string callName, RmiID id)
    {
        if (!m_Keeper.RecordOutgoingRmi(remotes, callName, id, context, message))
        {
            if (m_Keeper.State == KeeperState.Idle || m_Keeper.State == KeeperState.Closed)
                Debug.Log("Game-server request " + (int)id + " not sent: no game-server connection");
            return false;
        }
        return base.SendCall(remotes, context, message, callName, id);
    }
}
