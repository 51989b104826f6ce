namespace KorvaEngine.Tests
{
    // Matches queries for MessageReceiver as well as for itself.
    public class DerivedReceiver : MessageReceiver
    {
    }
}
