using System.Collections.Generic;

namespace KorvaNet
{
    // The calls the server has not confirmed, oldest first, and the counters of the logical
    // connection. The server confirms by count: it has received the calls of serials 1 to
    // count, because every call travels in serial order and each is journaled once.
    public class KeeperJournal
    {
        readonly Queue<KeeperJournalEntry> m_Entries = new Queue<KeeperJournalEntry>();

        public int NextSerial { get; private set; }
        public int AcknowledgedCount { get; private set; }
        public int ReceivedCount { get; private set; }

        public KeeperJournal()
        {
            NextSerial = 1;
        }

        public int Count() { return m_Entries.Count; }

        public KeeperJournalEntry Add(HostID remote, string rmiName, RmiID id, RmiContext context, Message payload)
        {
            var entry = new KeeperJournalEntry
            {
                SendOptions = context, Payload = payload, RmiName = rmiName, Serial = NextSerial, Remote = remote, RmiId = id,
            };
            NextSerial++;
            m_Entries.Enqueue(entry);
            return entry;
        }

        public int CountReceived()
        {
            ReceivedCount++;
            return ReceivedCount;
        }

        // Drops the calls of serials up to count. A count beyond the last serial handed out is
        // refused: nothing changes.
        public bool Acknowledge(int count)
        {
            if (count >= NextSerial)
                return false;
            AcknowledgedCount = count;
            while (m_Entries.Count > 0 && m_Entries.Peek().Serial <= count)
                m_Entries.Dequeue();
            return true;
        }

        // Acknowledges count and returns the calls still held, oldest first (they stay held),
        // or null when none is.
        public List<KeeperJournalEntry> TakeUnacknowledged(int count)
        {
            Acknowledge(count);
            return m_Entries.Count == 0 ? null : new List<KeeperJournalEntry>(m_Entries);
        }
    }
}
