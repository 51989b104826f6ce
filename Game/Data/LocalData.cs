// One font setting of one language: the engine font a kit font takes and its spacings.
public struct LocalData
{
    public string fontName;
    public float horizontalSpacing;
    public float verticalSpacing;
    public float labelScale;
    public float fontValueA;
    public float fontValueB;
}
