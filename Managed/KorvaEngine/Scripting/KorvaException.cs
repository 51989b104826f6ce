using System;
using System.Runtime.Serialization;

namespace KorvaEngine
{
    // Raised by the engine's internal calls when a script misuses the API.
    [Serializable]
    public class KorvaException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public KorvaException() : base("A Korva Engine exception occurred")
        {
            HResult = kResult;
        }

        public KorvaException(string message) : base(message)
        {
            HResult = kResult;
        }

        public KorvaException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kResult;
        }

        protected KorvaException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
