// Every fixed text of the kit in one place: the shaders the project ships are named to match
// these, and the other texts are seen in logs, preferences and the object hierarchy.
public static class UILiterals
{
    // A clipping variant is its base shader's name plus one of these suffixes.
    public const string AlphaClipSuffix = " (AlphaClip)";
    public const string SoftClipSuffix = " (SoftClip)";
    public const string DepthShader = "Kit/Depth";
    // Draws a batch's opaque pieces unblended just before the batch.
    public const string OpaqueShader = "Kit/Unlit Opaque Colored";
    // Shaders with this in their name expect premultiplied alpha.
    public const string PremultipliedShaderMarker = "Premultiplied";
    // The clipping shaders' x and y edge sharpness.
    public const string ClipSharpnessProperty = "_ClipSharpness";
    public const string TextureDefaultShader = "Kit/Unlit Transparent Colored";
    public const string TextureFallbackShader = "Unlit/Transparent";
    // The kit's blends of a tinted texture: straight alpha and premultiplied.
    public const string PremultipliedDefaultShader = "Kit/Premultiplied Colored";

    public const string EvenMeshPrefix = "[Kit] Mesh 0 for ";
    public const string OddMeshPrefix = "[Kit] Mesh 1 for ";
    public const string DrawCallPrefix = "_UIDrawCall [";
    public const string DrawCallSuffix = "]";
    public const string DebugLogObject = "_UIDebugLog";

    public const string VolumePreferenceKey = "Sound";
    // Serves file paths and hierarchy paths alike.
    public const string PathSeparator = "/";
    public const string HierarchyQuote = "\"";
    public const string KitClassPrefix = "UI";
    public const string EngineNamespacePrefix = "KorvaEngine.";
    public const string CopyBufferProperty = "systemCopyBuffer";
    public const string TemporaryFileSuffix = ".saving";

    // The name of a sprite record that was never given one.
    public const string UnnamedSprite = "Unnamed";

    public const string BinaryGroupSeparator = " ";
    public const string MaterialSetterNotImplemented = " does not support setting the material";
    public const string TextureSetterNotImplemented = " does not support setting the main texture";

    // Language files: lines starting "//" are comments, and a backslash and n in a text is a line break.
    public const string CommentMarker = "//";
    public const string EscapedNewLine = "\\n";
    public const string NewLine = "\n";
    public const char ByteOrderMark = '\uFEFF';

    public const string DefaultLanguage = "English";
    public const string LocalizationObject = "Localization";
    public const string LanguagePreferenceKey = "Language";
    // A key with this suffix holds the text for this platform and wins over the plain key.
    public const string LocalizedKeySuffix = " Mobile";
    public const string LanguageChangedMessage = "OnLanguageChanged";
    public static readonly string[] BuiltInLanguagePaths = { "Localization/English", "Localization/French", "Localization/German" };
    public const string LanguageManagerPrefab = "LanguageManager";

    public const string SubmitMessage = "OnSubmit";
    public const string TextEditedMessage = "OnTextEdited";

    // Password fields show one of these per character; the caret follows typed text.
    public const char PasswordMask = '*';
    public const string Caret = "|";
    // Asked of a dynamic font before its metrics of this character place the baseline.
    public const string BaselineProbe = "j";

    public const string UpdateManagerObject = "_UpdateManager";
    public const string PopupListObject = "Drop-down List";
    // Saved options' preference keys start with this: never change it, earlier runs stored under it.
    public const string SavedOptionKeyPrefix = "Saved Option ";
    public const string SliderValueMessage = "OnSliderValueChanged";
    public const string PopupSelectionMessage = "OnSelectionChange";
    public const string CheckboxMessage = "OnActivate";
}
