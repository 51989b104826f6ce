using System;
using System.Runtime.Serialization;

namespace KorvaEngine
{
    // A reference of the script is not assigned; nothing in the engine raises it.
    [Serializable]
    public class ReferenceUnassignedException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public ReferenceUnassignedException() : base("A reference of the script is not assigned.")
        {
            HResult = kResult;
        }

        public ReferenceUnassignedException(string message) : base(message)
        {
            HResult = kResult;
        }

        public ReferenceUnassignedException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kResult;
        }

        protected ReferenceUnassignedException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
