namespace KorvaEngine
{
    // The base class of script objects that live without a game object.
    public class ScriptableObject : Object
    {
    }
}
