namespace KorvaEngine
{
    // The base class of script components; the engine calls their message methods.
    public class MonoBehaviour : Behaviour
    {
    }
}
