using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A compute program asset. Parameters and bindings are kept; no device here runs it, so
    // Dispatch reports that.
    public sealed class ComputeShader : Object
    {
        public ComputeShader()
        {
        }

        // -1 when there is no kernel of the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int FindKernel(string name);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetFloat(string name, float val);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetInt(string name, int val);

        public void SetVector(string name, Vector4 val)
        {
            INTERNAL_CALL_SetVector(this, name, ref val);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetVector(ComputeShader self, string name, ref Vector4 val);

        public void SetFloats(string name, params float[] values)
        {
            Internal_SetFloats(name, values);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetFloats(string name, float[] values);

        public void SetInts(string name, params int[] values)
        {
            Internal_SetInts(name, values);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetInts(string name, int[] values);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetTexture(int kernelIndex, string name, Texture texture);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetBuffer(int kernelIndex, string name, ComputeBuffer buffer);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispatch(int kernelIndex, int threadsX, int threadsY, int threadsZ);
    }
}
