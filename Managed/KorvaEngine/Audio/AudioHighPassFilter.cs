using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Removes frequencies below its cutoff.
    public sealed class AudioHighPassFilter : Behaviour
    {
        public AudioHighPassFilter()
        {
        }

        public extern float cutoffFrequency { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float highpassResonaceQ { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
