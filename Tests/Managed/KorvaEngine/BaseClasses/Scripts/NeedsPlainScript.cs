namespace KorvaEngine.Tests
{
    // Declares that its game object needs a PlainScript.
    [RequiredComponent(typeof(PlainScript))]
    public class NeedsPlainScript : MonoBehaviour
    {
    }
}
