namespace KorvaNet
{
    // What the caller gives the keeper before connecting; kept for the keeper's life.
    public class KeeperSettings
    {
        public RmiProxy Proxy { get; set; }
        public RmiStub Stub { get; set; }
        public ConnectParams ConnectParams { get; set; }
        public int AckInterval { get; set; }            // an Ack to the server every this many received calls
        public int MaxPendingMessages { get; set; }     // journal size above which the keeper closes
        public int ReconnectTimeLimit { get; set; }     // seconds of failed reconnecting before giving up

        public KeeperSettings()
        {
            ConnectParams = new ConnectParams();
            AckInterval = 30;
            MaxPendingMessages = 150;
            ReconnectTimeLimit = 30;
        }
    }
}
