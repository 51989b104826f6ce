namespace KorvaNet
{
    // What one PumpEvents delivered.
    public class PumpResult
    {
        public int ProcessedMessageCount;   // calls taken by application stubs and user messages
        public int ProcessedEventCount;     // events and unhandled-call notices
    }
}
