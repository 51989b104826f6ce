namespace KorvaEngine
{
    // One clip of an animator state and its weight in the layer.
    public struct AnimationInfo
    {
        AnimationClip m_Clip;
        float m_Weight;

        public AnimationClip clip { get { return m_Clip; } }
        public float weight { get { return m_Weight; } }
    }
}
