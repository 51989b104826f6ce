namespace KorvaEngine
{
    // Bones per vertex; Auto takes four.
    public enum SkinQuality
    {
        Auto = 0,
        Bone1 = 1,
        Bones2 = 2,
        Bones4 = 4
    }
}
