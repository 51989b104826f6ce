namespace KorvaEngine
{
    // What an animation clip is at heart; the engine's class of that name is abstract, so its
    // objects reach scripts as their own classes and this one stands for the common base.
    public class Motion : Object
    {
        public Motion()
        {
        }
    }
}
