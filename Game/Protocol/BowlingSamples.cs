using KorvaEngine;

namespace VMNetworkFrameworkCS
{
    // The throw samples' fixed-point coding: hundredths of a unit and whole degrees, truncated
    // toward zero in double precision into a signed 16-bit field. A value beyond the field is
    // clamped to its end (wrapped, it would put the peer's ball on the far side, its time
    // negative) and a NaN travels as 0, each with a warning.
    public static class BowlingSampleCoding
    {
        public static short Hundredths(float value)
        {
            return ToField((double)value * 100.0, value, "hundredths");
        }

        public static short WholeDegrees(float value)
        {
            return ToField((double)value, value, "whole degrees");
        }

        static short ToField(double scaled, float value, string unit)
        {
            if (double.IsNaN(scaled))
            {
                Debug.LogWarning("throw sample: NaN sent as 0 " + unit);
                return 0;
            }
            double whole = System.Math.Truncate(scaled);
            if (whole > short.MaxValue || whole < short.MinValue)
            {
                short end = whole > 0 ? short.MaxValue : short.MinValue;
                Debug.LogWarning("throw sample: " + value.ToString("R", System.Globalization.CultureInfo.InvariantCulture) +
                                 " is beyond the 16-bit field, sent as " + end + " " + unit);
                return end;
            }
            return (short)whole;
        }
    }

    public partial class CBowlingVector
    {
        public static CBowlingVector FromPose(Vector3 position, Vector3 eulerAngles)
        {
            var sample = new CBowlingVector();
            Fill(sample, position, eulerAngles);
            return sample;
        }

        public static void Fill(CBowlingVector sample, Vector3 position, Vector3 eulerAngles)
        {
            sample.posX = BowlingSampleCoding.Hundredths(position.x);
            sample.posY = BowlingSampleCoding.Hundredths(position.y);
            sample.posZ = BowlingSampleCoding.Hundredths(position.z);
            sample.rotX = BowlingSampleCoding.WholeDegrees(eulerAngles.x);
            sample.rotY = BowlingSampleCoding.WholeDegrees(eulerAngles.y);
            sample.rotZ = BowlingSampleCoding.WholeDegrees(eulerAngles.z);
        }

        public Vector3 Position { get { return new Vector3(posX / 100f, posY / 100f, posZ / 100f); } }
        public Quaternion Rotation { get { return Quaternion.Euler(rotX, rotY, rotZ); } }
    }

    public partial class CNewBowlingVector
    {
        public static CNewBowlingVector FromPosition(Vector3 position)
        {
            var sample = new CNewBowlingVector();
            Fill(sample, position);
            return sample;
        }

        public static void Fill(CNewBowlingVector sample, Vector3 position)
        {
            sample.posX = BowlingSampleCoding.Hundredths(position.x);
            sample.posY = BowlingSampleCoding.Hundredths(position.y);
            sample.posZ = BowlingSampleCoding.Hundredths(position.z);
        }

        public Vector3 Position { get { return new Vector3(posX / 100f, posY / 100f, posZ / 100f); } }
    }
}
