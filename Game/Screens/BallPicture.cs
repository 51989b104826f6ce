using KorvaEngine;

// The balls' and pin sets' pictures and models, from the ball and pin-set bundles the bundle
// downloader loaded at the title.
public static class BallPicture
{
    // Null when the ball table has no such ball or the ball bundle has no picture of it.
    public static Texture Load(int ballId)
    {
        return Icon(BallInfoManager.GetInstance().GetBallInfo(ballId));
    }

    public static Texture Icon(BallInfo ball)
    {
        return ball != null ? Asset<Texture>(Ball.BundleName, BowlingRules.MakeResourceName(ball.imageName)) : null;
    }

    // The ball's picture in the widget; with no ball row or picture the widget is hidden, so it
    // neither keeps an earlier ball's picture nor draws an empty white square.
    public static void Show(UITexture widget, int ballId)
    {
        if (widget == null)
            return;
        Texture picture = Load(ballId);
        widget.mainTexture = picture;
        widget.enabled = picture != null;
    }

    // The shop's turning model of the ball.
    public static GameObject Model(BallInfo ball)
    {
        return ball != null ? Asset<GameObject>(Ball.BundleName, BowlingRules.MakeModelName(ball.modelName)) : null;
    }

    public static Texture PinIcon(PinInfo pins)
    {
        return pins != null ? Asset<Texture>(PinModelCache.BundleName, BowlingRules.MakeResourceName(pins.imageName)) : null;
    }

    static T Asset<T>(string bundle, string name) where T : Object
    {
        BundleDownloader loader = BundleDownloader.GetInstance();
        T asset = loader != null ? loader.LoadAsset<T>(bundle, name) : null;
        if (asset == null)
            Debug.LogWarning("BallPicture: no " + name + " in the " + bundle + " bundle");
        return asset;
    }
}
