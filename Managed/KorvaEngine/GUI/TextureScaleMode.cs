namespace KorvaEngine
{
    // How GUI.DrawTexture fits a texture's aspect into its rectangle.
    public enum TextureScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2
    }
}
