using System;

namespace KorvaEngine
{
    // Thrown by GUIUtility.ExitGUI: ends the running OnGUI quietly.
    public sealed class GUIExitException : Exception
    {
    }
}
