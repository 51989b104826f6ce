namespace KorvaNet
{
    // A received call that has been handled, with the time its handler took.
    public class AfterRmiSummary
    {
        public string CallName = "";
        public object UserObject;
        public int RmiID;
        public HostID Remote;
        public long ElapsedMs;
    }
}
