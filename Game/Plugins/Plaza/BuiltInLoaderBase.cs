using KorvaEngine;

namespace Plaza
{
    // A loader whose implementation is built into the program: it hands it to PZ and goes.
    public abstract class BuiltInLoaderBase : MonoBehaviour
    {
        protected abstract IPlaza Implementation { get; }

        void Start()
        {
            PZ.SetImplementation(Implementation);
            PZ.OnDllLoaded();
            Destroy(this);
        }
    }
}
