namespace KorvaNet
{
    // What proxies and stubs need of the client they are attached to.
    public interface IRmiCore
    {
        bool Send(SendFragments fragments, SendOptions options, HostID[] remotes);
        HostID LocalHostId { get; }
        // Reports a received call whose arguments did not use up the message.
        void CheckReadToEnd(Message message, string callName);
        // Reports a received call whose handler did not handle it.
        void NotifyRmiNotImplemented(string callName);
    }
}
