namespace KorvaEngine
{
    // An avatar asset: the skeleton an Animator binds to.
    public class Avatar : Object
    {
        public Avatar()
        {
        }
    }
}
