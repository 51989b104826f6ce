using System;
using System.Collections.Generic;
using System.Globalization;

namespace Plaza
{
    // A parameter dictionary as the native entry points take it: keys and values as two text lists.
    public sealed class AppEventParameters
    {
        public readonly string[] keys;
        public readonly string[] values;
        public readonly int count;

        public AppEventParameters(Dictionary<string, object> parameters)
        {
            if (parameters == null || parameters.Count == 0)
                return;
            keys = new string[parameters.Count];
            values = new string[parameters.Count];
            foreach (KeyValuePair<string, object> pair in parameters)
            {
                keys[count] = pair.Key;
                values[count] = pair.Value == null ? "" : Convert.ToString(pair.Value, CultureInfo.InvariantCulture);
                count++;
            }
        }

        public AppEventParameters(Dictionary<string, string> parameters)
        {
            if (parameters == null || parameters.Count == 0)
                return;
            keys = new string[parameters.Count];
            values = new string[parameters.Count];
            foreach (KeyValuePair<string, string> pair in parameters)
            {
                keys[count] = pair.Key;
                values[count] = pair.Value;
                count++;
            }
        }
    }
}
