using KorvaEngine;

namespace VMNetworkFrameworkCS
{
    // The throw samples' fixed-point coding: hundredths of a unit and whole degrees, truncated
    // toward zero in double precision; only the low 16 bits travel, so values beyond the range wrap.
    public static class BowlingSampleCoding
    {
        public static short Hundredths(float value)
        {
            return unchecked((short)(long)((double)value * 100.0));
        }

        public static short WholeDegrees(float value)
        {
            return unchecked((short)(long)(double)value);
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
