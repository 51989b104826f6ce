using System;
using System.Runtime.Serialization;

namespace KorvaEngine
{
    // An engine object that no longer exists was accessed; nothing in the engine raises it.
    [Serializable]
    public class ObjectMissingException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public ObjectMissingException() : base("An engine object that no longer exists was accessed.")
        {
            HResult = kResult;
        }

        public ObjectMissingException(string message) : base(message)
        {
            HResult = kResult;
        }

        public ObjectMissingException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kResult;
        }

        protected ObjectMissingException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
