namespace KorvaEngine.Tests
{
    // Declares its own Ping beside its base's private one.
    public class HidingReceiver : MessageReceiver
    {
        void Ping() { CallLog.Add("HidingPing:" + name); }
        void AMessageNameLongerThanFifteenCharacters() { CallLog.Add("Long:" + name); }
    }
}
