using KorvaEngine;

// A ball's picture from the resources, for the reward and prize views.
public static class BallPicture
{
    // Null when the ball table has no such ball.
    public static Texture Load(int ballId)
    {
        BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(ballId);
        if (ball == null)
            return null;
        return Resources.Load(PanelShopBallSlot.BallFolder + BowlingRules.MakeResourceName(ball.imageName), typeof(Texture)) as Texture;
    }
}
