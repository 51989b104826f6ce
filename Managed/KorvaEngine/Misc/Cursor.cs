using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The cursor image and its hotspot, as recorded; a touch screen draws no cursor.
    public sealed class Cursor
    {
        public Cursor()
        {
        }

        // A null texture goes back to the default cursor.
        public static void SetCursor(Texture2D texture, Vector2 hotspot, CursorMode cursorMode)
        {
            INTERNAL_CALL_SetCursor(texture, ref hotspot, cursorMode);
        }

        public static void SetCursor(Texture2D texture, CursorMode cursorMode)
        {
            Vector2 hotspot = Vector2.zero;
            INTERNAL_CALL_SetCursor(texture, ref hotspot, cursorMode);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetCursor(Texture2D texture, ref Vector2 hotspot, CursorMode cursorMode);
    }
}
