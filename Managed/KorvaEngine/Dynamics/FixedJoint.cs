namespace KorvaEngine
{
    // Holds the own body's pose relative to the connected body or the world.
    public class FixedJoint : Joint
    {
        public FixedJoint()
        {
        }
    }
}
