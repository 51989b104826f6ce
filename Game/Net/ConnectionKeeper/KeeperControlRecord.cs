namespace KorvaNet
{
    // One control message of the keeper: the whole payload of a user message, laid out as
    // Kind (int32), Host (int32), Text1, Text2 (scalar count and UTF-16LE), Count (int32).
    public class KeeperControlRecord
    {
        public const string InitialText = "";

        public string Text1 = InitialText;
        public string Text2 = InitialText;
        public HostID Host = HostID.None;
        public KeeperMessageKind Kind = KeeperMessageKind.None;
        public int Count;

        public byte[] Serialize()
        {
            var message = new Message();
            message.WriteInt32((int)Kind);
            message.WriteHostID(Host);
            message.WriteString(Text1);
            message.WriteString(Text2);
            message.WriteInt32(Count);
            return message.Buffer.ToArray();
        }

        public static byte[] Make(KeeperMessageKind kind)
        {
            return new KeeperControlRecord { Kind = kind }.Serialize();
        }

        // Fields that cannot be read keep their initial values; an unknown kind reads as None.
        public static KeeperControlRecord Parse(byte[] payload)
        {
            var record = new KeeperControlRecord();
            var message = new Message(ByteArray.FromArray(payload ?? new byte[0]));
            int kind;
            if (!message.ReadInt32(out kind))
                return record;
            if (kind >= 0 && kind <= (int)KeeperMessageKind.Goodbye)
                record.Kind = (KeeperMessageKind)kind;
            HostID host;
            string text1, text2;
            int count;
            if (!message.ReadHostID(out host))
                return record;
            record.Host = host;
            if (!message.ReadString(out text1))
                return record;
            record.Text1 = text1;
            if (!message.ReadString(out text2))
                return record;
            record.Text2 = text2;
            if (message.ReadInt32(out count))
                record.Count = count;
            return record;
        }
    }
}
