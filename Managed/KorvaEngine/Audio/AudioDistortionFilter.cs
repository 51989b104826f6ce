using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Distorts the sound.
    public sealed class AudioDistortionFilter : Behaviour
    {
        public AudioDistortionFilter()
        {
        }

        public extern float distortionLevel { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
