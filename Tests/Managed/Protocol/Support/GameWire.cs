using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Linq.Expressions;
using System.Reflection;
using System.Text;
using KorvaEngine.Tests;
using KorvaNet;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game server peer's own encoder (tools/GameServer/game_protocol.py) as the oracle of the
    // game's calls, and values written as Python literals for it.
    static class GameWire
    {
        static string ToolFolder()
        {
            string tools = Environment.GetEnvironmentVariable("KORVA_TOOLS");
            Assert.IsNotNull(tools, "KORVA_TOOLS names the tools folder");
            return Path.Combine(tools, "GameServer");
        }

        // Runs a script with game_protocol imported as g; returns what it printed.
        public static string Python(string body)
        {
            return PythonOracle.Run("import sys; sys.path.insert(0, '" + ToolFolder() + "')\nimport game_protocol as g\n" + body, new byte[0]);
        }

        // Hex of the peer's encoding of call number with the given Python literal values.
        public static string Encode(int number, string values)
        {
            return Python("print(g.encode_call(" + number + ", " + values + ").hex())");
        }

        public static string Hex(Message message)
        {
            var text = new StringBuilder();
            byte[] storage = message.Buffer.Storage;
            for (int i = 0; i < message.Length; i++)
                text.Append(storage[i].ToString("x2"));
            return text.ToString();
        }

        public static Message FromHex(string hex)
        {
            var bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; i++)
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            var message = new Message();
            message.AppendBytes(bytes);
            return message;
        }

        // A value as a Python literal: records as the list of their fields in declaration order,
        // dictionaries as lists of pairs, strings by their UTF-16 code units.
        public static string Literal(object value)
        {
            if (value == null)
                return "None";
            if (value is bool)
                return (bool)value ? "True" : "False";
            if (value is string)
            {
                var text = new StringBuilder("'");
                foreach (char c in (string)value)
                    text.Append("\\u").Append(((int)c).ToString("x4"));
                return text.Append("'").ToString();
            }
            if (value is DateTime)
                return VMNetworkFrameworkCS.ProtocolMarshaler.PackDate((DateTime)value).ToString(CultureInfo.InvariantCulture);
            if (value is TimeSpan)
                return ((TimeSpan)value).Ticks.ToString(CultureInfo.InvariantCulture);
            if (value.GetType().IsEnum)
                return Convert.ToInt64(value).ToString(CultureInfo.InvariantCulture);
            if (value is IConvertible)
                return Convert.ToString(value, CultureInfo.InvariantCulture);
            if (value is IDictionary)
            {
                var parts = new List<string>();
                foreach (DictionaryEntry pair in (IDictionary)value)
                    parts.Add("[" + Literal(pair.Key) + ", " + Literal(pair.Value) + "]");
                return "[" + string.Join(", ", parts) + "]";
            }
            if (value is IEnumerable)
            {
                var parts = new List<string>();
                foreach (object item in (IEnumerable)value)
                    parts.Add(Literal(item));
                return "[" + string.Join(", ", parts) + "]";
            }
            var fields = new List<string>();
            foreach (FieldInfo field in value.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
                fields.Add(Literal(field.GetValue(value)));
            return "[" + string.Join(", ", fields) + "]";
        }

        // A delegate of a handler type of the stub that hands its arguments (after the host and
        // the context) to note and returns true.
        public static Delegate Handler(Type handlerType, Action<object[]> note)
        {
            ParameterExpression[] parameters = handlerType.GetMethod("Invoke").GetParameters()
                .Select(p => Expression.Parameter(p.ParameterType, p.Name)).ToArray();
            var boxed = parameters.Skip(2).Select(p => (Expression)Expression.Convert(p, typeof(object)));
            var call = Expression.Invoke(Expression.Constant(note), Expression.NewArrayInit(typeof(object), boxed));
            return Expression.Lambda(handlerType, Expression.Block(call, Expression.Constant(true)), parameters).Compile();
        }

        // A value of the type made from the seed: every field of a record and every item of a
        // list differs, strings carry non-ASCII units and a surrogate pair.
        public static object Sample(Type type, Random random)
        {
            if (type == typeof(bool)) return random.Next(2) == 1;
            if (type == typeof(byte)) return (byte)random.Next(256);
            if (type == typeof(short)) return (short)random.Next(short.MinValue, short.MaxValue + 1);
            if (type == typeof(int)) return random.Next(int.MinValue, int.MaxValue);
            if (type == typeof(long)) return ((long)random.Next() << 33) ^ random.Next() ^ (random.Next(2) == 1 ? long.MinValue : 0);
            if (type == typeof(ulong)) return unchecked((ulong)(((long)random.Next() << 33) ^ random.Next())) | 0x8000000000000000UL;
            if (type == typeof(string)) return random.Next(4) == 0 ? "" : "Zo\u00eb\ud83c\udfb3" + random.Next(1000);
            if (type == typeof(DateTime)) return new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc).AddSeconds(random.Next(1000000));
            if (type == typeof(TimeSpan)) return TimeSpan.FromSeconds(random.Next(1000000));
            if (type.IsEnum) return Enum.ToObject(type, random.Next(-1, 9));
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
            {
                var list = (IList)Activator.CreateInstance(type);
                int count = random.Next(4);
                for (int i = 0; i < count; i++)
                    list.Add(Sample(type.GetGenericArguments()[0], random));
                return list;
            }
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Dictionary<,>))
            {
                var dictionary = (IDictionary)Activator.CreateInstance(type);
                int count = random.Next(4);
                for (int i = 0; i < count; i++)
                {
                    object key = Sample(type.GetGenericArguments()[0], random);
                    if (!dictionary.Contains(key))
                        dictionary.Add(key, Sample(type.GetGenericArguments()[1], random));
                }
                return dictionary;
            }
            object record = Activator.CreateInstance(type);
            foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.Instance))
                field.SetValue(record, Sample(field.FieldType, random));
            return record;
        }
    }

    // The library's core as far as the game's proxy and stub use it: it keeps what was sent and
    // what was reported.
    sealed class RecordingCore : NetCore
    {
        public readonly List<string> Warnings = new List<string>();
        public readonly List<HostID[]> SentTo = new List<HostID[]>();

        public override HostID[] ExpandHostIds(HostID[] remotes) { return remotes; }
        public override bool Send(SendFragments fragments, SendOptions options, HostID[] remotes) { SentTo.Add(remotes); return true; }
        public override void ReportWarning(ErrorInfo info) { Warnings.Add(info.Comment); }
        public override object GetLock() { return this; }
    }
}
