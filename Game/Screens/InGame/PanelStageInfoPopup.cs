using KorvaEngine;

// A stage's pictures and name: both pictures come from the stage's scenery bundle.
public class PanelStageInfoPopup : PanelBase
{
    // The first is the picture the stage slots show.
    public const string FirstPictureName = "StagePicture1";
    public const string SecondPictureName = "StageInfoPicture";

    public UITexture firstTexture;
    public UITexture secondTexture;
    public UILabel nameLabel;
    public int stageId;

    public void SetStage(int id)
    {
        stageId = id;
    }

    public override void OnOpen(bool firstTime)
    {
        StageInfo row = StageInfoManager.GetInstance().FindStage(stageId);
        if (row == null)
        {
            Debug.LogWarning("PanelStageInfoPopup: no stage " + stageId + " in the stage table");
            return;
        }
        BundleDownloader bundles = BundleDownloader.GetInstance();
        if (firstTexture != null)
            firstTexture.mainTexture = bundles != null ? bundles.LoadAsset<Texture2D>(row.sceneryName, FirstPictureName) : null;
        if (secondTexture != null)
            secondTexture.mainTexture = bundles != null ? bundles.LoadAsset<Texture2D>(row.sceneryName, SecondPictureName) : null;
        if (nameLabel != null)
            nameLabel.text = row.name;
    }
}
