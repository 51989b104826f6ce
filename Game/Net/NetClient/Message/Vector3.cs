using System;

namespace KorvaNet
{
    // Three doubles, as the library's motion helpers use them.
    public struct Vector3
    {
        public double X;
        public double Y;
        public double Z;

        public Vector3(double x, double y, double z)
        {
            X = x;
            Y = y;
            Z = z;
        }

        public static Vector3 Create(double x, double y, double z)
        {
            return new Vector3(x, y, z);
        }

        public static Vector3 operator +(Vector3 a, Vector3 b) { return new Vector3(a.X + b.X, a.Y + b.Y, a.Z + b.Z); }
        public static Vector3 operator -(Vector3 a, Vector3 b) { return new Vector3(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
        public static Vector3 operator *(Vector3 v, double d) { return new Vector3(v.X * d, v.Y * d, v.Z * d); }
        public static Vector3 operator /(Vector3 v, double d) { return new Vector3(v.X / d, v.Y / d, v.Z / d); }
        public static Vector3 operator -(Vector3 v) { return new Vector3(-v.X, -v.Y, -v.Z); }

        // Component comparison: a vector holding a NaN is never equal, not even to itself.
        public static bool operator ==(Vector3 a, Vector3 b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
        public static bool operator !=(Vector3 a, Vector3 b) { return !(a == b); }

        public double LengthSquared { get { return X * X + Y * Y + Z * Z; } }
        public double Length { get { return Math.Sqrt(LengthSquared); } }

        public static Vector3 Normalize(Vector3 v)
        {
            double length = v.Length;
            return length == 0 ? new Vector3(0, 0, 0) : v / length;
        }

        public void SetLength(double length)
        {
            this = Normalize(this) * length;
        }

        public static Vector3 Lerp(Vector3 a, Vector3 b, double t)
        {
            return a + (b - a) * t;
        }

        public static double Dot(Vector3 a, Vector3 b)
        {
            return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
        }

        // As an object a vector compares by its 24 bytes.
        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            var v = (Vector3)other;
            return Bits(X) == Bits(v.X) && Bits(Y) == Bits(v.Y) && Bits(Z) == Bits(v.Z);
        }

        public override int GetHashCode()
        {
            return Bits(X).GetHashCode() ^ (Bits(Y).GetHashCode() * 397) ^ (Bits(Z).GetHashCode() * 7919);
        }

        public override string ToString()
        {
            return "(" + X + ", " + Y + ", " + Z + ")";
        }

        static long Bits(double value)
        {
            return BitConverter.DoubleToInt64Bits(value);
        }
    }
}
