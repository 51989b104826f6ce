using System;

namespace KorvaEngine
{
    // Raised by the engine's internal calls when a script misuses the API.
    public class KorvaException : Exception
    {
        public KorvaException() : base("A Korva Engine exception occurred")
        {
        }

        public KorvaException(string message) : base(message)
        {
        }

        public KorvaException(string message, Exception innerException) : base(message, innerException)
        {
        }
    }
}
