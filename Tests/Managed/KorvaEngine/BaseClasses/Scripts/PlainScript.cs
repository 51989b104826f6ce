namespace KorvaEngine.Tests
{
    // A script with no messages.
    public class PlainScript : MonoBehaviour
    {
    }
}
