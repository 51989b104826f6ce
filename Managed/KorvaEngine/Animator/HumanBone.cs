namespace KorvaEngine
{
    // A transform of the avatar's hierarchy (boneName) playing one human bone (humanName).
    public struct HumanBone
    {
        public string boneName;
        public string humanName;
        public HumanLimit limit;
    }
}
