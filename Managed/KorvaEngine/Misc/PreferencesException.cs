using System;

namespace KorvaEngine
{
    // A preference could not be stored or the preferences could not be written.
    public sealed class PreferencesException : Exception
    {
        public PreferencesException(string error) : base(error)
        {
        }
    }
}
