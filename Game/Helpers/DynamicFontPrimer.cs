using KorvaEngine;

// Has the dynamic fonts of its list render a glyph at a large size at start, so that their
// textures are made before the first screen needs them.
public class DynamicFontPrimer : MonoBehaviour
{
    const string PrimerCharacter = "A";

    public UIFont[] fonts;
    public int requestSize = 1200;

    void Start()
    {
        if (fonts == null)
            return;
        foreach (UIFont font in fonts)
        {
            if (font != null && font.isDynamic)
                font.dynamicFont.RequestCharactersInTexture(PrimerCharacter, requestSize, FontStyle.Normal);
        }
    }
}
