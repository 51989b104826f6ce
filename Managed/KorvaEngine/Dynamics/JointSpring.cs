namespace KorvaEngine
{
    // A spring towards a rest angle in degrees (for hinges), with its damping.
    public struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }
}
