using System;
using KorvaEngine;
using KorvaNet;

// The server's answers the game waits for, each with a time-out: an answer that never comes (a
// request lost or damaged on the way, a server that stopped answering while its connection stays
// up) ends in the connection's error path with a log line naming it, never in a screen that waits
// for good. One wait at a time: each waiting step follows the one before.
public partial class ServerConnectionManager
{
    // Seconds the server has to answer: as long as the keeper may spend reconnecting (which does
    // not count), and no less than a web request has.
    public const int MinReplySeconds = 10;

    static float ReplySeconds()
    {
        return Math.Max(MinReplySeconds, GameConfig.GetInstance().reconnectSeconds);
    }

    string awaitedReply;
    int[] awaitedMessages;
    float replyDeadline;

    public string AwaitedReply { get { return awaitedReply; } }

    // what names the answer in the log; any of the messages ends the wait.
    public void AwaitReply(string what, params int[] messages)
    {
        awaitedReply = what;
        awaitedMessages = messages;
        replyDeadline = Time.realtimeSinceStartup + ReplySeconds();
    }

    void EndReplyWait()
    {
        awaitedReply = null;
        awaitedMessages = null;
    }

    void NoteReplyArrived(BeforeRmiSummary call)
    {
        if (awaitedMessages != null && Array.IndexOf(awaitedMessages, call.RmiID) >= 0)
            EndReplyWait();
    }

    void ReplyTimeoutStep()
    {
        if (awaitedReply == null)
            return;
        if (keeper != null && keeper.IsReconnecting())
        {
            replyDeadline = Time.realtimeSinceStartup + ReplySeconds();
            return;
        }
        if (Time.realtimeSinceStartup < replyDeadline)
            return;
        Debug.LogError("game server: no " + awaitedReply + " within " + ReplySeconds() + " s: the connection is closed");
        EndReplyWait();
        Disconnect();
    }

    // A value out of its range is refused: logged with the message and the value's name.
    static bool InRange(int message, string name, long value, long low, long high)
    {
        if (value >= low && value <= high)
            return true;
        Debug.LogError("game server: message " + message + ": its " + name + " " + value + " is outside " + low + " to " + high +
                       " and is refused");
        return false;
    }
}
