using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // The test host's graphics device and player loop.
    static class GraphicsHost
    {
        // The device of a 960 x 640 screen, made on the first call; false when Mesa has none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Start();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunFrame();

        // A pass after that much real time; RenderFrame(seconds) with the rendering step.
        public static void RunFrame(float seconds)
        {
            RunTimedFrame(seconds, false);
        }

        public static void RenderFrame(float seconds)
        {
            RunTimedFrame(seconds, true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RunTimedFrame(float seconds, bool render);

        // The touches the next pass sees, four floats each: finger id (0 .. 9), phase (0 began,
        // 1 moved, 2 stationary, 3 ended, 4 cancelled), x and y in screen pixels from the bottom
        // left. False for a malformed list.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool SetTouches(float[] touches);

        // The same with a fifth float per touch, its tap count (1 .. 100).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool SetTappedTouches(float[] touches);

        // Lifts every finger without an end phase (a finger a test left held would touch the next
        // test's widgets and hold the emulated mouse); the mouse it pressed is let go.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearTouches();

        // The key goes down or up in the input manager's key table (its axes follow in the next
        // pass); false without an input manager or for a code outside the table.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool SetKey(KeyCode key, bool down);

        // The draw calls of the frame presented last.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int DrawCalls();

        // A frame with the player loop's rendering step: the cameras render, then the scene sends
        // its end-of-frame visibility messages.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RenderFrame();

        // The pointer at (x, y) with mouse button 0 held or not, as a new frame of input; false without an input manager.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool SetMouse(float x, float y, bool held);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNPOTRenderTextures(bool supported);

        // Whether textures may have sides that are no power of two (SystemInfo.npotSupport).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNPOTTextures(bool supported);

        // RGBA bytes read by GL itself from the current target, bottom row first.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern byte[] ReadPixels(int x, int y, int width, int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenOrientation(int orientation);

        // What an imported mesh without script access looks like.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMeshReadable(Mesh mesh, bool readable);

        // Lists the shader in the script mapper under the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void MapShader(Shader shader, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float[] PropertyBlockValues(MaterialPropertyBlock block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int[] PropertyBlockNames(MaterialPropertyBlock block);

        // The instance ID of the texture the global shader properties bind to the name (0 for
        // none), and whether its texture matrix is the identity.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GlobalTexture(string name, out bool identityMatrix);

        // The code of the font's first glyph-table entry.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetFontStartOffset(Font font, int offset);

        // The font's line spacing, which only the font importer sets.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetFontLineSpacing(Font font, float spacing);

        // glGetIntegerv of the parameter.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetInteger(int parameter);

        // Fresh render and quality settings, as a newly loaded level has.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetSettings();

        // No quality settings, as a host that loaded no data file has none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadQualitySettings();

        // Whether a resolution request was pending; the screen applies it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool TakeResolutionRequest();

        // The fog the shaders get: global mode, start, end and density.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float[] DeviceFog();

        // The device's vertex lights: the light-model ambient, then the colours of lights 0 to 3,
        // four floats each.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float[] DeviceLightColors();

        // The device's projection matrix, column by column.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float[] DeviceProjection();

        // The device's viewport: x, y, width, height.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int[] DeviceViewport();

        // Drops the meshes queued for every camera (the host's frames do not render).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearQueuedDraws();

        // A compute shader asset without kernels.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ComputeShader MakeComputeShader();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Flare MakeFlare();

        // Light probes of inner tetrahedra: 3 floats per position, 27 coefficients per probe, per
        // cell 4 corners and 4 neighbours and its 3 x 4 matrix row by row.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern LightProbes MakeLightProbes(float[] positions, float[] coefficients, int[] cells, float[] matrices);
    }
}
