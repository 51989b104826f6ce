namespace KorvaNet
{
    // Work for the application, delivered by PumpEvents.
    public class UserWorkItem
    {
        public const int EventKind = 0;
        public const int RmiKind = 1;
        public const int UserMessageKind = 2;

        public int Kind;
        public ReceivedMessage Received;
        public LocalEvent Event;
    }
}
