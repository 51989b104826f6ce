namespace KorvaEngine
{
    // A controller asset, only the value of an Animator's runtimeAnimatorController.
    public class RuntimeAnimatorController : Object
    {
        public RuntimeAnimatorController()
        {
        }
    }
}
