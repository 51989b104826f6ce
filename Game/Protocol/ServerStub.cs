using KorvaNet;
using VMNetworkFrameworkCS;

// The game's message receiver on the connection keeper: every received call is counted by the
// keeper (its CountReceived is NoteReceivedRmi), which acknowledges every N of them.
public class ServerStub : GameRmiStub
{
    readonly ConnectionKeeper m_Keeper;

    public ServerStub(ConnectionKeeper keeper)
    {
        m_Keeper = keeper;
        ReportCallSummaries = true;
        BeforeRmiInvocation += m_Keeper.NoteReceivedRmi;
    }
}
