using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // A tree renderer's drawing distances and limits, handed to the engine in this layout.
    [StructLayout(LayoutKind.Sequential)]
    public struct RenderArguments
    {
        public float treeBillboardDistance;
        public float treeDistance;
        public float treeCrossFadeLength;
        public int treeMaximumFullLODCount;
        public int layer;
    }
}
