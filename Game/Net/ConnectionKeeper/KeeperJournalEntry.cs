namespace KorvaNet
{
    // One remote call the keeper let through, kept until the server confirms it.
    public class KeeperJournalEntry
    {
        public RmiContext SendOptions;
        public Message Payload;
        public string RmiName;
        public int Serial;      // from 1, in the order the calls were made
        public HostID Remote;
        public RmiID RmiId;
    }
}
