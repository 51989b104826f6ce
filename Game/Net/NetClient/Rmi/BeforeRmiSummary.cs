namespace KorvaNet
{
    // A received call about to be handled.
    public class BeforeRmiSummary
    {
        public string CallName = "";
        public object UserObject;
        public int RmiID;
        public HostID Remote;
    }
}
