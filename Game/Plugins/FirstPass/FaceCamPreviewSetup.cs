using KorvaEngine;

// The face-cam preview's options, applied once at start: one set of sizes for phones, one for
// tablets.
public class FaceCamPreviewSetup : MonoBehaviour
{
    const int kTabletIdiom = 1;

    public bool previewVisible = true;
    public int phonePreviewSideWidth = 64;
    public int phonePreviewPositionX = 16;
    public int phonePreviewPositionY = 16;
    public int phonePreviewBorderWidth = 2;
    public int padPreviewSideWidth = 96;
    public int padPreviewPositionX = 24;
    public int padPreviewPositionY = 24;
    public int padPreviewBorderWidth = 2;
    public Color previewBorderColor = new Color(1f, 1f, 1f, 1f);
    // The client's own origin codes.
    public int previewOrigin = 3;
    public bool previewScaleRetina = true;
    public bool audioOnly;

    void Start()
    {
        bool tablet = Clipcast.GetUserInterfaceIdiom() == kTabletIdiom;
        Clipcast.FaceCamSetPreviewSideWidth(tablet ? padPreviewSideWidth : phonePreviewSideWidth);
        Clipcast.FaceCamSetPreviewBorderWidth(tablet ? padPreviewBorderWidth : phonePreviewBorderWidth);
        Clipcast.FaceCamSetPreviewPositionX(tablet ? padPreviewPositionX : phonePreviewPositionX);
        Clipcast.FaceCamSetPreviewPositionY(tablet ? padPreviewPositionY : phonePreviewPositionY);
        Clipcast.FaceCamSetPreviewBorderColor(previewBorderColor.r, previewBorderColor.g, previewBorderColor.b, previewBorderColor.a);
        Clipcast.FaceCamSetPreviewOrigin(previewOrigin);
        Clipcast.FaceCamSetPreviewScaleRetina(previewScaleRetina);
        Clipcast.FaceCamSetPreviewVisible(previewVisible);
        Clipcast.FaceCamSetAudioOnly(audioOnly);
    }
}
