using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine.Tests;

namespace KorvaGame.Tests
{
    // Python's answers for the plugin toolkit (plugin_json_oracle.py, found through
    // KORVA_PLUGIN_ORACLE), and the trees of both JSON codecs described in the oracle's form.
    static class PluginOracle
    {
        public static string[] Ask(string mode, IEnumerable<string> values)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_PLUGIN_ORACLE");
            if (string.IsNullOrEmpty(folder))
                throw new InvalidOperationException("KORVA_PLUGIN_ORACLE names no folder");
            var arguments = new StringBuilder(mode);
            int count = 0;
            foreach (string value in values)
            {
                arguments.Append(" \"").Append(value).Append('"');
                count++;
            }
            string answer = PythonOracle.RunFile(Path.Combine(folder, "plugin_json_oracle.py"), arguments.ToString());
            string[] lines = answer.TrimEnd('\n').Split('\n');
            if (count == 0)
                return new string[0];
            if (lines.Length != count)
                throw new InvalidOperationException("the oracle answered " + lines.Length + " lines for " + count + " values: " + answer);
            return lines;
        }

        // json.loads of each text, described.
        public static string[] Loads(IList<string> texts)
        {
            var hex = new List<string>();
            foreach (string text in texts)
                hex.Add(Units(text));
            return Ask("loads", hex);
        }

        // Whether json.loads gives equal values for each pair (first, second), by Python's ==.
        public static bool[] Equal(IList<KeyValuePair<string, string>> pairs)
        {
            return Equal(pairs, "equal");
        }

        // The same with every number read as a double (mode "equalfloat"), for codecs that keep
        // no integers.
        public static bool[] Equal(IList<KeyValuePair<string, string>> pairs, string mode)
        {
            var hex = new List<string>();
            foreach (KeyValuePair<string, string> pair in pairs)
            {
                hex.Add(Units(pair.Key));
                hex.Add(Units(pair.Value));
            }
            string folder = Environment.GetEnvironmentVariable("KORVA_PLUGIN_ORACLE");
            string[] answers = PythonOracle.RunFile(Path.Combine(folder, "plugin_json_oracle.py"), mode + " " + string.Join(" ", hex)).TrimEnd('\n').Split('\n');
            if (answers.Length != pairs.Count)
                throw new InvalidOperationException("the oracle answered " + answers.Length + " lines for " + pairs.Count + " pairs");
            var equal = new bool[pairs.Count];
            for (int i = 0; i < pairs.Count; i++)
                equal[i] = answers[i] == "yes";
            return equal;
        }

        public static string Units(string text)
        {
            var hex = new StringBuilder();
            foreach (char c in text)
                hex.Append(((int)c & 0xFF).ToString("x2")).Append(((int)c >> 8).ToString("x2"));
            return hex.ToString();
        }

        public static string Describe(object value)
        {
            if (value == null)
                return "n";
            if (value is bool)
                return (bool)value ? "t" : "f";
            if (value is long)
                return "l" + ((long)value).ToString(CultureInfo.InvariantCulture);
            if (value is double)
                return "d" + BitConverter.ToString(BitConverter.GetBytes((double)value)).Replace("-", "").ToLowerInvariant();
            if (value is string)
                return "s" + Units((string)value) + ";";
            var text = new StringBuilder();
            var table = value as IDictionary<string, object>;
            if (table != null)
            {
                text.Append('{');
                foreach (KeyValuePair<string, object> member in table)
                    text.Append(Describe(member.Key)).Append(':').Append(Describe(member.Value)).Append(',');
                return text.Append('}').ToString();
            }
            var list = value as IList;
            if (list != null)
            {
                text.Append('[');
                foreach (object element in list)
                    text.Append(Describe(element)).Append(',');
                return text.Append(']').ToString();
            }
            return "?" + value.GetType().FullName;
        }

        // The corpus of plugin JSON texts (Tests/Fuzz/corpus/plugin_json), by file name.
        public static SortedDictionary<string, string> Corpus()
        {
            return Corpus("KORVA_PLUGIN_JSON_CORPUS");
        }

        // The corpus in the folder an environment variable names.
        public static SortedDictionary<string, string> Corpus(string variable)
        {
            string folder = Environment.GetEnvironmentVariable(variable);
            if (string.IsNullOrEmpty(folder))
                throw new InvalidOperationException(variable + " names no folder");
            var files = new SortedDictionary<string, string>(StringComparer.Ordinal);
            foreach (string path in Directory.GetFiles(folder))
                files[Path.GetFileName(path)] = File.ReadAllText(path, Encoding.UTF8);
            if (files.Count == 0)
                throw new InvalidOperationException("the corpus " + folder + " is empty");
            return files;
        }
    }
}
