namespace KorvaEngine
{
    // A game object of the scene; the engine side owns its components and state.
    public sealed class GameObject : Object
    {
    }
}
