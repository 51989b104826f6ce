using System;
using System.IO;

namespace JsonTree
{
    public class JsonNumber : JsonNode
    {
        // Round-trip form: a written number reads back as the same double.
        const string NumberFormat = "R";

        public JsonNumber(double value)
        {
            Number = value;
        }

        public JsonNumber(int value) : this((double)value)
        {
        }

        public JsonNumber(long value) : this((double)value)
        {
        }

        public JsonNumber(float value) : this((double)value)
        {
        }

        public JsonNumber(string name, double value)
        {
            Name = name;
            Number = value;
        }

        public JsonNumber(string name, int value) : this(name, (double)value)
        {
        }

        public JsonNumber(string name, long value) : this(name, (double)value)
        {
        }

        public JsonNumber(string name, float value) : this(name, (double)value)
        {
        }

        public double Number { get; set; }

        public override object Value
        {
            get { return Number; }
        }

        public override bool Equals(object other)
        {
            var number = other as JsonNumber;
            return number != null && number.Number.Equals(Number);
        }

        public override int GetHashCode()
        {
            long bits = BitConverter.DoubleToInt64Bits(Number);
            return (int)(bits ^ (long)((ulong)bits >> 32));
        }

        // NaN and the infinities have no JSON form: they are written as null.
        public override void Write(TextWriter writer)
        {
            WriteNamePrefix(writer);
            if (double.IsNaN(Number) || double.IsInfinity(Number))
                writer.Write("null");
            else
                writer.Write(Number.ToString(NumberFormat, JsonFormat.NumberCulture));
        }
    }
}
