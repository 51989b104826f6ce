using System;

namespace KorvaEngine
{
    // The one text formatting path of the math value types.
    internal static class FormatHelper
    {
        public static string Format(string format, params object[] arguments)
        {
            return String.Format((IFormatProvider)null, format, arguments);
        }
    }
}
