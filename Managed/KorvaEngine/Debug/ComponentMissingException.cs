using System;
using System.Runtime.Serialization;

namespace KorvaEngine
{
    // A component the script needs is missing; nothing in the engine raises it.
    [Serializable]
    public class ComponentMissingException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public ComponentMissingException() : base("A component the script needs is missing.")
        {
            HResult = kResult;
        }

        public ComponentMissingException(string message) : base(message)
        {
            HResult = kResult;
        }

        public ComponentMissingException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kResult;
        }

        protected ComponentMissingException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
