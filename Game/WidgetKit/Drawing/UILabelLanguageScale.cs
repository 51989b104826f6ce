// A label's fixed scale for one language, taken instead of the shared language scale.
[System.Serializable]
public class UILabelLanguageScale
{
    public string language = string.Empty;
    public float scaleX = 1f;
    public float scaleY = 1f;
}
