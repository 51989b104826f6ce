using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // One of the device's displays. The list starts with the default display and is rebuilt by
    // the engine from the displays the platform has; the first is the main display.
    public sealed class Display
    {
        internal IntPtr nativeDisplay;

        public static Display[] displays = new Display[] { new Display() };

        static Display s_MainDisplay = new Display();

        internal Display()
        {
            nativeDisplay = IntPtr.Zero;
        }

        internal Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        public int renderingWidth
        {
            get { int width = 0, height = 0; GetRenderingExtImpl(nativeDisplay, out width, out height); return width; }
        }

        public int renderingHeight
        {
            get { int width = 0, height = 0; GetRenderingExtImpl(nativeDisplay, out width, out height); return height; }
        }

        public int systemWidth
        {
            get { int width = 0, height = 0; GetSystemExtImpl(nativeDisplay, out width, out height); return width; }
        }

        public int systemHeight
        {
            get { int width = 0, height = 0; GetSystemExtImpl(nativeDisplay, out width, out height); return height; }
        }

        public RenderBuffer colorBuffer
        {
            get { RenderBuffer color, depth; GetRenderingBuffersImpl(nativeDisplay, out color, out depth); return color; }
        }

        public RenderBuffer depthBuffer
        {
            get { RenderBuffer color, depth; GetRenderingBuffersImpl(nativeDisplay, out color, out depth); return depth; }
        }

        public void SetRenderingResolution(int width, int height)
        {
            SetRenderingResolutionImpl(nativeDisplay, width, height);
        }

        public static Display main
        {
            get { return s_MainDisplay; }
        }

        // Called by the engine with the platform's displays, main display first.
        static void RecreateDisplays(IntPtr[] nativeDisplays)
        {
            Display[] list = new Display[nativeDisplays.Length];
            for (int i = 0; i < nativeDisplays.Length; ++i)
                list[i] = new Display(nativeDisplays[i]);
            displays = list;
            s_MainDisplay = list[0];
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int width, out int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int width, out int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int width, int height);
    }
}
