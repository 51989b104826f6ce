namespace KorvaNet
{
    // What a proxy sent, for its summary hook.
    public class SendSummary
    {
        public string CallName = "";
        public int TotalBytes;
        public int RmiID;
        public int EncryptionMode;
        public int CompressionMode;
    }
}
